// The dimension conditions of the ledger reports and statements: ranges (a
// lower and an upper bound per part) or set expressions per part over the
// plant, cost-centre group, cost centre, performance, order, machine, plot
// and OJ2 unit, with a few layout options of the result statements. They
// are asked in the dialog "Podmínky výpisu" and remembered per report and
// month type in the settings file PODM_VYP.INI (file-name entry 114), one
// section per report name followed by the month type (the dialog is in
// report_conditions_dialog.h).
//
// Set expressions read from the file are checked as the dialog checks
// them; one that does not pass is replaced by its default and the program
// log says so, so a hand-edited file cannot slip a broken filter into a
// report.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini_file.h"

namespace orb::ledger {

// The parts in their fixed order.
enum TKeyPart : uint8_t { kpPlant, kpGroup, kpCostCentre, kpPerformance, kpOrder, kpMachine, kpPlot, kpOj2 };
inline constexpr int kKeyPartCount = 8;
// The width of a part's text: 2, 1, 5, 4, 4, 4, 5, 6.
int KeyPartWidth(int part);

// Lower or upper bounds, one text per part.
struct TKeyRange {
  std::array<std::string, kKeyPartCount> part;
};
// Which parts the report's month type involves.
using TKeyFlags = std::array<bool, kKeyPartCount>;

struct TKeyConditionSets {
  std::array<std::string, kKeyPartCount> part;  // texts of 35; empty matches all
  std::string documents, invoices;              // texts of 35
  char orderState = '0';                        // '0' all, '1' just finished, '2' finished, '3' unfinished
  bool pageBreakOnCostCentre = false;
  // The result-statement options.
  bool individualAccounts = false, sumsByClass = false, sumsByGroup = false, sumsBySynthetic = false,
       naturalAccounts = false, mdDalColumns = false, analysisByKind = false, conditionsAtEnd = false;
};

// Lower bounds "0", upper bounds all nines of the part's width.
TKeyRange LowestKeyRange();
TKeyRange HighestKeyRange();

// The parts the current month type involves (the account-card order 22 by
// the mandatory dimensions, any other as a ledger level).
void LoadReportKeyFlags(TKeyFlags& flags);
// Right-aligns every part but the group in its width (empty: "0").
void NormalizeKeyRange(TKeyRange& range);

// The file access of one section; only the flagged parts are read or
// written. Read values that are missing take their defaults.
void LoadKeyConditions(common::TIniFile& ini, std::string_view section, TKeyRange& from, TKeyRange& to,
                       uint8_t dialogType, const TKeyFlags& flags, TKeyConditionSets& sets);
void SaveKeyConditions(common::TIniFile& ini, std::string_view section, const TKeyRange& from, const TKeyRange& to,
                       uint8_t dialogType, const TKeyFlags& flags, const TKeyConditionSets& sets);
// The section of a report: its name followed by the current month type.
std::string ReportConditionSection(std::string_view reportName);

// The parts the month type does not involve back at their full range.
void ResetUnflaggedKeyParts(const TKeyFlags& flags, TKeyRange& from, TKeyRange& to);
// Empty bounds take their ends of the range; both ranges are normalised.
void CompleteKeyRanges(TKeyRange& from, TKeyRange& to);

}  // namespace orb::ledger

// The annual plan ("Roční plán"): planned debit and credit turnovers per
// account and complete dimension key (level 17) for each month of one year,
// in the yearly-ledger layout. It is entered, imported from PLAN.DBF, from
// the plan of another year or from another year's yearly ledger (raised by
// a percentage), and then rebuilt: the switched-on levels 1..16 are summed
// from the level-17 records and the plan is distributed into one plan
// ledger per month in the general-ledger layout, where the result
// statements find it for their plan columns.
//
// The monthly plan ledgers are written into temporary files beside them and
// renamed over the old ones only when complete, so an interrupted rebuild
// leaves the old plan ledgers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/core/dbf_file.h"
#include "ledger/reports/yearly_ledger.h"
#include "recfile/record_file.h"

namespace orb::ledger {

inline constexpr std::string_view kAnnualPlanDbfName = "PLAN.DBF";

struct TAnnualPlanState {
  recfile::PRecordFile File = nullptr;
  TAnnualLedgerRecord Record{}, Saved{};
  int32_t MarkCount = 0;
  uint8_t NewLevel = 17;
  bool Changed = false;
  // The import dialog's values, kept until the program ends.
  uint16_t ImportYear = 0;
  double Valorisation = 0;
};
TAnnualPlanState& AnnualPlan();
void ResetAnnualPlan();

// Opens the current year's plan file; a plan that cannot be opened ends the
// program with run-time error 8.
void OpenAnnualPlan();
void CloseAnnualPlan();

// Whether the ledger keeps level j (1 always; others by their switches).
bool LedgerKeepsLevel(int level);

// "Úprava dat ročního plánu": the levels other than 17 deleted, rebuilt from
// the level-17 records, and the monthly plan ledgers written. Needs the
// plan open and the general ledger closed.
void RebuildAnnualPlan();

// Months 1..12 raised by the percentage (rounded to hundredths) and summed
// into slot 13; slot 0 := 0; quantity and pieces kept.
void ValoriseAnnualPlanRecord(TAnnualLedgerRecord& r, double valorisation);
// The entry screen's recomputations: a month changed (slot 13 := the sum of
// the months, slot 0 := 0), or a total of one side changed (every month of
// that side := total / 12, slot 0 := 0).
void ApplyPlanMonthChange(TAnnualLedgerRecord& r);
void ApplyPlanTotalChange(TAnnualLedgerRecord& r, bool dal);

// The list line (and printed line) of a record in an order, and its header.
std::string AnnualPlanLine(const TAnnualLedgerRecord& r, int order);
std::string AnnualPlanHeading(int order);

// PLAN.DBF.
void DefineAnnualPlanDbfFields(exchange::TDbfFile& dbf);
void WriteAnnualPlanDbfRecord(exchange::TDbfFile& dbf, const TAnnualLedgerRecord& r);
void ReadAnnualPlanDbfRecord(exchange::TDbfFile& dbf, TAnnualLedgerRecord& r);
void ImportAnnualPlanDbf();
void ExportAnnualPlanDbf();

// The import of another year's plan (item 2) or yearly ledger (item 3):
// false with the report when the year is the current one or the source
// holds no level-17 record, or when the user does not confirm.
bool ImportAnnualPlanFromYear(int item, int year, double valorisation);
// A year below 100 completed by the two-digit-year pivot.
int CompleteImportYear(int year);

// Menu commands 379, 380 and 381.
void EditAnnualPlan(recfile::TRecordFile* file, bool selectMode);
void EditAnnualPlanCommand();
void PrintAnnualPlan();
void ImportAnnualPlan();

}  // namespace orb::ledger

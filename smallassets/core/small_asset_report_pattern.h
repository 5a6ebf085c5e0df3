// What the four fixed reports of the small assets (state, movements,
// postings, ledger) share: the code ranges of their conditions, the report
// type kept in PODM_DKP.INI, the group rule, the sort of a table into its
// work index, the conditions listing at the end of the report, the padding
// of group lines, and the end of a run (the report shown, or deleted after
// an interruption or a failed sort).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::smallassets {

// A range of a code kept right-aligned in its width.
struct TReportRange {
  std::string from, to;
  int width = 0;
};
// The lower bound "0" right-aligned, the upper one nines.
void ResetReportRange(TReportRange& r);
// Both bounds right-aligned in the width.
void NormaliseReportRange(TReportRange& r);
// The record-file range test (on the lower bound's length).
bool InReportRange(std::string_view value, const TReportRange& r);

// The report type stored in PODM_DKP.INI (default "0"; the low byte of the
// number read); the file is written back.
int8_t ReadSmallAssetReportType(std::string_view section, std::string_view key);
void WriteSmallAssetReportType(std::string_view section, std::string_view key, int8_t type);

// A group of a report: the key of the record that opened it, its count and
// up to three sums.
struct TReportGroup {
  std::string key;
  int32_t count = 0;
  double sums[3] = {0, 0, 0};
};
// The group rule: another key writes the group's line when it holds a
// record and starts the group with this record; the same key adds to it.
void ApplyGroupRule(TReportGroup& g, std::string_view key, const double* values, int n,
                    const std::function<void(const TReportGroup&)>& writeLine);
void AddToGroup(TReportGroup& g, const double* values, int n);

// The text padded on the left / right with the character up to the width
// (a longer text stays as it is).
std::string PadLeftWith(std::string_view text, char fill, int width);
std::string PadRightWith(std::string_view text, char fill, int width);
// The text cut or padded with blanks to the width.
std::string FitText(std::string_view text, int width);

// The conditions listing: two empty lines, " Podmínky výpisu ", one line per
// range (label, lower bound padded left to 10, "  do : ", upper bound),
// the cost-centre range last under the caption of its dimension level.
struct TConditionLine {
  std::string_view label;
  const TReportRange* range;
};
void WriteConditionsListing(const std::vector<TConditionLine>& lines, const TReportRange& costCentre);

// The live records of the table into its work index, in record order, by
// the key the procedure builds (empty: left out), under the progress title.
// False when the index cannot be emptied (" Nelze setřídit soubor "), when
// the user interrupts, or when the last key could not be added.
bool SortIntoWorkIndex(recfile::TRecordFile* file, int index, uint8_t* buffer, std::string_view title,
                       const std::function<std::string(const uint8_t*)>& keyOf);

// The report output opened on the name with the page-header procedure;
// false (the output closed again) when it cannot be opened.
bool OpenSmallAssetReportOutput(const std::string& name, void (*pageHeader)());

// The output closed, then shown in the viewer or (aborted) deleted.
void FinishSmallAssetReport(std::string_view outputName, bool aborted);

// The header of a report page, the column heading emphasised and the rule
// of "-" beneath it.
void WriteReportHeading(std::string_view title, std::string_view typeName, std::string_view periodText, int width,
                        std::string_view heading, int ruleWidth, bool ruleEmphasised);

// The name of a responsible person (20), as the workers' list gives it:
// the screens store the look-up (the list is theirs); without it blanks.
extern THook<std::string(std::string_view number)> SmallAssetWorkerNameHook;

}  // namespace orb::smallassets

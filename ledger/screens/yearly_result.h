// The yearly result statements: the profit-and-loss accounts of one
// analytic level from the yearly general ledger (or from the annual plan),
// by months, half-years or quarters, with subtotals by account group,
// synthetic account and class, the result of each group and optionally a
// comparison with the previous year's actual figures or with the plan
// (comparison, difference and fulfilment). A run is described by a
// statement definition; the output goes to the report viewer or, in export
// mode, to a tab-separated text file and optionally to a chart file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ledger/reports/report_conditions.h"
#include "ledger/reports/result_definition.h"
#include "ledger/reports/yearly_ledger.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// One run: its definition, listing conditions and output.
struct TYearStatementWork {
  TStatementDefinition def{};
  TKeyRange from, to;
  TKeyConditionSets sets;
  TKeyFlags flags{};
  bool exportMode = false;
  // The export file's lines in Kamenický, each ended by CR LF (converted to
  // the output code page when the file is written).
  std::string exportText;
};

// The column layout of a kind and text size.
int YearLabelWidth(int kind, int textSize);
int YearColumnWidth(int kind, int textSize, bool comparison);
// The months a kind prints (first..last); kind 10 uses month.
void YearKindMonths(int kind, int month, int& first, int& last);

// Divides by 1000 for kind 1 and rounds to whole units when rounding is on:
// slots 0 .. the last month used, and slot 13 with a comparison.
void PrepareYearAmounts(TAnnualLedgerRecord& r, const TStatementDefinition& d);

// The value cells of a row (row kinds 1 MD - DAL, 2 DAL - MD, 3 MD, 4 DAL):
// POČ.STAV, the periods, CELKEM and with a comparison the comparison value,
// the difference and the fulfilment; each formatted in its column, or in
// export mode trimmed.
std::vector<std::string> YearRowCells(const TAnnualLedgerRecord& r, int rowKind, const TStatementDefinition& d,
                                      bool exportMode);
// PLNĚNÍ: CELKEM / comparison x 100 in 6 characters and "%", or "-" when
// the comparison is not positive or CELKEM is negative (export "0%").
std::string FulfilmentText(double total, double comparison, bool exportMode);
// The caption of a month cut to the width (July keeps its last letters).
std::string CutMonthCaption(int month, size_t width);

// The walk over the source (or the comparison work file) along the level's
// index into the open report output or the work's export text.
void BuildYearStatement(recfile::TRecordFile* source, TYearStatementWork& w);
// The merged work file of a comparison: the comparison source's records
// with their used months summed into slot 13, then the main source's
// records over them (their slot 13 kept). False when it cannot be made.
bool BuildComparisonWorkFile(recfile::TRecordFile* main, recfile::TRecordFile* comparison, recfile::PRecordFile& work,
                             const TStatementDefinition& d);

// The page header of the run being printed.
void PrintYearStatementHeader();

// Menu commands 355..375 (planFlag 0) and the plan listing (planFlag 1):
// runs until a run answers false. Level 18 chooses a stored definition.
void ListResultStatements(int planFlag, int level);
bool RunYearStatement(TYearStatementWork& w, int planFlag, int level, recfile::TRecordFile* definitions);

}  // namespace orb::ledger

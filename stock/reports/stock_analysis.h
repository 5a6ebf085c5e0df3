// The stock analyses over the analytic dimensions of the movements:
//   "Rozbor spotřeby zásob" sums the quantity and value of the selected
//   movement lines by a combination of dimensions (one of sixteen variants:
//   cost centre, performance, order, machine, plot, organisational unit and
//   their combinations) and, inside each group, by stock item;
// with the conditions every analysis of the stock shares: the period range,
// the movement kinds, the item range, a set-expression filter per dimension
// level, "sums only" and "print the conditions", kept per report and
// variant in the period's conditions file. The sales analysis and the
// realization overview (link_reports.h) use the same conditions.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/stock/movement_records.h"
#include "stock/reports/report_texts.h"

namespace orb::stock {

inline constexpr int kDimensionLevels = 8;

struct TStockAnalysisWork {
  std::string Title;
  uint8_t Variant = 0;
  std::array<bool, kDimensionLevels> Levels{};        // levels 1 .. 8
  std::string PeriodFrom, PeriodTo;                   // "MM-RR"
  std::string ItemFrom, ItemTo;                       // stored item numbers
  std::string KindFrom, KindTo;                       // right-aligned in 2
  std::array<std::string, kDimensionLevels> Filters;  // set expressions
  bool SumsOnly = false, PrintConditions = false, CentreFlag = false;
  bool AnythingSelected = false;
};

// The default filter and the digit count of a level (1 .. 8).
std::string DefaultLevelFilter(int level);
int LevelDigits(int level);
// The order the dialog and the conditions printout list the levels in.
inline constexpr int kLevelOrder[kDimensionLevels] = {1, 2, 3, 4, 6, 5, 7, 8};

// The conditions' section: the title, " :" and the variant, cut to 30.
std::string StockAnalysisSection(const TStockAnalysisWork& w);
// Empty periods, kinds and the upper item bound take their defaults; kinds
// right-aligned, item numbers in stored form, empty filters of the active
// levels their defaults.
void FillStockAnalysisDefaults(TStockAnalysisWork& w);
// The conditions from the period's conditions file (saved at once with
// every key), and back.
void LoadStockAnalysisConditions(TStockAnalysisWork& w);
void SaveStockAnalysisConditions(const TStockAnalysisWork& w);
// The printout "--- <PODMÍNKY VÝPISU> ---" at the end of a report.
void PrintStockAnalysisConditions(const TStockAnalysisWork& w);

// The levels a variant (0 .. 15) groups by.
void SetConsumptionVariantLevels(TStockAnalysisWork& w);
// The code of a level of the line as it stands in group keys: a blank plant
// is "00", a blank centre "0".
std::string LevelCodeOfLine(const TStockMovementLine& l, int level);
// The variant's group key with the separator between the codes.
std::string DimensionGroupKey(const TStockMovementLine& l, std::string_view separator, uint8_t variant);

// The consumption analysis of the chosen variant over the open stock files
// and name lists, into the list SK_ROZB; shown, or deleted when stopped.
TStockReportOutcome PrintConsumptionAnalysis(TStockAnalysisWork& w);

}  // namespace orb::stock

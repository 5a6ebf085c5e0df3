// "Porovnání spotřeby surovin": for each raw material, the quantity actually
// consumed (the lines of the consumption kind) against the quantity the
// costings prescribe for what was produced (each line of the production
// kind multiplied out through the costing of the produced item), both
// valued at the raw material's price on its card in the chosen warehouse,
// over a range of periods.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "stock/reports/report_texts.h"

namespace orb::stock {

struct TConsumptionComparisonConditions {
  std::string PeriodFrom, PeriodTo;             // "MM-RR"
  std::string ProductionKind, ConsumptionKind;  // right-aligned in 2
  std::string Warehouse;                        // right-aligned in 5
};
// The conditions of the program run.
TConsumptionComparisonConditions& ConsumptionComparisonConditions();
// With period from empty all five take their defaults; the kinds and the
// warehouse right-aligned.
void FillConsumptionComparisonDefaults(TConsumptionComparisonConditions& c);

// One raw material of the comparison.
struct TComparisonRecord {
  std::string Name;
  double NormedQty = 0, NormedValue = 0, ActualQty = 0, ActualValue = 0;
  double Price = 0;
};
// The fulfilment column: actual / normed x 100 by "####,##" and "%", or
// "  --,--%" with nothing normed.
std::string FulfilmentText(const TComparisonRecord& r);

// The comparison over the open stock items, movement lines and headers
// and the costing documents (the current trade-document files), into the
// list named after the movement-line file; shown, or deleted with the
// notice "Zpracování přerušeno" when stopped.
TStockReportOutcome PrintConsumptionComparison(const TConsumptionComparisonConditions& conditions);

}  // namespace orb::stock

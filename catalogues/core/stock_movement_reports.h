// The stock-movement catalogue of the report generator: one report record
// per line of a stock movement document seen with its header, 85 columns in
// fixed slots (the header and its supplier, the line, the line's stock item
// with its warehouse, material group, unit and account, and the values
// computed from them: total cost, margins, weights, volumes, packages),
// report code 16, the list "POH" in the list folder. With it the values of
// the current line that the columns show.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::catalogues {

inline constexpr uint8_t kStockMovementReportCode = 16;
inline constexpr uint16_t kStockMovementCommand = 126;
inline constexpr uint8_t kStockMovementColumnCount = 85;
// The 20 sums of a group (quantity first, margin total last), then the
// quantity and the total value a sum line's unit price is made of.
inline constexpr int kStockMovementSums = 22;

// The launcher: the generator over the open header and line files of the
// movement documents until the user leaves the definition list. The stock
// items (and the code lists the columns name) are read when open.
void RunStockMovementReport(recfile::TRecordFile* headers, recfile::TRecordFile* lines, recfile::TRecordFile* items);

// ---- The launcher's steps, for the tests and the definition exchange ----
void BeginStockMovementCatalogue(recfile::TRecordFile* items);
void EndStockMovementCatalogue();
stock::TStockMovementHeader& StockCatalogueHeader();
stock::TStockMovementLine& StockCatalogueLine();
void RegisterStockMovementColumns();
void FillStockMovementJob(recfile::TRecordFile* headers, recfile::TRecordFile* lines);
void ResetStockMovementConditions();
void NormaliseStockMovementConditions();

// ---- Values of the current line ----
// Reads the line's stock item (by its warehouse and normalised number);
// false for a line without an item number and for an item not in the file
// (then every item value is the missing item's).
bool LoadStockMovementLineContext();
const stock::TStockItem& StockMovementItem();
double StockMovementTotalCostValue();
// 0 for a zero quantity.
double StockMovementCostPerUnitValue();
// 0 for a zero sale price.
double StockMovementMarginPerUnitValue();
double StockMovementMarginTotalValue();
// By the installation's margin method: 1 on the cost (0 when the cost or
// the price is zero), 2 on the sale price (0 when the price is 0); rounded
// to hundredths.
double StockMovementMarginPercentValue();
double StockMovementSaleValue();
double StockMovementItemWeightValue();
double StockMovementWeightTotalValue();
double StockMovementItemVolumeValue();
double StockMovementVolumeTotalValue();
// The quantity over and times the pieces per package, rounded to
// hundredths; 0 for a missing item or no package size.
double StockMovementPackagesValue();
double StockMovementPackagingTotalValue();
// The supplier of the header: the name (25) and the field of the supplier
// record in its width; blanks when the supplier is missing or nameless.
std::string StockMovementSupplierNameValue();

}  // namespace orb::catalogues

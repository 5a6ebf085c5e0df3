// The stock-item catalogue of the report generator: one report record per
// stock item, 88 columns in fixed slots (the item's codes and names, its
// warehouse, material group, unit, account and sales posting group, its
// opening and current state, prices, margins, packages, weights, the
// quantity to order, the limits and its kinds), report code 15, the list
// "MAT" in the list folder; with the values the columns compute and the
// group totals they keep.
#pragma once
#include <cstdint>
#include <string>

#include "recfile/record_file.h"
#include "records/stock/stock_item.h"

namespace orb::catalogues {

inline constexpr uint8_t kStockItemReportCode = 15;
inline constexpr uint16_t kStockItemCommand = 125;
inline constexpr uint8_t kStockItemColumnCount = 88;
inline constexpr int kStockItemTotals = 40;

// The launcher over the open stock-item file until the user leaves the
// definition list.
void RunStockItemReport(recfile::TRecordFile* items);

// ---- The launcher's steps, for the tests and the definition exchange ----
void BeginStockItemCatalogue();
void EndStockItemCatalogue();
stock::TStockItem& StockItemCatalogueRecord();
void RegisterStockItemColumns();
void FillStockItemJob(recfile::TRecordFile* items);
void ResetStockItemConditions();
void NormalizeStockItemConditions();

// ---- Values of an item ----
double StockItemOpeningPackages(const stock::TStockItem& i);
double StockItemCurrentPackages(const stock::TStockItem& i);
double StockItemQuantityTimesPackage(const stock::TStockItem& i);
double StockItemSaleValueWithVat(const stock::TStockItem& i);
double StockItemSalePriceWithVat(const stock::TStockItem& i);
double StockItemQuantityToOrder(const stock::TStockItem& i);
double StockItemTotalWeight(const stock::TStockItem& i);
double StockItemTotalVolume(const stock::TStockItem& i);
double StockItemUnitMargin(const stock::TStockItem& i);
double StockItemUnitMarginPercent(const stock::TStockItem& i);
double StockItemMarginTotal(const stock::TStockItem& i);
bool IsBelowMinimumStock(const stock::TStockItem& i);
bool IsAboveMaximumStock(const stock::TStockItem& i);

}  // namespace orb::catalogues

// What the stock item list "Stav zásob" computes: the line of an item by
// the sort key and the line type, the column heads, the title, the
// protection of items of other stations and of forbidden warehouses, the
// deletion test, the full-text filter, the running sums of the marked
// items and the check of a chosen sort key.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// The part of the list's state area this list keeps while the stock item
// file is open.
struct TStockListState {
  int32_t MarkedCount = 0;
  double MarkedValue = 0;           // AKTUHODNOT of the marked items
  double CalculatorValue = 0;       // the card calculator's quantity at the sale price
  double CalculatorGrossValue = 0;  // ... and with VAT
  double MarkedCalculatorValue = 0, MarkedCalculatorGrossValue = 0;
  std::string StoreFilterWarehouse;  // the warehouse of a lookup's store filter
  bool StoreFilterOn = false;
  std::string FilterText;  // the full-text filter, upper case
  std::string LastStockItemWarehouse;
  // The movement analysis as the list shows it (PublishStockAnalysisSettings):
  // the names of its receipt and issue groups, the day of its last run and
  // that run's four-digit year, the analysed period, the falling movement
  // dates the run met and the basis of the shares (0 turnover, 1 margin).
  std::string ReceiptGroupName, IssueGroupName;
  int32_t AnalysisDate = 0, AnalysedFrom = 0, AnalysedTo = 0;
  std::string AnalysisYear;
  int16_t FallingDateCount = 0;
  uint8_t AnalysisBasis = 0;
};
TStockListState& StockListState();
void ResetStockListState();

// Whether the items hold the results of a movement analysis run in the year
// of the current period: only then are the analysis sort orders (keys
// 15 .. 29) offered.
bool StockAnalysisOfCurrentYear();
inline bool IsStockAnalysisKey(int key) { return key >= 15 && key <= 29; }

// 1 or 2 (InsTypRadkuProhlZasob; other values 1).
int StockListLineType();
// The row of the item under the current key (the first character is the
// protection marker).
std::string StockListLine(const TStockItem& item, int key);
// The column heads over the rows of the key.
std::string StockListHeader(int key);
// The title line's text: the marked count and value, the balance keys'
// note, the analysed period of the analysis keys, or empty.
std::string StockListTitleText(int key);
// " Stav zásob " and, at a station, "- stanice [n] " (cut to 20).
std::string StockListTitle();

// True when the item may not be used (edited, deleted or taken by a
// lookup); message then holds what the caller shows. An item prepared for
// export (station 99) asks first.
bool ProtectForeignStockItem(const TStockItem& item, std::string& message);
// The deletion test: refused (with the warning shown) while the item has
// movements, or a balance with PocatecniStav off.
bool CheckStockItemDelete(const uint8_t* record);
// The full-text filter, or with the store filter on the store.
bool StockListFilterTest(const TStockItem& item);
// The after-mark procedure over the current record buffer, and the clear.
void MarkStockItem(const TStockItem& item, bool marked);
void ClearStockItemMarks();
// Keys whose index may be empty: a chosen key without entries goes back to
// key 1 and the report is shown; the key that stands.
int CheckStockListSort(recfile::TRecordFile* file, int key);
// With the file open: the store filter on the current record's warehouse,
// or off when it is blank or zero.
void ApplyStoreFilter();

}  // namespace orb::stock

// The stock movement engine: the one place where a movement line changes a
// stock item. UpdateStockItem applies a line to the item's quantity, value
// and average price by the valuation method of the settings, keeps the
// item's former state and the new update order in the line, and refuses
// negative stock; it works on the two images only and never touches a
// file. With it the small services around it: the rounding of quantities,
// taking a line back, the state of a line in its item's history, the item
// of a line, the line keys, and the locks of the three stock files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"

namespace orb::stock {

// The settings the engine reads: InsPocitatCenuKartyPoKazdemPohybu and
// MetodaOceneniVydejeSklKarty (global register), AutUpravCeny and
// PocetMistMnozstvi (installation record).
struct TEngineSettings {
  bool PriceAfterEveryMovement = true;
  uint8_t Method = 0;  // 0 price x quantity, 1 by the price, 2 by the coefficient
  bool AdjustSalePrice = false;
  uint8_t QuantityDecimals = 2;
};
TEngineSettings CurrentEngineSettings();

// Applies the line to the item. On true both images hold the new state; on
// false neither is changed. quantity is the item's quantity before the
// update when nothing could be computed, else the quantity it has (or
// would have had) after it.
bool UpdateStockItem(TStockItem& item, TStockMovementLine& line, double& quantity, const TEngineSettings& settings);
bool UpdateStockItem(TStockItem& item, TStockMovementLine& line, double& quantity);

// Rounds half up to the quantity decimals (1 .. 5; other values leave it).
void RoundStockQuantity(double& quantity, uint8_t decimals);
void RoundStockQuantity(double& quantity);
// Puts the state saved in the line back into the item (not the sale
// prices): the exact undo of the item's last update.
void CopyLineValuesToStockItem(TStockItem& item, const TStockMovementLine& line);
// 0 never applied, 1 the item's last update, 2 later updates exist.
uint8_t MovementLineUpdateState(const TStockItem& item, const TStockMovementLine& line);
// Reads the item of the line (store and stored item number) by key 1; a
// missing item is reported by the record layer.
bool FindStockItemOfLine(recfile::TRecordFile* items, TStockItem& item, const TStockMovementLine& line,
                         int32_t& number);
// Whether an entry of line key 2 belongs to the item: its first (item
// length + 5) characters are SKLAD + SKLPOL of the item.
bool StockItemMatchesKey(const TStockItem& item, std::string_view key);
// The key 2 text of the item's line with the update order.
std::string MovementOrderKey(const TStockItem& item, int32_t order);
// The editor's test of an issue before it is stored: the quantity at hand
// (the line's OLDMNOZS for an applied line, else the item's AKTUMNOZS) must
// cover the line's; otherwise a warning with both quantities and false.
// Other movement types pass.
bool CheckIssueQuantity(const TStockItem& item, const TStockMovementLine& line, uint8_t movementType);
// 0 before the range, 1 inside, 2 after it.
uint8_t ClassifyDayInRange(int32_t from, int32_t day, int32_t to);

// The write sections of the three stock files for bulk work, only while
// Net_ZamykatSouboryZasob is on (otherwise true and nothing done); a
// failure closes the sections opened already.
bool LockStockFiles(recfile::TRecordFile* first, recfile::TRecordFile* second, recfile::TRecordFile* third);
void UnlockStockFiles(recfile::TRecordFile* first, recfile::TRecordFile* second, recfile::TRecordFile* third);

}  // namespace orb::stock

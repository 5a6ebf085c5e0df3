// The stock module's registration: its start-up routine (the item-number
// mask hook, the stock item file set, the command entries, the services the
// code lists and the price lists read of the stock items).
#pragma once

namespace orb::stock {

void InitStock();
// The receivables overview's stock totals, over the stock item file.
void StoreStockTotals();
// The stock posting's step in the monthly run and the sales analysis, and
// its commands (138, 140, 147 to 149).
void InitStockPosting();
void RegisterStockModule();

}  // namespace orb::stock

// The stock module's registration: its start-up routine (the item-number
// mask hook, the stock item file set, the command entries, the services the
// code lists and the price lists read of the stock items).
#pragma once

namespace orb::stock {

void InitStock();
// The closing's stock posting services and the receivables overview's
// stock totals, over the stock files.
void StoreStockPostingServices();
void RegisterStockModule();

}  // namespace orb::stock

// The carry-over of the stock state into the opening state of the next
// fiscal year, and the change of one VAT rate of every stock item.
#pragma once
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::stock {

// The two rates of the VAT change (percent): the rate to replace and the
// rate that replaces it. Kept for the station's run; the dialog presets 22
// and 19 while the first is 0.
struct TStockVatRates {
  double Old = 0;
  double New = 0;
};
TStockVatRates& StockVatRates();

struct TStockYearHooks {
  // The dialog "Změna sazeb DPH" over StockVatRates(); true: start.
  THook<bool(TStockVatRates& rates)> VatRateDialog;
  TStockYearHooks();
};
TStockYearHooks& StockYearHooks();

void OpeningBalanceNextYear();
void ChangeStockVatRates();
// SAZBADPH and SAZBA2DPH equal to the old rate take the new one; only
// changed items are rewritten. The count of rewritten items.
int32_t ReplaceStockItemVatRate(recfile::TRecordFile* items, double oldRate, double newRate);
// The dialog, for the price list's change of its own rates.
bool AskStockVatRateChange(double& oldRate, double& newRate);

}  // namespace orb::stock

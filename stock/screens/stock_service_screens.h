// The dialogs of the stock service commands (the options of the check and
// the repair, the renumbering, the VAT-rate change) and their storing into
// the hooks of the stock's computation, with the command entries of the
// service menu.
#pragma once
#include <string>
#include <string_view>

#include "stock/core/stock_year.h"

namespace orb::stock {

// True when the user started the run; the options are the installation
// record's and the run's flags.
bool StockCheckOptionsDialog(std::string_view title, bool repair);
bool RenumberDialog(std::string& first, bool& byDate);
bool StockVatRateChangeDialog(TStockVatRates& rates);

// The hooks of the service runs, the closing marks of the stock movement
// headers and the command entries 165 to 174.
void StoreStockServiceRoutines();

}  // namespace orb::stock

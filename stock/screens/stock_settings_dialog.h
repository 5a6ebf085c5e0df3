// The dialog "Zásoby - nastavení provozu" (stock menu command 178): the
// automatic issues of the trade documents with their movement kinds, the
// station, the item-name width, the item-number mask and its completion,
// the list line type, the sale price, the margin watch and the switches.
#pragma once
#include <string>
#include <string_view>

#include "stock/core/stock_settings.h"

namespace orb::stock {

// Runs the dialog over a working copy of the settings; OK writes them into
// the installation record, derives the item length and saves the
// installation files; true then.
bool StockSettingsDialog();

// The hint of a field of the dialog (0-based field number).
std::string_view StockSettingsFieldHint(int field);

// The check of an automatic-issue movement kind: a kind of the register
// whose type is not an issue is refused with a warning naming both types.
bool CheckAutomaticIssueKind(std::string_view code);

}  // namespace orb::stock

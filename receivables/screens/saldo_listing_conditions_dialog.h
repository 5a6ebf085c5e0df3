// The dialog of the saldokonto listings' conditions with its sub-dialog
// "Další podmínky".
#pragma once
#include <string_view>

#include "receivables/core/saldo_listing_conditions.h"

namespace orb::receivables {

// The dialog; true when the user chose "Tisk".
bool EditSaldoListingConditions(TSaldoListingConditions& c, std::string_view title);

}  // namespace orb::receivables

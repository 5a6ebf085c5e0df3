// The entry checks of the received-invoice screens' account and currency
// fields.
#pragma once
#include <cstdint>
#include <string>

#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/currencies.h"
#include "common/number_text.h"
#include "records/invoices/received_invoice_fields.h"
#include "ui/entry/entry_screen.h"
#include "codelists/currencies/currencies_screen.h"

namespace orb::invoices {

// Entry checks of the received-invoice screens: an account against the
// chart (while the chart is open) and a currency code, an empty or zero
// value passing unchecked.
inline bool ValidateAccountIfGiven(ui::TEntryField& field, uint8_t& code, std::string& message) {
  return codelists::ValidateAccountCodeIfGiven(field, code, message);
}
inline bool ValidateCurrencyIfGiven(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (common::IsBlankOrZero(common::TrimText(field.text))) return true;
  return codelists::ValidateCurrencyCode(field, code, message);
}

}  // namespace orb::invoices

// The stored forms of the text fields that the received invoices and their
// kinds share: digit codes right-aligned with "0" for an empty or zero
// value, accounts in the form of the chart of accounts (zeros on the right,
// "311" -> "311000", so the invoices meet the chart, the ledger and the
// saldokonto under one key), bank codes with "0" when empty. The entry
// checks of such fields: received_invoice_fields_screen.h.
#pragma once
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "records/codelists/normalisers.h"
#include "common/number_text.h"

namespace orb::invoices {

template <size_t N>
void DigitsOrZero(TStr<N>& t) {
  t = common::RightAlignNumberOrZero(
      common::IsBlankOrZero(t.view()) ? std::string_view("0") : common::TrimText(t.view()), int(N));
}

template <size_t N>
void ZeroPaddedAccount(TStr<N>& t) {
  t = codelists::NormalizeAccount(t.view()).substr(0, N);
}

inline std::string BankCodeOrZero(std::string_view code) {
  return codelists::NormalizeBankCode(common::TrimText(code).empty() ? std::string_view("0") : code);
}

}  // namespace orb::invoices

// The stored forms of the text fields that the received invoices and their
// kinds share: digit codes right-aligned with "0" for an empty or zero
// value, accounts left-padded with "0", bank codes with "0" when empty.
#pragma once
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "codelists/normalisers.h"
#include "ui/common/number_text.h"

namespace orb::invoices {

template <size_t N>
void DigitsOrZero(TStr<N>& t) {
  t = ui::RightAlignNumberOrZero(ui::IsBlankOrZero(t.view()) ? std::string_view("0") : ui::TrimText(t.view()), int(N));
}

template <size_t N>
void ZeroPaddedAccount(TStr<N>& t) {
  std::string v = ui::TrimText(t.view());
  if (v.size() < N) v.insert(0, N - v.size(), '0');
  t = v;
}

inline std::string BankCodeOrZero(std::string_view code) {
  return codelists::NormalizeBankCode(ui::TrimText(code).empty() ? std::string_view("0") : code);
}

}  // namespace orb::invoices

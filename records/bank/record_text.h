// The field forms the bank records share: fixed-width texts padded with
// blanks, numbers right-aligned (blank or zero read as "0"), accounts and
// dimension codes, on the length-prefixed fields of the stored records.
#pragma once
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "common/number_text.h"
#include "records/codelists/code_list.h"
#include "records/codelists/normalisers.h"

namespace orb::bank {

template <size_t N>
void PadField(TStr<N>& s) {
  s = codelists::Pad(s.view(), N);
}
template <size_t N>
void PadField(TStr<N>& s, size_t width) {
  s = codelists::Pad(s.view(), width);
}
// Digits right-aligned in the field's width, blanks before them.
template <size_t N>
void RightAlignField(TStr<N>& s) {
  s = common::RightAlignNumber(s.view(), int(N));
}
// "0" when blank or zero, then right-aligned (an empty value ends in "0").
template <size_t N>
void NumberOrZeroField(TStr<N>& s) {
  s = common::RightAlignNumberOrZero(common::IsBlankOrZero(s.view()) ? std::string_view("0") : s.view(), int(N));
}
template <size_t N>
void AccountField(TStr<N>& s) {
  s = codelists::NormalizeAccount(s.view());
}
template <size_t N>
void TrimField(TStr<N>& s) {
  s = common::TrimText(s.view());
}

}  // namespace orb::bank

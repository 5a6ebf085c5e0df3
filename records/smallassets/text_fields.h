// The normalisers of the small-asset records' text fields.
#pragma once
#include <string>

#include "base/pstring.h"
#include "common/number_text.h"

namespace orb::smallassets {

// A code right-aligned in its width ("0" when empty).
template <size_t N>
void RightAlignOrZero(TStr<N>& field) {
  field = common::RightAlignNumberOrZero(field.view(), int(N));
}

// A text padded with blanks to its width.
template <size_t N>
void PadTo(TStr<N>& field) {
  std::string t = field.str();
  t.resize(N, ' ');
  field = t;
}

}  // namespace orb::smallassets

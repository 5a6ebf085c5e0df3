// The small text steps the saldokonto listings and the overview build their
// lines with: padding, 15-character amounts, long dates, repeated pieces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"

namespace orb::receivables {

inline double RoundedToHundredths(double x) {
  common::RoundToHundredths(x);
  return x;
}
inline std::string PadRightWith(std::string s, size_t width, char fill = ' ') {
  if (s.size() < width) s.append(width - s.size(), fill);
  return s;
}
inline std::string PadLeftWith(std::string s, size_t width, char fill = ' ') {
  if (s.size() < width) s.insert(0, width - s.size(), fill);
  return s;
}
// An amount right-aligned in 15 characters through the print format.
inline std::string ListingAmount(double x) { return PadLeftWith(common::FormatAmountForPrint(x), 15).substr(0, 15); }
inline std::string ListingDate(int32_t d) { return common::DateToText(common::LongDatePicture(), d); }
inline std::string RepeatedText(std::string_view piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

}  // namespace orb::receivables

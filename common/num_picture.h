// The screen kit's numeric picture formatter, on which every amount and
// quantity picture relies.
//
// "#" is a digit position that shows a blank in front of the number; the last
// "," or "." of the picture is the decimal separator and earlier ones separate
// thousands (shown only between digits, a blank in front of the number); "&"
// is a digit position like "#", except that when every decimal position of the
// result is 0 they all print as "-"; a minus sign takes the digit position in
// front of the first digit; a number that does not fit fills all its digit
// positions with "*". Other characters stand as they are. The result is
// exactly as long as the picture.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::common {

// A real, rounded to the picture's decimals (a half away from zero).
std::string FormatNumberPicture(std::string_view picture, double value);
// A whole number, formatted as if the picture ended in a decimal point that
// is then dropped (every "," and "." of the picture separates thousands).
std::string FormatIntegerPicture(std::string_view picture, int32_t value);

}  // namespace orb::common

// Number and text helpers on Kamenický texts: numeric key texts right-aligned
// in fixed widths, "not filled" tests, fixed-width conversions between numbers
// and texts, hexadecimal and base-47 digits, yes/no words, quoting, cutting
// configuration lines into key and value, and formatting by pictures.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::ui {

// Upper case of one Kamenický character (Czech and Slovak letters included).
char KamUpCase(char c);
std::string KamUpCaseText(std::string_view s);

}  // namespace orb::ui

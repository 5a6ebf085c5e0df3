// The whole-crown part of an amount in Czech words, written as one word
// without blanks between the number words ("dvěstěpadesát"); the callers
// append the currency word. The hellers are dropped, not rounded.
//
// Genders of the words for 1 and 2: 0 the units group ("jedna", "dvě"),
// 1 the hundreds digit ("jedno", "dvě"), 2 the thousands group and 3 the
// millions group ("jeden", "dva"), 4 the milliards group ("jedna", "dvě").
#pragma once
#include <cstdint>
#include <string>

namespace orb::common {

std::string AmountInWords(double amount);     // at most 255 characters
std::string UnitsWord(int n, int gender);     // 1..19, empty otherwise
std::string TensWord(int digit);              // 2..9, empty otherwise
std::string GroupInWords(int n, int gender);  // 0..999

}  // namespace orb::common

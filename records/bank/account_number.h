// Czech domestic bank account numbers: the 16-digit form that keys and
// comparisons use, and the weighted check sum that warns about a mistyped
// number (the user may keep it anyway).
#pragma once
#include <string>
#include <string_view>

namespace orb::bank {

// The first 16 characters without blanks, dashes and the zeros before the
// first digit 1 to 9, padded on the left with "0" to 16.
std::string NormalizeBankAccountNumber(std::string_view account);

// The check sum: the prefix (before a dash, else everything before the last
// ten characters) weighed 10,5,8,4,2,1 and the basic number weighed
// 6,3,7,9,10,5,8,4,2,1, each zero-padded on the left, and each sum divisible
// by 11. A character that is not a digit counts as 0.
bool BankAccountCheckSumHolds(std::string_view account);

// The check of a typed number: when the sum does not hold, the question
// "Bankovní účet nevyhovuje kontrolnímu součtu !"; true when the number
// passes or the user keeps it.
bool BankAccountCheck(std::string_view account);

}  // namespace orb::bank

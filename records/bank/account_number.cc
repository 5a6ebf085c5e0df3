/*
 * Brings account numbers to one 16-character form and tests them by weighted sums modulo 11. The
 * two jobs are independent: the check reads the account as given, because it needs the dash to
 * tell the prefix from the basic number. BankAccountCheck puts its question to the user only after
 * the sums have failed.
 */
#include "records/bank/account_number.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"

namespace orb::bank {

namespace {

// The weights are matched from the right, as if the text were zero-padded: "19" against the six
// prefix weights starts at offset 4 and gives 1*2 + 9*1 = 11. The text must not be longer than
// count, or the unsigned offset wraps.
int WeightedSum(std::string_view digits, const int* weights, size_t count) {
  int sum = 0;
  const size_t offset = count - digits.size();
  for (size_t i = 0; i < digits.size(); ++i) {
    const char c = digits[i];
    if (c >= '0' && c <= '9') sum += (c - '0') * weights[offset + i];
  }
  return sum;
}

}  // namespace

std::string NormalizeBankAccountNumber(std::string_view account) {
  const std::string_view head = account.substr(0, std::min<size_t>(account.size(), 16));
  std::string out;
  bool begun = false;
  for (char c : head) {
    if (c == ' ' || c == '-') continue;
    // Zeros are dropped only until a digit 1 to 9 has come, so "0012-34" leaves "1234" and ends as
    // "0000000000001234".
    if (!begun && c == '0') continue;
    if (c >= '1' && c <= '9') begun = true;
    out += c;
  }
  if (out.size() < 16) out.insert(0, 16 - out.size(), '0');
  return out;
}

bool BankAccountCheckSumHolds(std::string_view account) {
  static const int kPrefixWeights[6] = {10, 5, 8, 4, 2, 1};
  static const int kNumberWeights[10] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
  std::string text;
  for (char c : account.substr(0, std::min<size_t>(account.size(), 16)))
    if (c != ' ') text += c;
  std::string prefix, number;
  const size_t dash = text.find('-');
  if (dash != std::string::npos) {
    prefix = text.substr(0, dash);
    number = text.substr(dash + 1);
    std::erase(number, '-');
  } else if (text.size() > 10) {
    prefix = text.substr(0, text.size() - 10);
    number = text.substr(text.size() - 10);
  } else {
    number = text;
  }
  // Cutting from the left keeps the last digits and the lengths that WeightedSum requires.
  if (prefix.size() > 6) prefix.erase(0, prefix.size() - 6);
  if (number.size() > 10) number.erase(0, number.size() - 10);
  return WeightedSum(prefix, kPrefixWeights, 6) % 11 == 0 && WeightedSum(number, kNumberWeights, 10) % 11 == 0;
}

bool BankAccountCheck(std::string_view account) {
  if (BankAccountCheckSumHolds(account)) return true;
  const std::string question = BoxedLineHook(std::string("Bankovní účet : "_kam) + common::TrimText(account)) +
                               std::string("Bankovní účet nevyhovuje kontrolnímu součtu !"_kam) + "~\x02" +
                               std::string("Chcete přesto tento účet použít?"_kam) + "\x02";
  return QuestionHook(question);
}

}  // namespace orb::bank

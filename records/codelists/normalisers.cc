/*
 * Turns typed bank accounts, bank codes, company numbers, postal codes, ledger accounts and tree
 * codes into their fixed-width forms, and builds an IBAN from them. For the IBAN, SplitBankAccount
 * formats the account and cuts it into prefix and number, BuildIban joins these to the bank code,
 * and IbanCheckDigits works out the two check digits over the result.
 */
#include "records/codelists/normalisers.h"

#include <cstdint>

#include "common/number_text.h"
#include "records/codelists/code_list.h"
#include "records/codelists/kind_tree.h"

namespace orb::codelists {

namespace {

std::string_view Head(std::string_view s, size_t n) { return s.substr(0, std::min(n, s.size())); }

std::string PadLeft(std::string s, size_t width, char c) {
  if (s.size() < width) s.insert(0, width - s.size(), c);
  return s;
}

std::string PadRight(std::string s, size_t width, char c) {
  if (s.size() < width) s.append(width - s.size(), c);
  return s;
}

// Keeps the last two digits, with a leading zero: 4 gives "04".
std::string TwoDigits(uint32_t v) { return std::string{char('0' + v / 10 % 10), char('0' + v % 10)}; }

}  // namespace

std::string BankAccountMask() { return std::string(16, '#'); }
std::string BankCodeMask() { return "9999"; }

std::string StripBankAccountDashes(std::string_view text) {
  std::string s = common::TrimText(text);
  while (!s.empty() && s.back() == '-') s.pop_back();
  size_t lead = s.find_first_not_of('-');
  if (lead == std::string::npos) return "";
  s.erase(0, lead);
  // Walking from the end: a dash with fewer than five other characters
  // after it goes.
  int counted = 0;
  // Erasing at i moves only characters already visited, so the walk stays in step. "1234-567"
  // becomes "1234567", while "12-34567" keeps its dash because five characters follow it.
  for (size_t i = s.size(); i-- > 0 && counted < 5;) {
    if (s[i] == '-') s.erase(i, 1);
    else ++counted;
  }
  return s;
}

std::string FormatBankAccountNumber(std::string_view account, bool insertDash) {
  const std::string_view a = Head(account, 16);
  std::string s = common::IsBlankOrZero(a) ? std::string("0") : StripBankAccountDashes(common::RightAlignNumber(a, 16));
  // The dash goes before the last ten characters: "191234567890" becomes "19-1234567890". The
  // limit of 15 leaves room for it within the width of 16.
  if (insertDash && s.find('-') == std::string::npos && s.size() >= 11 && s.size() <= 15)
    s.insert(s.size() - 10, 1, '-');
  return PadLeft(s, 16, ' ');
}

std::string NormalizeBankAccountKey(std::string_view account) {
  const std::string_view a = Head(account, 16);
  return common::RightAlignNumber(common::IsBlankOrZero(a) ? std::string_view("0") : a, 16);
}

// The prefix comes back with six characters and the number with ten, zeros on the left.
// "19-1234567890" and "191234567890" both give "000019" and "1234567890"; a blank account gives
// all zeros.
void SplitBankAccount(std::string_view account, std::string& prefix, std::string& number, bool insertDash) {
  const std::string s = common::TrimText(FormatBankAccountNumber(account, insertDash));
  const size_t dash = s.find('-');
  if (dash != std::string::npos) {
    prefix = std::string(Head(s, dash).substr(0, 6));
    number = s.substr(dash + 1, 10);
  } else if (s.size() <= 10) {
    prefix.clear();
    number = s;
  } else {
    prefix = s.substr(0, s.size() - 10);
    number = s.substr(s.size() - 10);
  }
  prefix = PadLeft(prefix, 6, '0');
  number = PadLeft(number, 10, '0');
}

std::string NormalizeBankCode(std::string_view code) {
  const std::string_view c = Head(code, 4);
  return common::ZeroFillRight(common::IsBlankOrZero(c) ? std::string_view("0") : c, 4);
}

std::string NormalizeCompanyId(std::string_view id) {
  const std::string_view c = Head(id, 8);
  // A blank or zero number (what most records hold) is the same zeros every time.
  static const std::string zero = common::ZeroPadNumber("0", 8);
  return common::IsBlankOrZero(c) ? zero : common::ZeroPadNumber(c, 8);
}

std::string NormalizePostalCode(std::string_view code) {
  const std::string_view c = Head(code, 5);
  return common::ZeroFillRight(common::IsBlankOrZero(c) ? std::string_view("0") : c, 5);
}

std::string NormalizeAccount(std::string_view account) {
  // Filling precedes the cut, so short and long input both end at six characters.
  return PadRight(common::TrimText(account), 6, '0').substr(0, 6);
}

std::string NormalizeTenDigitNumber(std::string& code) {
  // This also changes the caller's string: a blank code is "0" after the call, while the filled
  // form is only returned.
  if (common::IsBlankOrZero(code)) code = "0";
  return common::ZeroFillRight(code, 10);
}

std::string TruncateStockItemNumber(std::string_view item, int length) {
  // A length outside 1 to 15 means no cut, and the number is returned whole.
  if (length < 1 || length > 15) return std::string(item);
  return std::string(Head(item, size_t(length)));
}

std::string TrimAndPad15(std::string_view text) { return PadRight(common::TrimText(text), 15, ' '); }

std::string IbanLetterValue(char c) {
  const char u = common::KamUpCase(c);
  // Letters count from A = 10 to Z = 35, so "C" gives "12".
  if (u >= 'A' && u <= 'Z') return TwoDigits(uint32_t(u - 'A' + 10));
  return "00";
}

std::string IbanCheckDigits(std::string_view bban, std::string_view country) {
  const std::string_view land = Head(country, 2);
  std::string t = common::TrimText(Head(bban, 34)) + IbanLetterValue(land.size() > 0 ? land[0] : ' ') +
                  IbanLetterValue(land.size() > 1 ? land[1] : ' ') + "00";
  // Nine digits at a time fit a 32-bit number; the remainder goes in front
  // of the rest.
  for (;;) {
    const std::string chunk = t.substr(0, 9);
    t.erase(0, chunk.size());
    uint32_t a = 0;
    for (char c : chunk) {
      // A piece with anything but digits counts as zero, so a bad character gives no error but
      // changes the check digits.
      if (c < '0' || c > '9') {
        a = 0;
        break;
      }
      a = a * 10 + uint32_t(c - '0');
    }
    const uint32_t r = a % 97;
    // The remainder is 0 to 96, so the result runs from "98" down to "02" and always fits two
    // digits.
    if (t.empty()) return TwoDigits(98 - r);
    // The remainder stands for the digits already taken. For bank code "0100", a zero account and
    // "CZ", the first piece 010000000 leaves 76, the next is 760000000, and the last remainder 94
    // gives "04".
    t = TwoDigits(r) + t;
  }
}

std::string BuildIban(std::string_view bankCode, std::string_view account, std::string_view country, bool insertDash) {
  std::string prefix, number;
  SplitBankAccount(account, prefix, number, insertDash);
  // Prefix and number are already padded, but the bank code is only cut, so pass it with its four
  // digits. The whole then has 4 + 6 + 10 characters, or 24 with country and check digits.
  const std::string bban = std::string(Head(bankCode, 4)) + prefix + number;
  const std::string land(Head(country, 2));
  return (land + IbanCheckDigits(bban, land) + bban).substr(0, 34);
}

std::string NormalizeTreeCode(std::string_view code) {
  std::string r;
  // The cut to 15 characters comes before blanks are dropped, so blanks use up width: " 1 2" gives
  // "12", and a code of blanks alone gives the root.
  for (char c : code.substr(0, std::min(code.size(), kTreeCodeWidth)))
    if (c != ' ') r += c;
  if (r.empty()) r = kRootCode;
  return Pad(r, kTreeCodeWidth);
}

}  // namespace orb::codelists

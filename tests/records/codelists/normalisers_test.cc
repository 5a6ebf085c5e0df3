// The stored forms of bank accounts, bank codes, company numbers, postal
// codes, accounts and ten-digit codes, and the IBAN with its MOD 97 check
// digits (Python's integers are the oracle of the check digits).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "records/codelists/normalisers.h"

namespace orb::codelists {
namespace {

// One row of the table: routine is a short tag that Normalise turns into a call, input is passed
// on with its blanks, and expected is the whole result, so padding and alignment are compared too.
struct TCase {
  const char* routine;
  std::string input;
  std::string expected;
};

// Picks the function by the row's tag. A tag it doesn't know gives "?", which no row expects, so a
// mistyped tag fails instead of passing unnoticed. A new routine needs a branch here before its
// rows can work.
std::string Normalise(const TCase& c) {
  const std::string r = c.routine;
  if (r == "account") return FormatBankAccountNumber(c.input, false);
  if (r == "account+dash") return FormatBankAccountNumber(c.input, true);
  if (r == "key") return NormalizeBankAccountKey(c.input);
  if (r == "strip") return StripBankAccountDashes(c.input);
  // The routine hands back two strings, so they are joined with a slash to fit the single expected
  // text: "19-2000145399" becomes "000019/2000145399", six digits of prefix and ten of number.
  if (r == "split") {
    std::string prefix, number;
    SplitBankAccount(c.input, prefix, number, false);
    return prefix + "/" + number;
  }
  if (r == "bank") return NormalizeBankCode(c.input);
  if (r == "ic") return NormalizeCompanyId(c.input);
  if (r == "psc") return NormalizePostalCode(c.input);
  if (r == "ucet") return NormalizeAccount(c.input);
  if (r == "pad15") return TrimAndPad15(c.input);
  // Only the first character goes in. Letters count from 10 in either case, so "c" gives "12" and
  // "Z" gives "35"; the digit "1" gives "00".
  if (r == "letter") return IbanLetterValue(c.input[0]);
  return "?";
}

// The fill side differs by routine: a short bank code gets zeros on the right ("08" to "0800"), a
// short company number on the left ("12345" to "00012345"). Account forms are right-aligned in 16
// characters.
TEST(Normalisers, TableOfCases) {
  const std::vector<TCase> cases = {
      {"account", "19-2000145399", "   19-2000145399"},
      {"account", "", std::string(15, ' ') + "0"},
      {"account", "  000 ", std::string(15, ' ') + "0"},
      {"account", "1922000145399", "   1922000145399"},
      {"account+dash", "1922000145399", "  192-2000145399"},
      // A dash already there, and a number of ten digits, get none.
      {"account+dash", "19-2000145399", "   19-2000145399"},
      {"account+dash", "2000145399", "      2000145399"},
      // Dashes among the last five characters go.
      {"account", "123456-7-8", "        12345678"},
      {"key", "19-2000145399", "   19-2000145399"},
      {"key", "", std::string(15, ' ') + "0"},
      {"strip", "--123456-7-8--", "12345678"},
      {"strip", "123-45678", "123-45678"},
      {"strip", " -- ", ""},
      {"strip", "", ""},
      {"split", "19-2000145399", "000019/2000145399"},
      {"split", "2000145399", "000000/2000145399"},
      {"split", "1922000145399", "000192/2000145399"},
      {"bank", "", "0000"},
      {"bank", "0800", "0800"},
      {"bank", "08", "0800"},
      {"bank", "0", "0000"},
      {"ic", " 1234 5678", "00123456"},
      {"ic", "12345678", "12345678"},
      {"ic", "12345", "00012345"},
      {"ic", "", "00000000"},
      {"psc", "602 00", "60200"},
      {"psc", "0", "00000"},
      {"psc", "", "00000"},
      {"ucet", " 501 ", "501000"},
      {"ucet", "5011001", "501100"},
      {"pad15", "  abc ", "abc            "},
      {"pad15", "0123456789abcdefg", "0123456789abcdefg"},
      {"letter", "c", "12"},
      {"letter", "Z", "35"},
      {"letter", "1", "00"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Normalise(c), c.expected) << c.routine << " of '" << c.input << "'";
}

// The argument is a variable because the call may write to it: a field of blanks becomes "0",
// while "8471" stays as it was. The result is filled on the right to ten digits, and an inner
// blank is dropped first.
TEST(Normalisers, TenDigitNumberSetsAnEmptyFieldToZero) {
  std::string code = "8471";
  EXPECT_EQ(NormalizeTenDigitNumber(code), "8471000000");
  EXPECT_EQ(code, "8471");
  std::string empty = "            ";
  EXPECT_EQ(NormalizeTenDigitNumber(empty), "0000000000");
  EXPECT_EQ(empty, "0");
  std::string blanks = "84 71";
  EXPECT_EQ(NormalizeTenDigitNumber(blanks), "8471000000");
}

// The account mask has the 16 places of the formatted account, the code mask the four digits of a
// normalised bank code.
TEST(Normalisers, MasksOfTheBankFields) {
  EXPECT_EQ(BankAccountMask(), std::string(16, '#'));
  EXPECT_EQ(BankCodeMask(), "9999");
}

// The 20 digits are the bank code 0800, the prefix 000019 and the number 2000145399. BuildIban
// must do that split and padding itself, then put "CZ" and the check digits 65 in front.
TEST(Normalisers, IbanOfADomesticAccount) {
  EXPECT_EQ(IbanCheckDigits("08000000192000145399", "CZ"), "65");
  EXPECT_EQ(BuildIban("0800", "19-2000145399", "CZ", false), "CZ6508000000192000145399");
}

// ISO 13616 check digits computed by Python over the whole number at once,
// against ours in nine-digit chunks.
TEST(Normalisers, IbanCheckDigitsAgreeWithPythonIntegers) {
  // The lengths run from 1 to 32 digits, so the chunks end at different places. With the land's
  // four digits and "00" added, "1" for CZ is just 1123500, while the longest case has 38 digits,
  // too many for a 64-bit integer.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"08000000192000145399", "CZ"},
      {"01000000000000000000", "CZ"},
      {"99999999999999999999", "SK"},
      {"12345678901234567890123456789012", "DE"},
      {"0000000000", "AT"},
      {"5500000000001234567", "GB"},
      {"1", "CZ"},
  };
  // Subtracting 55 turns "C" into 12 and "Z" into 35, which holds for capitals only. The result
  // lies between 2 and 98, and %02d keeps the leading zero of a small one.
  std::string script =
      "import sys\n"
      "for a in sys.argv[1:]:\n"
      "    bban, land = a.split(':')\n"
      "    digits = bban + ''.join(str(ord(c) - 55) for c in land) + '00'\n"
      "    print('%02d' % (98 - int(digits) % 97))\n";
  // With -c, Python's sys.argv[0] is "-c" itself, so the pairs start at index 1. One run answers
  // all of them in the order given.
  std::vector<std::string> argv{"/usr/bin/python3", "-c", script};
  for (const auto& c : cases) argv.push_back(c.first + ":" + c.second);
  const orb::testing::TToolResult r = orb::testing::RunTool(argv, "");
  ASSERT_TRUE(r.started) << "python3 is missing";
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected;
  size_t at = 0;
  // Each print ends its line with a newline, so find meets one for every answer and the position
  // reaches the end after the last.
  while (at < r.out.size()) {
    const size_t end = r.out.find('\n', at);
    expected.push_back(r.out.substr(at, end - at));
    at = end + 1;
  }
  // Must hold before the loop below, which indexes expected by the case number.
  ASSERT_EQ(expected.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(IbanCheckDigits(cases[i].first, cases[i].second), expected[i]) << cases[i].first;
}

}  // namespace
}  // namespace orb::codelists

namespace orb::codelists {
namespace {

// The number is cut but never padded: "12" stays "12" at length 6. A length of 0 means no
// shortening, not an empty number.
TEST(Normalisers, AStockItemNumberIsShortenedToTheConfiguredLength) {
  const struct {
    int length;
    const char* item;
    const char* expected;
  } cases[] = {{6, "123456789012345", "123456"},
               {15, "123456789012345", "123456789012345"},
               {1, "987", "9"},
               {6, "12", "12"},
               {0, "123456789012345", "123456789012345"},
               {16, "123456789012345", "123456789012345"}};
  for (auto& c : cases) EXPECT_EQ(TruncateStockItemNumber(c.item, c.length), c.expected) << c.length;
}

}  // namespace
}  // namespace orb::codelists

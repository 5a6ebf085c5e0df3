// Bank account numbers: the 16-digit normal form and the check sum of the
// prefix and the basic number, against a Python oracle of the two weighted
// sums; the warning question and its answers; and the IBAN of a domestic
// account, checked by ISO 7064 MOD 97-10 in Python.
#include "records/bank/account_number.h"
#include "bank_fixture.h"

namespace orb::bank::test {
namespace {

class AccountNumberTest : public TBankTest {};

// The oracle: the prefix (before a dash, else all but the last ten
// characters) and the basic number, each zero-padded on the left, each
// weighted sum divisible by 11; a character that is not a digit counts 0.
const char* kCheckOracle = R"(
import sys
def value(c):
    return int(c) if c.isdigit() else 0
for line in sys.stdin.read().split('\n'):
    if line == '':
        continue
    t = line[:16].replace(' ', '')
    if '-' in t:
        p, n = t.split('-', 1)
        n = n.replace('-', '')
    elif len(t) > 10:
        p, n = t[:-10], t[-10:]
    else:
        p, n = '', t
    p = p[-6:].rjust(6, '0')
    n = n[-10:].rjust(10, '0')
    sp = sum(value(c) * w for c, w in zip(p, [10, 5, 8, 4, 2, 1]))
    sn = sum(value(c) * w for c, w in zip(n, [6, 3, 7, 9, 10, 5, 8, 4, 2, 1]))
    print('ok' if sp % 11 == 0 and sn % 11 == 0 else 'bad')
)";

TEST_F(AccountNumberTest, TheCheckSumAgreesWithTheOracle) {
  struct TCase {
    const char* account;
    bool passes;  // as the rule is decided, written out for reading
  };
  const TCase cases[] = {
      {"19", true},
      {"190", true},
      {"10", false},
      {"1", false},
      {"19-2000145399", true},
      {"35-1234567", false},
      {"000019-2000145399", false} /* cut to 16 */,
      {"192000145399", true},
      {"19-20001 45399", true},
      {"1A9", false},
      {"A19", true},
      {"86-199488014", true},
      {"0000000000000019", true},
      {"123457-0000000019", false},
  };
  std::string input;
  for (const TCase& c : cases) input += std::string(c.account) + "\n";
  const std::vector<std::string> oracle = Lines(Python(kCheckOracle, input));
  ASSERT_EQ(oracle.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(BankAccountCheckSumHolds(cases[i].account), oracle[i] == "ok") << cases[i].account;
    EXPECT_EQ(oracle[i] == "ok", cases[i].passes) << cases[i].account;
  }
}

TEST_F(AccountNumberTest, TheNormalFormDropsBlanksDashesAndLeadingZeros) {
  struct TCase {
    const char* account;
    const char* normal;
  };
  const TCase cases[] = {
      {"19", "0000000000000019"},         {"19-2000145399", "0000192000145399"},
      {"35-1234567", "0000000351234567"}, {"35-0001234567", "0000350001234567"},
      {" 1 0 0-2 0", "0000000000010020"},  // zeros after the first digit stay
      {"12A4", "00000000000012A4"},        // a letter is kept where it stands
      {"0A05", "00000000000000A5"},       {"12345678901234567890", "1234567890123456"},  // the first 16 only
      {"", "0000000000000000"},
  };
  for (const TCase& c : cases) EXPECT_EQ(NormalizeBankAccountNumber(c.account), c.normal) << c.account;
}

TEST_F(AccountNumberTest, AFailingNumberAsksAndTheAnswerDecides) {
  answer = false;
  EXPECT_FALSE(BankAccountCheck(" 10 "));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Bankovní účet : 10"));
  EXPECT_THAT(questions[0], HasSubstr("Bankovní účet nevyhovuje kontrolnímu součtu !"));
  EXPECT_THAT(questions[0], HasSubstr("Chcete přesto tento účet použít?"));
  answer = true;
  EXPECT_TRUE(BankAccountCheck("10"));
  EXPECT_TRUE(BankAccountCheck("190"));  // passes without a question
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(AccountNumberTest, AnEmptyIbanIsBuiltFromTheCodeAndTheNumber) {
  struct TCase {
    const char* code;
    const char* account;
    const char* iban;
  };
  const TCase cases[] = {
      {"0100", "35-1234567", "CZ3001000000350001234567"},
      {"0800", "19-2000145399", "CZ6508000000192000145399"},
      {"2010", "2400123456", "CZ6020100000002400123456"},
      {"", "35-1234567", "0"},
      {"0000", "35-1234567", "0"},
  };
  std::string input;
  for (const TCase& c : cases) {
    TBankAccountRecord r{};
    r.KodBanky = c.code;
    r.CisloUctu = c.account;
    NormalizeBankAccountRecord(r);
    EXPECT_EQ(r.Iban.str(), codelists::Pad(c.iban, 34)) << c.code << " " << c.account;
    if (std::string(c.iban).size() > 1) input += common::TrimText(r.Iban.view()) + "\n";
  }
  // ISO 7064: the country and check digits moved to the end, letters as
  // 10..35, the number mod 97 is 1.
  const std::string out = Python(R"(
import sys
for iban in sys.stdin.read().split():
    t = iban[4:] + iban[:4]
    n = ''.join(str(int(c, 36)) for c in t)
    print(int(n) % 97)
)",
                                 input);
  EXPECT_EQ(out, "1\n1\n1\n");
}

}  // namespace
}  // namespace orb::bank::test

/*
 * Checks Czech amounts in words, written without spaces between the parts. The number is spelled
 * in groups of three digits, each followed by its scale word, and both the numeral and the scale
 * word change form with the group. The smaller word functions are then tested directly, including
 * arguments outside their range.
 */
#include "common/amount_words.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"
#include "base/real48.h"

namespace orb::common {
namespace {

// The result is in Kamenický bytes, so it is converted before being compared with the UTF-8
// literals here.
std::string Words(double x) { return KamenickyToUtf8(AmountInWords(x)); }

TEST(AmountWords, AmountsAsInvoicesPrintThem) {
  // The whole group picks the plural, not its last digit: 2000 gives "tisíce" but 22000 gives
  // "tisíc". An empty group leaves no word, so 3500000001 goes from "milionů" straight to "jedna".
  const struct {
    double amount;
    const char* words;
  } cases[] = {
      {1, "jedna"},
      {2, "dvě"},
      {5, "pět"},
      {6, "šest"},
      {7, "sedm"},
      {11, "jedenáct"},
      {606, "šestsetšest"},
      {6006, "šesttisícšest"},
      {19, "devatenáct"},
      {20, "dvacet"},
      {21, "dvacetjedna"},
      {99, "devadesátdevět"},
      {100, "jednosto"},
      {101, "jednostojedna"},
      {200, "dvěstě"},
      {250, "dvěstěpadesát"},
      {300, "třista"},
      {412, "čtyřistadvanáct"},
      {512, "pětsetdvanáct"},
      {999, "devětsetdevadesátdevět"},
      {1000, "jedentisíc"},
      {1001, "jedentisícjedna"},
      {2000, "dvatisíce"},
      {2002, "dvatisícedvě"},
      {4000, "čtyřitisíce"},
      {5000, "pěttisíc"},
      {12000, "dvanácttisíc"},
      {22000, "dvacetdvatisíc"},
      {100000, "jednostotisíc"},
      {200000, "dvěstětisíc"},
      {1000000, "jedenmilion"},
      {3000000, "třimiliony"},
      {2000002, "dvamilionydvě"},
      {5000000, "pětmilionů"},
      {21000000, "dvacetjedenmilionů"},
      {1234.99, "jedentisícdvěstětřicetčtyři"},  // the hellers are dropped, not rounded
      {1234567.5, "jedenmiliondvěstětřicetčtyřitisícpětsetšedesátsedm"},
      {999999999.99, "devětsetdevadesátdevětmilionůdevětsetdevadesátdevěttisícdevětsetdevadesátdevět"},
      {1000000000, "jednamiliarda"},
      {2000000000, "dvěmiliardy"},
      {3500000001, "třimiliardypětsetmilionůjedna"},
      {25000000000, "dvacetpětmiliard"},
      {-150, "mínus jednostopadesát"},
      {-2000.5, "mínus dvatisíce"},
      {0, ""},
      {0.99, ""},
      {-0.5, ""},  // no sign word on its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(c.amount), c.words) << c.amount;
  }
  // Amounts as they come back from records.
  EXPECT_EQ(Words(TReal48(4321.0).ToDouble()), "čtyřitisícetřistadvacetjedna");
  // The six-byte form must not lift .99 to the next whole number, which would print
  // "jednamiliarda".
  EXPECT_EQ(Words(TReal48(999999999.99).ToDouble()), Words(999999999.99));
}

TEST(AmountWords, Parts) {
  // The second argument selects the form of one and two, as in "jednosto" against "jedentisíc".
  // Numbers without a word of their own give an empty string.
  EXPECT_EQ(KamenickyToUtf8(UnitsWord(1, 0)), "jedna");
  EXPECT_EQ(KamenickyToUtf8(UnitsWord(1, 1)), "jedno");
  EXPECT_EQ(KamenickyToUtf8(UnitsWord(1, 2)), "jeden");
  EXPECT_EQ(KamenickyToUtf8(UnitsWord(2, 3)), "dva");
  EXPECT_EQ(KamenickyToUtf8(UnitsWord(2, 1)), "dvě");
  EXPECT_EQ(UnitsWord(0, 0), "");
  EXPECT_EQ(UnitsWord(20, 0), "");
  EXPECT_EQ(TensWord(1), "");
  EXPECT_EQ(KamenickyToUtf8(TensWord(9)), "devadesát");
  EXPECT_EQ(GroupInWords(0, 0), "");
  EXPECT_EQ(KamenickyToUtf8(GroupInWords(215, 2)), "dvěstěpatnáct");
  EXPECT_EQ(GroupInWords(1000, 0), "");
}

}  // namespace
}  // namespace orb::common

/*
 * Pins the exact text of masks and padded numbers that depend on shared global settings. Each test
 * writes into AmountPictureSettings and then calls the functions, which follow the new values at
 * once, so the fixture resets the settings before and after each test. Blanks and separators count
 * towards every expected width.
 */
#include "common/amount_pictures.h"

#include <gtest/gtest.h>

namespace orb::common {
namespace {

class AmountPictures : public ::testing::Test {
 protected:
  void SetUp() override { ResetAmountPictureSettings(); }
  void TearDown() override { ResetAmountPictureSettings(); }
};

TEST_F(AmountPictures, PicturesAndPrintedAmountsBySetting) {
  // Settings 0 and 1 group the thousands, 2 and 3 do not. With 0 and 2 a whole amount ends in
  // dashes, so 1234 gives "1.234,--", while -1234567.891 still shows its "89". All results are 15
  // characters wide.
  const struct {
    uint8_t setting;
    const char *entry, *print, *amount1234, *negative;
  } cases[] = {
      {0, "####,###,###.##", "####.###.###,&&", "       1.234,--", "  -1.234.567,89"},
      {1, "####,###,###.##", "####.###.###,##", "       1.234,00", "  -1.234.567,89"},
      {2, "############.##", "############,&&", "        1234,--", "    -1234567,89"},
      {3, "############.##", "############,##", "        1234,00", "    -1234567,89"},
  };
  for (const auto& c : cases) {
    AmountPictureSettings.insTypMasky = c.setting;
    EXPECT_EQ(AmountEntryPicture(), c.entry);
    EXPECT_EQ(AmountPrintPicture(), c.print);
    EXPECT_EQ(FormatAmountForPrint(1234), c.amount1234) << int(c.setting);
    EXPECT_EQ(FormatAmountForPrint(-1234567.891), c.negative) << int(c.setting);
  }
  // An unknown setting yields question marks of the usual 15 characters instead of failing.
  AmountPictureSettings.insTypMasky = 7;
  EXPECT_EQ(AmountEntryPicture(), "???????????????");
  EXPECT_EQ(AmountPrintPicture(), "????????????.??");
}

TEST_F(AmountPictures, NarrowedPrintPicture) {
  AmountPictureSettings.insTypMasky = 0;
  // The mask is cut from the left: the last 9 characters of "####.###.###,&&" are "##.###,&&".
  // Below 4 characters "#,&&" remains, and above 15 the full mask does.
  EXPECT_EQ(AmountPrintPictureWidth(9), "##.###,&&");
  EXPECT_EQ(AmountPrintPictureWidth(11), "####.###,&&");  // the leading "." became "#"
  EXPECT_EQ(AmountPrintPictureWidth(2), "#,&&");
  EXPECT_EQ(AmountPrintPictureWidth(20), "####.###.###,&&");
}

TEST_F(AmountPictures, QuantityPictures) {
  EXPECT_EQ(NumberPicture(5, 1), "###.#");
  EXPECT_EQ(NumberPicture(10, 3), "######.###");
  AmountPictureSettings.pocetMistMnozstvi = 3;
  EXPECT_EQ(QuantityPicture(), "######.###");
  EXPECT_EQ(QuantityPictureWidth(8), "####.###");
  EXPECT_EQ(QuantityPictureComma(8), "####,###");
  EXPECT_EQ(FormatQuantity(12.5), "    12.500  ");
  {
    // The costing module forces four decimals although the setting says three. FormatQuantity
    // follows it and keeps its 12 characters, two of them trailing blanks.
    THookScope<uint8_t()> costing(CurrentTradeDocumentModuleHook, [] { return kCostingDocumentsModule; });
    EXPECT_EQ(QuantityPicture(), "#####.####");
    EXPECT_EQ(FormatQuantity(12.5), "   12.5000  ");
    EXPECT_EQ(QuantityPictureWidth(8), "####.###");  // the setting, not the costing rule
  }
  AmountPictureSettings.pocetMistMnozstvi = 2;
  AmountPictureSettings.insTypMasky = 0;
  EXPECT_EQ(QuantityPrintPicture(12), "#.###.###,&&");
  AmountPictureSettings.insTypMasky = 1;
  EXPECT_EQ(QuantityPrintPicture(12), "#.###.###,##");
  EXPECT_EQ(QuantityPrintPicture(11), "####.###,##");  // a "." in front became "#"
  AmountPictureSettings.pocetMistMnozstvi = 4;
  EXPECT_EQ(QuantityPrintPicture(10), "#.###,####");
}

TEST_F(AmountPictures, ShortVariableSymbol) {
  AmountPictureSettings.delkaFaVs = 6;
  EXPECT_EQ(ShortVariableSymbol("    123456"), "123456");
  // Seven digits do not fit into six places, so stars are shown rather than a cut number.
  EXPECT_EQ(ShortVariableSymbol("   1234567"), "******");
  AmountPictureSettings.delkaFaVs = 10;
  EXPECT_EQ(ShortVariableSymbol("1234567890"), "1234567890");
  AmountPictureSettings.delkaFaVs = 8;
  EXPECT_EQ(ShortVariableSymbol("  12345678"), "12345678");
}

TEST_F(AmountPictures, LongAndShortNumberForms) {
  // Both strings are rewritten in place, to 10 and 6 characters. A filled long form wins over the
  // short one, and leading zeros turn into blanks.
  std::string l, s = "42";
  CompleteLongShortNumber(l, s);
  EXPECT_EQ(s, "    42");
  EXPECT_EQ(l, "        42");
  l = "0000123456";
  s = "";
  CompleteLongShortNumber(l, s);
  EXPECT_EQ(s, "123456");
  EXPECT_EQ(l, "    123456");
  l = "1234567890";
  CompleteLongShortNumber(l, s);
  EXPECT_EQ(s, "567890");
  l = "";
  s = "";
  CompleteLongShortNumber(l, s);
  EXPECT_EQ(s, "     0");
  EXPECT_EQ(l, "         0");
  EXPECT_EQ(NormalizeCodeTail6("1234000567"), "   567");

  // The last two characters are a suffix kept as it is; only the number before it is padded or
  // cut, between 10 and 6 places.
  std::string f12 = "            ", f8 = "123456AB";
  ConvertNumberWithSuffix(f12, f8);
  EXPECT_EQ(f12, "    123456AB");
  f12 = "1234567890XY";
  ConvertNumberWithSuffix(f12, f8);
  EXPECT_EQ(f8, "567890XY");
  EXPECT_EQ(ExpandNumberWithSuffix("000042 7"), "        42 7");
  EXPECT_EQ(ShrinkNumberWithSuffix("    123456AB"), "123456AB");
}

}  // namespace
}  // namespace orb::common

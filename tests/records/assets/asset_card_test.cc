// The asset card as it is stored: its keys, the conversion of cards of the
// older layouts, the stored form, and the helpers that read a card's
// periods and monthly sums.
#include "records/assets/asset_card.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dates.h"
#include "recfile/key_encoders.h"
#include "records/shell/folders.h"

namespace orb::assets::test {
namespace {

std::string Key(const TAssetCard& c, int n) {
  std::string k;
  BuildAssetCardKey(k, reinterpret_cast<const uint8_t*>(&c), n);
  return k;
}

// A stored record of any layout, written byte by byte.
struct TImage {
  uint8_t b[kAssetCardLength] = {};
  void Text(size_t offset, std::string_view t) {
    b[offset] = uint8_t(t.size());
    std::memcpy(b + offset + 1, t.data(), t.size());
  }
  void Real(size_t offset, double v) {
    const TReal48 r(v);
    std::memcpy(b + offset, &r, sizeof r);
  }
  void Long(size_t offset, int32_t v) { std::memcpy(b + offset, &v, 4); }
};

TAssetCard Convert(const TImage& image, uint16_t length, TCardConversion expected = ccConverted) {
  TAssetCard out{};
  EXPECT_EQ(ConvertAssetCardRecord(image.b, reinterpret_cast<uint8_t*>(&out), length), expected);
  return out;
}

class AssetCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ResetNaming();
    AssetDefaultAccountHook.Reset();
  }
  void TearDown() override {
    shell::ResetNaming();
    AssetDefaultAccountHook.Reset();
  }
};

TEST_F(AssetCardTest, KeysAndTheirDescriptors) {
  TAssetCard c{};
  c.MAINVCIS = "     123";
  c.MADNAKUPU = common::DMYToDate(15, 3, 2024);
  c.MACELKUCEN = 125000.0;
  c.MASKP = "010203";
  c.MACZCC = "";
  c.MAOS = "1 ";
  c.MAUCETST = "022000";
  c.MASTREDISK = "   12";
  c.MAUMISTENI = "     7";
  // Key 8: the sortable date and the inventory number (an index of 13
  // characters); key 9: the sortable total accounting price and the
  // number (15).
  EXPECT_EQ(Key(c, 8), recfile::LongKey(c.MADNAKUPU) + "     123");
  EXPECT_EQ(Key(c, 9), recfile::RealKey(125000.0) + "     123");
  EXPECT_EQ(Key(c, 5), "     7     123");
  EXPECT_EQ(Key(c, 7), "   12     123");
  EXPECT_EQ(Key(c, 10), "022000     123");
  EXPECT_EQ(Key(c, 11), "");
  // A cheaper card sorts first under key 9, an earlier one under key 8.
  TAssetCard d = c;
  d.MACELKUCEN = 9999.5;
  d.MADNAKUPU = common::DMYToDate(31, 12, 2023);
  EXPECT_LT(Key(d, 9), Key(c, 9));
  EXPECT_LT(Key(d, 8), Key(c, 8));

  recfile::TKeyDescriptors k{};
  DescribeAssetCardKeys(k);
  struct {
    int key, length, dup, all;
  } const expected[] = {{1, 8, 0, 1},  {2, 25, 1, 0}, {3, 14, 1, 0}, {4, 4, 1, 0},   {5, 14, 0, 1},  {6, 11, 1, 0},
                        {7, 13, 0, 1}, {8, 13, 1, 0}, {9, 15, 1, 0}, {10, 14, 1, 0}, {11, 21, 1, 0}, {12, 0, 0, 0}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.key);
    EXPECT_EQ(k[size_t(e.key)].length, e.length);
    EXPECT_EQ(k[size_t(e.key)].duplicates, e.dup);
    EXPECT_EQ(k[size_t(e.key)].complete, e.all);
  }
}

TEST_F(AssetCardTest, ConversionByStoredVersion) {
  const int32_t bought = common::DMYToDate(15, 3, 2019);
  {
    SCOPED_TRACE("version 10 shorter than 1028: copied as far as it goes, the rest zero");
    TImage im;
    std::memset(im.b, 0xAA, sizeof im.b);
    std::memset(im.b, 0, 4);
    im.b[4] = 10;
    im.Text(10, "12");
    const TAssetCard c = Convert(im, 600);
    EXPECT_EQ(c.MAINVCIS.view(), "      12");
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&c);
    EXPECT_EQ(bytes[599], 0xAA);
    for (size_t i = 600; i < kAssetCardLength; ++i) ASSERT_EQ(bytes[i], 0) << i;
  }
  {
    SCOPED_TRACE("version 5: CZ-CC cleared, months moved, periods from the dates");
    TImage im;
    im.b[4] = 5;
    im.Text(10, "7");
    im.Text(26, "3");
    im.Long(114, bought);
    im.Real(122, 80000);
    im.Real(128, 90000);
    im.Text(306, "123456");
    for (int m = 1; m <= 12; ++m) {
      im.Real(size_t(330 + 6 * (m - 1)), 100.0 * m);
      im.Real(size_t(402 + 6 * (m - 1)), 10.0 * m);
    }
    const TAssetCard c = Convert(im, kAssetCardLength);
    EXPECT_EQ(c.CardLayoutVersion, 10);
    EXPECT_EQ(c.MACZCC.view(), "      ");
    EXPECT_EQ(c.MAOS.view(), "3 ");
    EXPECT_EQ(c.MAREOD.view(), "00");
    EXPECT_DOUBLE_EQ(double(c.FirstAccountingPrice), 80000);
    EXPECT_DOUBLE_EQ(double(c.FirstTaxPrice), 90000);
    for (int m = 1; m <= 12; ++m) {
      EXPECT_DOUBLE_EQ(double(c.MAUOOPR[m - 1]), 100.0 * m) << m;
      EXPECT_DOUBLE_EQ(double(c.MADOOPR[m - 1]), 10.0 * m) << m;
    }
    for (int m = 13; m <= 24; ++m) EXPECT_TRUE(c.MAUOOPR[m - 1].IsZero() && c.MADOOPR[m - 1].IsZero()) << m;
    EXPECT_EQ(int32_t(c.MAOBDOBIOD), 201903);
    EXPECT_EQ(int32_t(c.MAOBDOBIDO), 999912);
  }
  {
    SCOPED_TRACE("version 5 with a disposal date: the last period is its month");
    TImage im;
    im.b[4] = 5;
    im.Text(10, "8");
    im.Long(114, bought);
    im.Long(165, common::DMYToDate(2, 6, 2024));
    EXPECT_EQ(int32_t(Convert(im, kAssetCardLength).MAOBDOBIDO), 202406);
  }
  {
    SCOPED_TRACE("version 0 without an accounting method at 162");
    TImage im;
    im.b[4] = 0;
    im.Text(10, "9");
    im.Long(114, bought);
    im.Real(118, 50000);
    im.Real(143, 52000);
    im.b[162] = 0;
    for (int m = 1; m <= 12; ++m) im.Real(size_t(330 + 6 * (m - 1)), 7.0 * m);
    const TAssetCard c = Convert(im, 600);
    EXPECT_EQ(c.MATYPUCTO, 2);
    EXPECT_EQ(int32_t(c.MADZARAZEN), bought);
    EXPECT_DOUBLE_EQ(double(c.MADPORICEN), 50000);
    EXPECT_DOUBLE_EQ(double(c.MACELKUCEN), 52000);
    EXPECT_DOUBLE_EQ(double(c.MACELKDCEN), 52000);
    for (int m = 1; m <= 12; ++m) {
      EXPECT_DOUBLE_EQ(double(c.MADOOPR[m - 1]), 7.0 * m) << m;
      EXPECT_DOUBLE_EQ(double(c.MAUOOPR[m - 1]), 7.0 * m) << m;
    }
    EXPECT_EQ(c.PDP.view(), "00");
    EXPECT_EQ(c.PDOKL.view(), "     0");
    EXPECT_EQ(c.MASTREDISK.view(), "    0");
    EXPECT_EQ(int32_t(c.MAOBDOBIOD), 201903);
    EXPECT_EQ(int32_t(c.MAOBDOBIDO), 999912);
  }
  {
    SCOPED_TRACE("version 1: accounting months from 258, method from 162");
    TImage im;
    im.b[4] = 1;
    im.Text(10, "10");
    im.b[162] = 1;
    for (int m = 1; m <= 12; ++m) {
      im.Real(size_t(258 + 6 * (m - 1)), 3.0 * m);
      im.Real(size_t(330 + 6 * (m - 1)), 5.0 * m);
    }
    im.b[590] = 1;
    const TAssetCard c = Convert(im, kAssetCardLength);
    EXPECT_EQ(c.MATYPUCTO, 1);
    EXPECT_DOUBLE_EQ(double(c.MAUOOPR[11]), 36);
    EXPECT_DOUBLE_EQ(double(c.MADOOPR[11]), 60);
    EXPECT_EQ(c.R, 1);
  }
}

TEST_F(AssetCardTest, DeletedSlotsAndUnknownLayouts) {
  TImage deleted;
  deleted.Long(0, 77);
  deleted.b[4] = 10;
  TAssetCard out{};
  uint16_t length = kAssetCardLength;
  EXPECT_FALSE(ConvertAssetCard(deleted.b, reinterpret_cast<uint8_t*>(&out), length));

  // A version above 10 has no layout: it stays as stored (never an empty
  // card) and is counted as not converted.
  TImage later;
  later.b[4] = 11;
  later.Text(10, "5");
  later.Text(28, "Lis");
  later.b[1000] = 0x5A;
  UnconvertedAssetCards() = 0;
  EXPECT_TRUE(ConvertAssetCard(later.b, reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(std::memcmp(&out, later.b, kAssetCardLength), 0);
  EXPECT_EQ(UnconvertedAssetCards(), 1u);
}

TEST_F(AssetCardTest, EmptyAccountsComeFromThePostingRulesFilledOnesAreZeroPadded) {
  std::vector<std::string> asked;
  AssetDefaultAccountHook.Set([&asked](std::string_view skp, uint8_t kind, bool flag, char letter) {
    asked.push_back(std::string(skp) + "/" + std::to_string(kind) + "/" + (flag ? "1" : "0") + letter);
    return std::string(letter == 'P' ? "022000" : "082000");
  });
  TAssetCard c{};
  c.MAINVCIS = "44";
  c.MASKP = "1-02 3";
  c.MATYPMAJET = 2;
  c.MAUCETKST = "22";
  NormalizeAssetCard(c);
  EXPECT_EQ(c.MAINVCIS.view(), "      44");
  EXPECT_EQ(c.MASKP.view(), "  1023");
  EXPECT_EQ(c.MAUCETST.view(), "022000");
  EXPECT_EQ(c.MAUCETOP.view(), "082000");
  EXPECT_EQ(c.MAUCETKST.view(), "000022");
  EXPECT_EQ(c.MAUCETKOP.view(), "082000");
  EXPECT_EQ(asked, (std::vector<std::string>{"  1023/2/1P", "  1023/2/1O", "  1023/2/0O"}));
  EXPECT_EQ(c.MANAZEV.size(), 35u);
  EXPECT_EQ(c.MAUMISTENI.view(), "     0");
  EXPECT_EQ(c.MAREOD.view(), "00");
}

TEST_F(AssetCardTest, PeriodNumbers) {
  struct {
    const char* period;
    int32_t number;
  } const cases[] = {{"05-24", 202405}, {"05-75", 197505}, {"00-24", 192400},
                     {"12-49", 204912}, {"00-00", 190000}, {"01-50", 195001}};
  for (const auto& c : cases) {
    EXPECT_EQ(AssetPeriodNumber(c.period), c.number) << c.period;
    if (c.number % 100 != 0) {
      EXPECT_EQ(YearMonthToPeriod(c.number), c.period);
    }
  }
  EXPECT_EQ(DateToYearMonth(common::DMYToDate(31, 12, 2025)), 202512);
  EXPECT_EQ(DateToYearMonth(0), 0);
}

TEST_F(AssetCardTest, MonthlySumsAndThePeriodsOfACard) {
  TAssetCard c{};
  for (int m = 1; m <= 12; ++m) {
    c.MADOOPR[m - 1] = double(m);
    c.MAUOOPR[m - 1] = 100.0 * m;
  }
  struct {
    int month;
    char letter;
    double sum;
  } const sums[] = {{0, 'D', 0},   {1, 'D', 1},   {3, 'd', 6},     {12, 'D', 78},
                    {14, 'D', 78}, {2, 'U', 300}, {14, 'u', 7800}, {5, 'X', 0}};
  for (const auto& s : sums)
    EXPECT_DOUBLE_EQ(AssetMonthlySum(c, s.month, false, s.letter), s.sum) << s.month << s.letter;
  // A successor that took the assets over in March of the current year: the
  // sum starts with April; one of an earlier year counts from January.
  shell::Naming().UcetniObdobi = "06-24";
  EXPECT_DOUBLE_EQ(AssetMonthlySum(c, 6, true, 'D', common::DMYToDate(10, 3, 2024)), 4 + 5 + 6);
  EXPECT_DOUBLE_EQ(AssetMonthlySum(c, 6, true, 'D', common::DMYToDate(10, 3, 2023)), 21);
  EXPECT_DOUBLE_EQ(AssetMonthlySum(c, 6, true, 'D', common::DMYToDate(10, 9, 2024)), 21);

  c.MAOBDOBIOD = 202401;
  c.MAOBDOBIDO = 202406;
  EXPECT_TRUE(CardInCurrentPeriod(c));
  EXPECT_FALSE(CardOpenInCurrentPeriod(c));
  shell::Naming().UcetniObdobi = "05-24";
  EXPECT_TRUE(CardInCurrentPeriod(c) && CardOpenInCurrentPeriod(c));
  shell::Naming().UcetniObdobi = "07-24";
  EXPECT_FALSE(CardInCurrentPeriod(c));
  shell::Naming().UcetniObdobi = "14-24";
  EXPECT_EQ(CurrentPeriodMonth(), 12);
  shell::Naming().UcetniObdobi = "00-24";
  EXPECT_EQ(CurrentPeriodMonth(), 1);
}

TEST_F(AssetCardTest, AmountTexts) {
  EXPECT_EQ(FormatAmountComma(1234.5, 12, '-'), "---- 1234,50");
  EXPECT_EQ(FormatAmountComma(1234.5, 10, '='), "== 1234,50");
  EXPECT_EQ(FormatAmountComma(-7, 8, ' '), "   -7,00");
  EXPECT_EQ(RetiredMark(true), '!');
  EXPECT_EQ(RetiredMark(false), ' ');
  EXPECT_EQ(AmountPicture(8), "#,###.##");
  EXPECT_EQ(AmountPicture(2), "#.##");
}

}  // namespace
}  // namespace orb::assets::test

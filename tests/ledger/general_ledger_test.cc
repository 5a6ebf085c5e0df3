// The general-ledger record and file: the stored bytes of a record, the
// normalisation of its parts and CO, the keys of the 17 levels (and the
// linking file's sort key giving the same bytes), the column maps, the
// balances split by the account's side, and the look-ups on an open ledger.
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"

#include <cmath>

#include "common/number_text.h"
#include "link_fixture.h"

namespace orb::ledger::test {
namespace {

std::string Hex(const void* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) {
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

TLedgerRecord Blank() {
  TLedgerRecord r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  return r;
}

// One record with every dimension filled in its stored form.
TLedgerRecord Filled(uint8_t level) {
  TLedgerRecord r = Blank();
  r.PS_UCET = "501100";
  r.XZAVSTRED = "12345";
  r.XVYKON = " 678";
  r.XSTROJ = "   9";
  r.XZAKAZ = "  42";
  r.XPOZEM = "    7";
  r.XOJ2 = "     3";
  r.TYPMATSOUB = level;
  return r;
}

using GeneralLedgerTest = TLinkTest;

TEST_F(GeneralLedgerTest, ARecordIsStoredInItsLayout) {
  TLedgerRecord r = Blank();
  r.PS_UCET = "501100";
  r.PS_MADATI = 1.0;
  r.PS_DAL = 2.0;
  r.MO_MADATI = 4.0;
  r.MO_DAL = 8.0;
  r.PSR_MADATI = 0.5;
  r.PSR_DAL = -1.0;
  r.XZAVSTRED = "12345";
  r.XVYKON = "678";
  r.XSTROJ = "9";
  r.XZAKAZ = "42";
  r.XPOZEM = "7";
  r.XOJ2 = "3";
  r.TYPMATSOUB = 17;
  r.PS_MNOZS = 3.0;
  r.MO_KUSY = 100.0;
  r.TECHNOL = "ABC";
  NormalizeLedgerKey(r);
  // Reals: exponent byte biased by 129, mantissa below, sign in the top bit
  // of the last byte (1 = 81.., 5 = 83..20, 10 = 84..20, 100 = 87..48).
  const std::string expected =
      "00000000"        // 0: live
      "06353031313030"  // 4: "501100"
      "810000000000"
      "820000000000"  // 11, 17: PS 1, 2
      "830000000000"
      "840000000000"  // 23, 29: MO 4, 8
      "830000000020"
      "840000000020"  // 35, 41: CO 5, 10
      "800000000000"
      "810000000080"  // 47, 53: PSR 0.5, -1
      "00"            // 59
      "053132333435"
      "0420363738"
      "0420202039"
      "0420203432"  // 60, 66, 71, 76
      "052020202037"
      "06202020202033"  // 81, 87
      "11"              // 94: level 17
      "820000000040"
      "000000000000"
      "000000000000"
      "870000000048"                       // 95 .. 113
      "03414243000000000000000000000000";  // 119: "ABC"
  EXPECT_EQ(Hex(&r, sizeof r), expected);
}

TEST_F(GeneralLedgerTest, NormalisingResetsThePartsOutsideTheLevelAndComputesCo) {
  TLedgerRecord r = Filled(2);
  r.XZAVSTRED = "12";
  r.XVYKON = "12";
  r.XOJ2 = "";
  r.PS_MADATI = 1.004;
  r.MO_MADATI = 2.003;
  r.PS_DAL = 10.0;
  r.MO_DAL = 0.5;
  r.PSR_DAL = 7.126;
  r.MO_MNOZS = 1.2345;
  NormalizeLedgerKey(r);
  EXPECT_EQ(r.XZAVSTRED.str(), "   12");
  EXPECT_EQ(r.XVYKON.str(), "   0");
  EXPECT_EQ(r.XSTROJ.str(), "   0");
  EXPECT_EQ(r.XZAKAZ.str(), "   0");
  EXPECT_EQ(r.XPOZEM.str(), "    0");
  EXPECT_EQ(r.XOJ2.str(), "     0");
  EXPECT_DOUBLE_EQ(r.PS_MADATI.ToDouble(), TReal48(1.0).ToDouble());
  EXPECT_DOUBLE_EQ(r.CO_MADATI.ToDouble(), TReal48(3.0).ToDouble());
  EXPECT_DOUBLE_EQ(r.CO_DAL.ToDouble(), TReal48(10.5).ToDouble());
  EXPECT_DOUBLE_EQ(r.PSR_DAL.ToDouble(), TReal48(7.13).ToDouble());
  EXPECT_DOUBLE_EQ(r.MO_MNOZS.ToDouble(), TReal48(1.2345).ToDouble()) << "quantities are not rounded";

  // Plant and group levels keep the whole cost centre.
  for (uint8_t level : {14, 16}) {
    TLedgerRecord p = Filled(level);
    NormalizeLedgerKey(p);
    EXPECT_EQ(p.XZAVSTRED.str(), "12345") << int(level);
    EXPECT_EQ(p.XVYKON.str(), "   0") << int(level);
  }
}

// A kept part comes out as the number aligned right in its width, "0" for
// a blank or zero one, whether it stood so already (kept as it is) or not;
// a part the level drops is the zero text whatever it held. The table holds
// parts in and out of the aligned form: short and full texts, leading zeros,
// inner blanks, signs, letters and zero bytes.
TEST_F(GeneralLedgerTest, EveryPartComesOutAlignedAsTheNumberRuleGivesIt) {
  const std::string texts[] = {"",
                               "0",
                               "    0",
                               "00000",
                               "  000",
                               "12345",
                               "   12",
                               "  012",
                               "012",
                               "1 2",
                               "  1 2",
                               "-12",
                               "   -1",
                               "ab",
                               "  a12",
                               "    ",
                               "1",
                               "    1",
                               "10000",
                               " 1000",
                               "0   0",
                               "00012",
                               "  -0",
                               "9    ",
                               "12 ",
                               "   0 ",
                               std::string("\0\0\0"
                                           "12",
                                           5),
                               std::string("  \0"
                                           "12",
                                           5)};
  auto rule = [](std::string_view text, bool kept, int width) {
    const std::string_view t = kept ? text : std::string_view();
    return common::RightAlignNumber(common::IsBlankOrZero(t) ? std::string_view("0") : t, width);
  };
  int asTheyStand = 0;
  for (const std::string& text : texts) {
    for (const uint8_t level : {1, 2, 17}) {
      TLedgerRecord r = Filled(level);
      r.XZAVSTRED = text;
      r.XPOZEM = text;
      r.XOJ2 = text;
      NormalizeLedgerKey(r);
      SCOPED_TRACE("'" + text + "' level " + std::to_string(level));
      const bool stred = level != 1, rest = level == 17;
      EXPECT_EQ(r.XZAVSTRED.str(), rule(text, stred, 5));
      EXPECT_EQ(r.XZAVSTRED.len, 5);
      EXPECT_EQ(r.XPOZEM.str(), rule(text, rest, 5));
      EXPECT_EQ(r.XOJ2.str(), rule(text, rest, 6));
      asTheyStand += stred && r.XZAVSTRED.str() == text ? 1 : 0;
    }
  }
  EXPECT_GT(asTheyStand, 6);
}

// The key of each level from one record, in the ledger and in the linking
// file: the posting finds the ledger record of a linking record's group by
// this very text.
TEST_F(GeneralLedgerTest, EachLevelHasItsOwnKeyAndTheLinkingFileSortsByTheSameText) {
  const char* keys[kLedgerLevels + 1] = {
      nullptr,
      "501100\x01",
      "12345501100\x02",
      "12345 678501100\x03",
      " 678501100\x04",
      "  42501100\x05",
      "   9501100\x06",
      "    7501100\x07",
      "12345   9501100\x08",
      "12345 678   9501100\x09",
      "12345  42501100\x0a",
      "12345 678  42501100\x0b",
      "12345    7501100\x0c",
      "12345    7 678501100\x0d",
      "12501100\x0e",
      "     3501100\x0f",
      "3501100\x10",
      "12345 678  42   9    7     3501100\x11",
  };
  const int lengths[] = {0, 7, 12, 16, 11, 11, 11, 12, 16, 20, 16, 20, 17, 21, 9, 13, 8, 35};
  TLinkRecord link = Posting("501100", "311000", 10.0);
  Set(link.STREDISKO, "12345");
  Set(link.VYKON, " 678");
  Set(link.STROJ, "   9");
  Set(link.ZAKAZKA, "  42");
  Set(link.POZEMEK, "    7");
  Set(link.OJ2, "     3");
  recfile::TKeyDescriptors descriptors{};
  SetLedgerKeyLengths(descriptors);
  for (int k = 1; k <= kLedgerLevels; ++k) {
    const TLedgerRecord r = Filled(uint8_t(k));
    const std::string key = BuildLedgerKey(r, k);
    EXPECT_EQ(key, keys[k]) << k;
    EXPECT_EQ(int(key.size()), lengths[k]) << k;
    EXPECT_EQ(key.back(), char(k)) << k;
    EXPECT_EQ(descriptors[size_t(k)].length, lengths[k]) << k;
    EXPECT_EQ(descriptors[size_t(k)].duplicates, 0) << k;
    for (int j = 0; j <= kLedgerLevels + 1; ++j)
      if (j != k) {
        EXPECT_EQ(BuildLedgerKey(r, j), "") << k << " in index " << j;
      }
    EXPECT_EQ(LinkSortKey(link, uint8_t(k)), keys[k]) << k;
  }
  EXPECT_EQ(BuildLedgerKey(Filled(18), 18), "");
}

TEST_F(GeneralLedgerTest, PlantOj2AndGroupLevelsWithoutTheirPartHaveNoKey) {
  struct {
    uint8_t level;
    const char* stred;
    const char* oj2;
  } cases[] = {{14, "00345", "     3"}, {14, "  345", "     3"}, {15, "12345", "     0"},
               {15, "12345", "      "}, {16, "12045", "     3"}, {16, "12 45", "     3"}};
  for (auto& c : cases) {
    TLedgerRecord r = Filled(c.level);
    r.XZAVSTRED = c.stred;
    r.XOJ2 = c.oj2;
    EXPECT_EQ(BuildLedgerKey(r, c.level), "") << int(c.level) << " " << c.stred << "/" << c.oj2;
  }
}

TEST_F(GeneralLedgerTest, ColumnsAndLevelsMapBothWays) {
  EXPECT_EQ(ColumnToMonthType(0), 1);
  EXPECT_EQ(ColumnToMonthType(17), 1);
  EXPECT_EQ(MonthTypeToColumn(1), 0);
  EXPECT_EQ(MonthTypeToColumn(18), 0);
  EXPECT_EQ(MonthTypeToColumn(14), 1);
  EXPECT_EQ(MonthTypeToColumn(17), 16);
  for (int k = 2; k <= 17; ++k) EXPECT_EQ(ColumnToMonthType(MonthTypeToColumn(k)), k);
  for (int c = 1; c <= 16; ++c) EXPECT_EQ(MonthTypeToColumn(ColumnToMonthType(c)), c);
}

// The fixture's chart: 5..... costs (assets by the cost rule), 6..... revenues
// (liabilities by the revenue rule), 311000 neither.
TEST_F(GeneralLedgerTest, TheBalanceLiesOnTheSideOfTheAccountsKind) {
  struct {
    const char* account;
    double md, dal, balanceMd, balanceDal;
  } cases[] = {
      {"501100", 100, 250, -150, 0},                                 // asset keeps MD, even negative
      {"311000", 100, 250, 0, 150},                                  // no kind: the difference on the larger side
      {"311000", 250, 100, 150, 0},  {"602000", 300, 100, 0, -200},  // liability keeps DAL - MD, even negative
      {"602000", 100, 300, 0, 200},  {"311000", 50, 50, 0, 0},       // a zero difference ends on DAL
  };
  for (auto& c : cases) {
    double md = -1, dal = -1;
    SplitBalanceBySide(c.account, c.md, c.dal, md, dal);
    EXPECT_EQ(md, c.balanceMd) << c.account << " " << c.md << "/" << c.dal;
    EXPECT_EQ(dal, c.balanceDal) << c.account << " " << c.md << "/" << c.dal;
    if (c.balanceDal == 0) {
      EXPECT_FALSE(std::signbit(dal)) << c.account << ": no negative zero";
    }
  }
  TLedgerRecord r = Blank();
  r.PS_UCET = "311000";
  r.PSR_MADATI = 10.0;
  r.PS_MADATI = 20.0;
  r.MO_MADATI = 0.333;
  r.PSR_DAL = 5.0;
  r.MO_DAL = 40.0;
  double md = 0, dal = 0;
  ComputeAccountBalance(r, md, dal);
  EXPECT_DOUBLE_EQ(md, 0);
  EXPECT_DOUBLE_EQ(dal, 14.67);
}

TEST_F(GeneralLedgerTest, TheLookUpsReadTheLevelOneRecordOfTheOpenLedger) {
  SetCurrentMonthType(3);
  ASSERT_TRUE(OpenGeneralLedger());
  TGeneralLedgerUnit& u = GeneralLedger();
  EXPECT_EQ(u.File->Name, dir.path() + "\\DATA0324\\KNIH0324");
  EXPECT_EQ(u.File->Description, "Hlavní kniha"_kam);
  EXPECT_EQ(u.Record.TYPMATSOUB, 3);
  EXPECT_EQ(u.Record.XVYKON.str(), "   0");
  for (uint8_t level : {1, 2}) {
    TLedgerRecord r = Filled(level);
    r.PSR_MADATI = 100.0;
    r.PS_MADATI = 20.004;
    r.PS_DAL = 7.0;
    r.MO_MADATI = 3.0;
    NormalizeLedgerKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(u.File, LedgerBytes(r)));
  }
  double md = 0, dal = 0;
  GetLedgerOpeningBalance("501100", md, dal);
  EXPECT_DOUBLE_EQ(md, 120.0);
  EXPECT_DOUBLE_EQ(dal, 7.0);
  EXPECT_EQ(CurrentMonthType(), 1);
  EXPECT_TRUE(HasLedgerOpeningState(u.Record));

  SetCurrentMonthType(5);
  GetLedgerOpeningBalance("999999", md, dal);
  EXPECT_EQ(md, 0);
  EXPECT_EQ(dal, 0);
  EXPECT_EQ(CurrentMonthType(), 1) << "also when the account is not found";
  EXPECT_TRUE(recfile::EngineStatus().ok);

  TLedgerRecord small = Blank();
  small.PSR_DAL = 0.009;
  small.PS_MADATI = -0.009;
  small.MO_MADATI = 50.0;
  EXPECT_FALSE(HasLedgerOpeningState(small));
  CloseGeneralLedger();
  EXPECT_EQ(u.File, nullptr);
}

TEST_F(GeneralLedgerTest, AnOlderRecordIsConvertedAndADeletedOneDropped) {
  TLedgerRecord old = Filled(4);
  old.XZAVSTRED = "77";
  old.PS_MADATI = 2.0;
  old.MO_MADATI = 1.0;
  old.TECHNOL = "X";
  TLedgerRecord converted;
  uint16_t length = 100;  // everything from the quantities on is missing
  std::memset(static_cast<void*>(&converted), 0xAA, sizeof converted);
  ASSERT_TRUE(ConvertLedgerRecord(LedgerBytes(old), LedgerBytes(converted), length));
  EXPECT_EQ(length, kLedgerRecordLength);
  EXPECT_EQ(converted.XZAVSTRED.str(), "    0");
  EXPECT_EQ(converted.XVYKON.str(), " 678");
  EXPECT_DOUBLE_EQ(converted.CO_MADATI.ToDouble(), 3.0);
  EXPECT_EQ(converted.TECHNOL.str(), "");
  EXPECT_TRUE(converted.MO_KUSY.IsZero());

  old.Link[0] = 5;
  length = kLedgerRecordLength;
  EXPECT_FALSE(ConvertLedgerRecord(LedgerBytes(old), LedgerBytes(converted), length));
}

}  // namespace
}  // namespace orb::ledger::test

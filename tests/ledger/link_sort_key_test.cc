// The key of a linking file's index under every month type, as a table of
// expected keys written from the key table; the pieces that keep a record
// out of an order; the cut to 55 characters; and the order of equal keys.
#include <cctype>
#include <random>

#include "link_fixture.h"

namespace orb::ledger::test {
namespace {

using LinkSortKeyTest = TLinkTest;

// The encoders, written here from their definition: big-endian bytes, the
// sign bit of a long inverted.
std::string L(int32_t v) {
  const uint32_t u = uint32_t(v) ^ 0x80000000u;
  return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}
std::string W(uint16_t v) { return {char(v >> 8), char(v)}; }
std::string B(int v) { return std::string(1, char(v)); }

TLinkRecord Sample(std::string_view account = "602000") {
  TLinkRecord r = Posting(account, "311000", 100.0);
  Set(r.STREDISKO, "12345");
  Set(r.VYKON, "  11");
  Set(r.ZAKAZKA, "  22");
  Set(r.STROJ, "  33");
  Set(r.POZEMEK, "   44");
  Set(r.OJ2, "    55");
  Set(r.SKLAD, "    9");
  Set(r.DOKLAD, "   100");
  Set(r.FAKTURA, "      5000");
  Set(r.TECHNOL, "000000000012345");
  r.POHYB = 5;
  r.RecordNo = 7;
  return r;
}

TEST_F(LinkSortKeyTest, EveryMonthTypeBuildsItsKeyFromTheRecord) {
  const std::string a = "602000", s = "311000", d = "   100", f = "      5000", item = "000000000012345";
  const std::string date = L(45000), stred = "12345", vykon = "  11", zak = "  22", stroj = "  33", poz = "   44",
                    oj2 = "    55";
  struct {
    int type;
    std::string account;
    std::string key;
  } cases[] = {
      {1, a, a + B(1)},
      {2, a, stred + a + B(2)},
      {3, a, stred + vykon + a + B(3)},
      {4, a, vykon + a + B(4)},
      {5, a, zak + a + B(5)},
      {6, a, stroj + a + B(6)},
      {7, a, poz + a + B(7)},
      {8, a, stred + stroj + a + B(8)},
      {9, a, stred + vykon + stroj + a + B(9)},
      {10, a, stred + zak + a + B(10)},
      {11, a, stred + vykon + zak + a + B(11)},
      {12, a, stred + poz + a + B(12)},
      {13, a, stred + poz + vykon + a + B(13)},
      {14, a, "12" + a + B(14)},
      {15, a, oj2 + a + B(15)},
      {16, a, "3" + a + B(16)},
      {17, "501000", stred + vykon + zak + stroj + poz + oj2 + "501000" + B(17)},
      {17, a, ""},  // not in account set 22
      {20, "311000", "311000" + std::string("0000005000") + "000100" + "N" + B(1) + L(7) + B(20)},
      {20, a, ""},  // not a saldokonto account
      {21, a, date + d + f + a + s + "N" + B(1) + B(21)},
      // 54 characters before T; S and the type byte are cut off.
      {22, a, a + d + f + date + s + stred + vykon + stroj + poz + zak + "N"},
      {23, a, item + W(12403) + d + f + a + B(1) + B(23)},
      {23, "999998", item + W(12403) + d + f + "999998" + B(1) + B(23)},
      {23, "501000", ""},  // not a sales-analysis account
      // 56 characters: the last one of ZAKAZKA, T, S and the type byte are cut.
      {24, a, a + W(2024) + d + f + date + s + stred + vykon + stroj + poz + "  2"},
      {30, a, "    9" + std::string(" 5") + d + f + date + item + B(30)},
      {31, a, " 5" + d + f + date + item + B(31)},
      {32, a, a + s + B(32)},
      {33, a, a + item + B(33)},
      {34, a, item + a + B(34)},
      {0, a, ""},
      {18, a, ""},
      {19, a, ""},
      {25, a, ""},
      {35, a, ""},
      {255, a, ""},
      // The result test: a balance-sheet account has no analytic level ...
      {2, "311000", ""},
      {16, "311000", ""},
      // ... a natural account has.
      {2, "799999", stred + "799999" + B(2)},
  };
  for (const auto& c : cases) {
    const TLinkRecord r = Sample(c.account);
    const std::string key = LinkSortKey(r, uint8_t(c.type));
    EXPECT_EQ(key, c.key) << "type " << c.type << " account " << c.account;
    EXPECT_LE(key.size(), 55u);
    // The key procedure of the file gives the same under the current type.
    SetCurrentMonthType(uint8_t(c.type));
    std::string built;
    BuildLinkSortKey(built, reinterpret_cast<const uint8_t*>(&r), 1);
    EXPECT_EQ(built, c.key) << "type " << c.type;
  }
}

TEST_F(LinkSortKeyTest, ARecordWithoutThePieceOfAnOrderHasNoKey) {
  struct {
    int type;
    char* (*field)(TLinkRecord&);
    const char* value;
  } cases[] = {
      {5, [](TLinkRecord& r) { return r.ZAKAZKA; }, "   0"},
      {10, [](TLinkRecord& r) { return r.ZAKAZKA; }, "    "},
      {6, [](TLinkRecord& r) { return r.STROJ; }, "   0"},
      {8, [](TLinkRecord& r) { return r.STROJ; }, "0000"},
      {7, [](TLinkRecord& r) { return r.POZEMEK; }, "    0"},
      {12, [](TLinkRecord& r) { return r.POZEMEK; }, "    0"},
      {14, [](TLinkRecord& r) { return r.STREDISKO; }, "  101"},  // characters 1-2 blank
      {16, [](TLinkRecord& r) { return r.STREDISKO; }, "00012"},  // character 3 zero
      {15, [](TLinkRecord& r) { return r.OJ2; }, "     0"},
      {23, [](TLinkRecord& r) { return r.TECHNOL; }, "000000000000000"},
      {23, [](TLinkRecord& r) { return r.DOKLAD; }, "  9205"},
  };
  for (const auto& c : cases) {
    TLinkRecord r = Sample();
    char* field = c.field(r);
    std::memcpy(field, c.value, std::strlen(c.value));
    EXPECT_EQ(LinkSortKey(r, uint8_t(c.type)), "") << c.type << " '" << c.value << "'";
  }
  // A revenue account with an order is indexed under type 5.
  EXPECT_NE(LinkSortKey(Sample(), 5), "");
}

// A pass over many records remembers each account's test of its month
// type: the keys are those of the tests made every time, for accounts in
// and out of each order, accounts that are no six digits, and an account
// met again after others.
TEST_F(LinkSortKeyTest, RememberedAccountTestsGiveTheKeysOfTestsMadeEachTime) {
  const char* accounts[] = {"602000", "311000", "501100", "999998", "60200 ", "6O2000", "504000", "602000", "311000"};
  for (const int type : {1, 2, 3, 17, 20, 23}) {
    TLinkKeyAccounts remembered;
    int keyed = 0;
    for (const char* account : accounts) {
      const TLinkRecord r = Sample(account);
      const std::string key = LinkSortKey(r, uint8_t(type));
      keyed += !key.empty();
      EXPECT_EQ(LinkSortKey(r, uint8_t(type), remembered), key) << type << " '" << account << "'";
    }
    if (type <= 3) {
      EXPECT_GT(keyed, 0) << type;
    }
    if (type >= 2 && type <= 3) {
      EXPECT_LT(keyed, int(std::size(accounts))) << type;
    }
  }
}

// What the account alone says of the keys of levels 1 to 17: an account the
// level's test refuses gives no record a key there, and at level 1 every
// record of one account has the same key, whatever its other fields.
TEST_F(LinkSortKeyTest, TheAccountAloneKeepsARecordOutOfALevelOrGivesItsKeyAtLevelOne) {
  const char* accounts[] = {"602000", "311000", "501100", "999998", "60200 ", "504000", "701000", "121000"};
  int refused = 0, taken = 0;
  for (int type = 1; type <= 17; ++type) {
    for (const char* account : accounts) {
      TLinkRecord full = Sample(account), blank = Posting(account, "311000", 5.0);
      Set(blank.STREDISKO, "    0");
      const bool takes = LinkKeyTakesAccount(FieldView(full.SUAU_R), uint8_t(type));
      (takes ? taken : refused) += 1;
      if (!takes) {
        EXPECT_EQ(LinkSortKey(full, uint8_t(type)), "") << type << " '" << account << "'";
        EXPECT_EQ(LinkSortKey(blank, uint8_t(type)), "") << type << " '" << account << "'";
      }
      if (LinkKeyIsTheAccounts(uint8_t(type))) {
        EXPECT_TRUE(takes);
        EXPECT_EQ(LinkSortKey(full, uint8_t(type)), LinkSortKey(blank, uint8_t(type))) << account;
        EXPECT_FALSE(LinkSortKey(full, uint8_t(type)).empty());
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(taken, 17);
}

// The key of the accounts' order, written from the account's bytes at once,
// is the general key builder's: the account as order 32 takes it first,
// then the type byte; for accounts of any bytes, into a string or a buffer,
// with the account tests remembered or not.
TEST_F(LinkSortKeyTest, TheAccountsKeyIsTheAccountAsTheGeneralBuilderTakesIt) {
  const std::string accounts[] = {"602000",
                                  "      ",
                                  "60200 ",
                                  std::string(6, '\0'),
                                  std::string("3\0"
                                              "1\xff"
                                              "0 ",
                                              6),
                                  "\x80\x81\xfe\xff"
                                  "12",
                                  "999998",
                                  "ABCDEF"};
  for (const std::string& account : accounts) {
    const TLinkRecord r = Sample(account);
    const std::string general = LinkSortKey(r, 32);
    ASSERT_GE(general.size(), 6u);
    const std::string expected = general.substr(0, 6) + B(1);
    TLinkKeyAccounts remembered;
    EXPECT_EQ(LinkSortKey(r, 1), expected);
    EXPECT_EQ(LinkSortKey(r, 1, remembered), expected);
    char out[kLinkKeyLength];
    EXPECT_EQ(std::string(out, LinkSortKeyTo(out, r, 1)), expected);
    const uint64_t word = AccountKeyWord(r, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&word), kAccountKeyLength), expected);
    EXPECT_EQ(word >> (8 * kAccountKeyLength), 0u);
  }
}

TEST_F(LinkSortKeyTest, TheStockItemIsShortenedToTheConfiguredLength) {
  shell::InstallationRecord().LenMaskSklPol = 6;
  TLinkRecord r = Sample();
  Set(r.TECHNOL, "123456789012345");
  EXPECT_EQ(LinkSortKey(r, 23).substr(0, 8), "123456" + W(12403));
  EXPECT_EQ(LinkSortKey(r, 31).substr(2 + 6 + 10 + 4), "123456" + B(31));
  EXPECT_EQ(LinkSortKey(r, 33), "602000123456789012345" + B(33));  // the full field
  Set(r.TECHNOL, "000000999999999");
  EXPECT_EQ(LinkSortKey(r, 23), "");  // shortened, nothing but zeros
}

TEST_F(LinkSortKeyTest, OfTwoEqualKeysTheCreditSideComesFirst) {
  TLinkRecord debit = Sample(), credit = Sample();
  credit.MD = 0.0;
  credit.DAL = 100.0;
  for (int type : {20, 21, 23}) {
    TLinkRecord d = debit, c = credit;
    if (type == 20) {
      Set(d.SUAU_R, "311000");
      Set(c.SUAU_R, "311000");
    }
    const std::string kd = LinkSortKey(d, uint8_t(type)), kc = LinkSortKey(c, uint8_t(type));
    ASSERT_FALSE(kd.empty()) << type;
    EXPECT_LT(kc, kd) << type;
    EXPECT_EQ(kc.size(), kd.size()) << type;
  }
}

// The keys of the journal's and the cards' orders, written at their fixed
// places, are those the general builder joins piece by piece: over records
// of random bytes (a fixed seed), with source letters small, capital and
// beyond ASCII, debits of zero and not, and dates on both sides of zero.
TEST_F(LinkSortKeyTest, TheFixedLayoutsGiveTheKeysOfThePieces) {
  std::mt19937 random(198);
  const unsigned char letters[] = {'N', 'a', 'z', 'f', '`', '{', 'A', ' ', '0', 0, 0x7F, 0x80, 0xE1, 0xFF};
  for (int i = 0; i < 3000; ++i) {
    TLinkRecord r;
    auto* bytes = reinterpret_cast<uint8_t*>(&r);
    for (size_t b = 0; b < sizeof r; ++b) bytes[b] = uint8_t(random());
    r.TYP[0] = char(letters[random() % std::size(letters)]);
    if (random() % 2 == 0) r.MD.b[0] = 0;
    if (random() % 2 == 0) r.DATUM = int32_t(random() % 200000) - 100000;
    // The source letter in capitals, as toupper gives it.
    EXPECT_EQ(LinkSortKey(r, 21)[32], char(std::toupper(static_cast<unsigned char>(r.TYP[0])))) << i;
    for (const uint8_t type : {1, 21, 22, 24}) {
      const std::string key = LinkSortKey(r, type);
      ASSERT_EQ(key, LinkSortKeyByPieces(r, type)) << "type " << int(type) << " record " << i;
      char out[kLinkKeyLength];
      ASSERT_EQ(std::string(out, LinkSortKeyTo(out, r, type)), key) << "type " << int(type);
    }
  }
}

TEST_F(LinkSortKeyTest, NegativeDatesSortBeforePositiveOnes) {
  TLinkRecord early = Sample(), late = Sample();
  early.DATUM = -5;
  late.DATUM = 3;
  EXPECT_LT(LinkSortKey(early, 21), LinkSortKey(late, 21));
}

}  // namespace
}  // namespace orb::ledger::test

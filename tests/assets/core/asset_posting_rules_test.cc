// The movement kinds' look-ups and the asset posting rules: the order in
// which matching rules come, the default account of a card, the checks of a
// rule and MA_CUCTO.DBF as python3-dbfread reads it and as it reads back.
#include <cstring>
#include <vector>

#include "base/source_tree.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets_core_fixture.h"
#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "common/number_text.h"
#include "exchange/core/dbf_file.h"
#include "recfile/record_ops.h"
#include "records/shell/paths.h"

namespace orb::assets::test {
namespace {

// Exercises the posting rules and movement kinds through their real record files: a test opens the
// file, adds records and asks the look-ups what they find. Rules are built and normalized here, so
// their texts have the stored width before they are added, compared or exported. Accounts often
// serve as labels that tell which rule was found. The exchange test goes the other way round, from
// rules in memory to a DBF file, through an outside reader and back into records.
TAssetPostingRule Rule(std::string_view kind, uint8_t from, uint8_t to, std::string_view skpFrom,
                       std::string_view skpTo, uint8_t order, std::string_view debit, std::string_view credit) {
  TAssetPostingRule r{};
  NewAssetPostingRule(r);
  r.CISMDRPO = kind;
  r.TYPMAOD = from;
  r.TYPMADO = to;
  r.CISSKPOD = skpFrom;
  r.CISSKPDO = skpTo;
  r.PORADI = order;
  r.SUAUMD = debit;
  r.SUAUDAL = credit;
  NormalizeAssetPostingRule(r);
  return r;
}

class AssetPostingRulesTest : public AssetTablesTest {
 protected:
  // The rule file must be open. A refused record fails the test but leaves only this helper.
  static void Add(const TAssetPostingRule& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&r)));
  }
  // The debit accounts of the matching rules in the order they come.
  static std::vector<std::string> Matching(std::string_view kind, uint8_t type, std::string_view skp) {
    std::vector<std::string> seen;
    ForEachMatchingPostingRule(kind, type, skp, [&](const TAssetPostingRule& r) { seen.push_back(r.SUAUMD.str()); });
    return seen;
  }
};

// The rules are added out of order, so the expected order can come only from the key: kind, then
// the asset type range, the SKP range and the order number.
TEST_F(AssetPostingRulesTest, MatchingRulesComeInKeyOrder) {
  OpenAssetPostingRules();
  ASSERT_TRUE(AssetPostingRulesOpen());
  EXPECT_EQ(AssetPostingRuleFile()->Name, AssetPostingFileName());
  Add(Rule("01", 0, 1, "000000", "999999", 2, "000002", "1"));
  Add(Rule("01", 0, 1, "000000", "999999", 1, "000001", "1"));
  Add(Rule("01", 0, 0, "000000", "999999", 1, "000000", "1"));
  Add(Rule("01", 0, 3, "500000", "599999", 1, "000005", "1"));
  Add(Rule("02", 0, 3, "000000", "999999", 1, "000020", "1"));
  Add(Rule("03", 0, 3, "310000", "310000", 1, "000030", "1"));
  // Key 1 refuses a second rule of the same kind, ranges and order.
  const TAssetPostingRule again = Rule("01", 0, 1, "000000", "999999", 2, "999999", "1");
  // Only the accounts differ from the first rule added, which shows that they aren't part of the
  // key.
  EXPECT_FALSE(recfile::AddRecordWithKeys(AssetPostingRuleFile(), reinterpret_cast<const uint8_t*>(&again)));
  recfile::ResetEngineStatus();
  // Type 0 fits all four rules of kind "01", but 310000 lies below 500000, so "000005" drops out.
  // The range 0 to 0 comes before 0 to 1, and there order 1 comes before 2.
  EXPECT_EQ(Matching("01", 0, "31"), (std::vector<std::string>{"000000", "000001", "000002"}));
  // Kind "1" finds the rules entered as "01", and type 1 is outside the range 0 to 0.
  EXPECT_EQ(Matching("1", 1, "310000"), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_EQ(Matching("01", 2, "510000"), (std::vector<std::string>{"000005"}));
  // A two-digit SKP is matched as that code and four zeros.
  EXPECT_EQ(Matching("03", 0, "31"), (std::vector<std::string>{"000030"}));
  EXPECT_TRUE(Matching("03", 0, "32").empty());
  // The result tells whether any rule matched; kind "04" has none.
  EXPECT_FALSE(ForEachMatchingPostingRule("04", 0, "31", [](const TAssetPostingRule&) {}));
}

// Letter P takes the debit account of kind "10", O the credit and D the debit account of kind
// "90". No matching rule or another letter gives "000000".
TEST_F(AssetPostingRulesTest, DefaultAccountsOfACard) {
  OpenAssetPostingRules();
  // Without a rule of kind "10" the state account is "000000".
  EXPECT_EQ(FindPostingRuleAccount("310000", 0, true, 'P'), "000000");
  Add(Rule("10", 0, 1, "000000", "999999", 1, "022100", "321000"));
  // It matches the same cards with order 2, so an answer of 777777 would mean that the first match
  // wasn't taken.
  Add(Rule("10", 0, 1, "000000", "999999", 2, "777777", "777777"));
  Add(Rule("90", 0, 3, "300000", "399999", 1, "551000", "082100"));
  struct TCase {
    const char* skp;
    uint8_t type;
    bool main;
    char letter;
    const char* account;
  };
  // When main is false, P and O get 9 as their last digit, 022100 becoming 022109, while D gets 9
  // as its fourth, 551000 becoming 551900. Type 2 finds nothing for P because the kind "10" rules
  // end at type 1.
  const TCase cases[] = {
      {"310000", 0, true, 'P', "022100"},  {"310000", 0, false, 'P', "022109"}, {"310000", 2, true, 'P', "000000"},
      {"310000", 0, true, 'O', "082100"},  {"310000", 0, false, 'O', "082109"}, {"310000", 3, true, 'D', "551000"},
      {"310000", 3, false, 'D', "551900"}, {"410000", 0, true, 'O', "000000"},  {"310000", 0, true, 'Z', "000000"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FindPostingRuleAccount(c.skp, c.type, c.main, c.letter), c.account) << c.skp << " " << c.letter;
}

TEST_F(AssetPostingRulesTest, ChecksOfARule) {
  struct TCase {
    TAssetPostingRule rule;
    int field;
    const char* start;
  };
  // Each row breaks one check: the kind, an SKP range ending at 000000, and a range starting above
  // its end. The last row is valid and expects field -1.
  const TCase cases[] = {
      {Rule(" 0", 0, 1, "000000", "999999", 1, "1", "1"), 0, "Druh pohybu"},
      {Rule("01", 0, 1, "000000", "000000", 1, "1", "1"), 4, "Standardn"},
      {Rule("01", 0, 1, "500000", "400000", 1, "1", "1"), 3, "SKP [Od]"},
      {Rule("01", 0, 1, "400000", "500000", 1, "1", "1"), -1, ""},
  };
  for (const TCase& c : cases) {
    // Preset for each row, so a field number from the row before can't be taken for this one's.
    int field = -1;
    const std::string m = ValidateAssetPostingRule(c.rule, field);
    EXPECT_EQ(field, c.field);
    // Only the beginning is compared, and it is plain ASCII, so the encoding of the national
    // characters doesn't matter.
    EXPECT_EQ(m.substr(0, std::strlen(c.start)), c.start);
  }
}

// The list's text filter looks at the kind, the asset types, the SKP codes
// in their picture, the accounts and the posting type's name, never at the
// signs or the order.
TEST_F(AssetPostingRulesTest, TextFilterOfARule) {
  // The digit 5 stands only in the order 45, and the signs are "-" and "+", so a hit on "45", "5"
  // or "+" would show that an excluded field was searched. The code 310000 is searched as
  // 31-00-00.
  TAssetPostingRule r = Rule("97", 1, 3, "310000", "319999", 45, "022100", "082100");
  r.TYPUCTOVAN = 6;
  r.ZNMD = 1;
  struct TCase {
    std::string_view search;
    bool found;
  };
  const TCase cases[] = {{"97", true},       {"1", true},      {"3", true},      {"31-00", true},
                         {"31-99-99", true}, {"022100", true}, {"082100", true}, {"účetní"_kam, true},
                         {"uopr", true},     {"45", false},    {"+", false},     {"5", false}};
  for (const TCase& c : cases) EXPECT_EQ(AssetPostingRuleHasText(r, c.search), c.found) << KamenickyToUtf8(c.search);
}

TEST_F(AssetPostingRulesTest, MaCuctoDbfAsDbfreadReadsItAndBack) {
  // The five-digit credit account shows the right alignment: "82100" is stored and exported as "
  // 82100".
  TAssetPostingRule minus = Rule("97", 1, 3, "010000", "019999", 12, "022100", "82100");
  minus.ZNMD = 1;
  minus.TYPUCTOVAN = 25;
  const std::vector<TAssetPostingRule> rules = {Rule("1", 0, 1, "", "999999", 1, "1", "2"), minus};
  const std::string dbfName = shell::GetWorkingFolder() + "MA_CUCTO.DBF";
  {
    // The writer is finished before the outside reader opens the file by name.
    exchange::TDbfFile dbf(dbfName);
    DefinePostingRuleDbfFields(dbf);
    dbf.DbfCreate();
    ASSERT_EQ(dbf.DbfTakeError(), 0);
    for (const auto& r : rules) {
      WritePostingRuleToDbf(dbf, reinterpret_cast<const uint8_t*>(&r));
      dbf.DbfAppendRecord();
    }
    // A row whose debit sign is blank.
    WritePostingRuleToDbf(dbf, reinterpret_cast<const uint8_t*>(&minus));
    // Set after the whole row was filled from the rule, because filling it later would put the "-"
    // back.
    dbf.DbfSetFieldText("ZNMD", " ");
    dbf.DbfAppendRecord();
    dbf.DbfDone();
  }
  const orb::testing::TToolResult t = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbf_layout.py",
       platform::NativeFileName(dbfName),
       "CISMDRPO,CISSKPOD,CISSKPDO,ZNMD,SUAUMD,ZNDAL,SUAUDAL,TYPUCTOVAN,PORADI,TYPMAOD,TYPMADO"},
      "");
  ASSERT_EQ(t.status, 0) << t.err;
  // The first output line lists each field's name, type, length and decimals; the rows follow it.
  EXPECT_EQ(t.out.substr(0, t.out.find('\n')),
            "CISMDRPO C 2 0,CISSKPOD C 6 0,CISSKPDO C 6 0,ZNMD C 1 0,SUAUMD C 6 0,ZNDAL C 1 0,SUAUDAL C 6 0,"
            "TYPUCTOVAN N 3 0,PORADI N 3 0,TYPMAOD N 3 0,TYPMADO N 3 0");
  // An empty SKP start arrives as six blanks, sign 0 as "+" and the numbers three wide.
  EXPECT_NE(t.out.find(" 1|      |999999|+|     1|+|     2|  0|  1|  0|  1"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("97|010000|019999|-|022100|+| 82100| 25| 12|  1|  3"), std::string::npos) << t.out;

  exchange::TDbfFile in(dbfName);
  in.DbfOpen();
  ASSERT_EQ(in.DbfTakeError(), 0);
  for (const auto& r : rules) {
    in.DbfReadNext();
    TAssetPostingRule back{};
    ReadPostingRuleFromDbf(in, reinterpret_cast<uint8_t*>(&back));
    // Comparing all bytes, starting from a zeroed record, also catches a text that came back with
    // other padding.
    EXPECT_EQ(std::memcmp(&back, &r, sizeof back), 0) << r.CISMDRPO.str();
  }
  // The blank sign keeps the rule's own one.
  in.DbfReadNext();
  // The same row is read twice into a record with sign 1 and then 0. The row was made from a rule
  // with sign 1, so the 0 that stays can't come from the file.
  TAssetPostingRule kept{};
  kept.ZNMD = 1;
  ReadPostingRuleFromDbf(in, reinterpret_cast<uint8_t*>(&kept));
  EXPECT_EQ(kept.ZNMD, 1);
  kept.ZNMD = 0;
  ReadPostingRuleFromDbf(in, reinterpret_cast<uint8_t*>(&kept));
  EXPECT_EQ(kept.ZNMD, 0);
}

TEST_F(AssetPostingRulesTest, KindLookUps) {
  OpenAssetMovementKinds();
  EXPECT_EQ(AssetMovementKindFile()->Name, AssetFileName(16));
  NewAssetMovementKind();
  // With no kind stored yet the proposed number is 1, two characters wide, and PostAs gets the
  // same value.
  EXPECT_EQ(AssetMovementKindRecord().Number.str(), " 1");
  EXPECT_EQ(AssetMovementKindRecord().PostAs.str(), " 1");
  auto add = [](std::string_view number, std::string_view name, uint8_t type) {
    TAssetMovementKind k{};
    k.Version = kMovementKindVersion;
    k.Number = number;
    k.Name = name;
    k.Type = type;
    NormalizeAssetMovementKind(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(AssetMovementKindFile(), reinterpret_cast<const uint8_t*>(&k)));
  };
  add("1", "Nákup"_kam, mtReceipt);
  // The file accepts the repeated number, and the look-ups below answer with the kind added first.
  add("1", "Druhý se stejným číslem"_kam, mtDisposal);  // stored files may hold such a pair
  add("12", "Změna"_kam, mtChange);
  EXPECT_EQ(AssetMovementKindType("01"), mtReceipt);
  EXPECT_EQ(common::TrimText(AssetMovementKindName("1")), "Nákup"_kam);
  EXPECT_EQ(AssetMovementKindType("123"), mtChange);  // at most the first two characters
  // An unknown kind gives a name of 35 blanks and type 0, not an error.
  EXPECT_EQ(AssetMovementKindName("55"), std::string(35, ' '));
  EXPECT_EQ(AssetMovementKindType("55"), 0);
  NewAssetMovementKind();
  // The proposal is one above the highest stored number, here 12, and doesn't fill the gap after
  // 1.
  EXPECT_EQ(AssetMovementKindRecord().Number.str(), "13");
}

}  // namespace
}  // namespace orb::assets::test

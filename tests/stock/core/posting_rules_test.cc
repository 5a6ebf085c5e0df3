// The stock posting rules and sales posting groups over real files of a
// unit: the lookup of a movement's rules, the test of the table, the
// checks of a rule being saved, the stored form of a group number and the
// two dBASE exchanges read by python3-dbfread and imported back.
#include "stock/core/posting_rules.h"

#include <cstring>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "common/group_totals.h"
#include "records/shell/install_record.h"
#include "records/stock/movement_records.h"
#include "stock/core/movement_documents.h"
#include "stock/core/sales_posting_groups.h"
#include "stock_files_fixture.h"
#include "trade/core/line_rules.h"

namespace orb::stock::test {
namespace {

// Both tables stay open for the whole test, and the helpers work on them directly: rules are added
// in stored form, read back in key order and deleted, so that a test can compare a table before
// and after an exchange.
class PostingRulesTest : public TStockFilesTest {
 protected:
  void SetUp() override {
    TStockFilesTest::SetUp();
    OpenStockPostingRules();
    OpenStockSalesPostingGroups();
  }
  void TearDown() override {
    // The pointer refers to a batch that is a local variable of the test body and is gone by now;
    // left set, it would dangle into the next test.
    exchange::DbfExchange().BatchDbfParams = nullptr;
    // The two tables are closed before the base class takes down the files of the unit they belong
    // to.
    CloseStockSalesPostingGroups();
    CloseStockPostingRules();
    TStockFilesTest::TearDown();
  }
  static recfile::TRecordFile* Rules() { return StockPostingRules().File; }
  // Kind 10, groups from .. to, performances from .. to, the order.
  static void AddRule(const char* from, const char* to, const char* perfFrom, const char* perfTo, uint8_t order,
                      const char* md = "501000", const char* dal = "112000") {
    // Normalising comes before the record is added because the keys are built from the stored
    // texts: the numbers must have the same alignment as the arguments of the lookup. It also
    // completes a short account, 501 becoming 501000.
    TStockPostingRule r{};
    r.CISDRPOH = "10";
    r.CISMASKUOD = from;
    r.CISMASKUDO = to;
    r.CISVYKONOD = perfFrom;
    r.CISVYKONDO = perfTo;
    r.SUAUMD = md;
    r.SUAUDAL = dal;
    r.TYP = 1;
    r.PORADI = order;
    NormalizeStockPostingRule(r);
    // A failed ASSERT in a helper returns from the helper alone; the test that called it goes on.
    ASSERT_TRUE(recfile::AddRecordWithKeys(Rules(), reinterpret_cast<uint8_t*>(&r)));
  }
  // The rules delivered for group and performance, as "from..to/perf from..perf to#ordinal".
  static std::vector<std::string> Found(const char* group, const char* perf) {
    std::vector<std::string> out;
    // The lookup calls back once for each rule it delivers. The ordinal n counts delivered rules
    // from 1 and is not the rule's PORADI: a rule stored second is #1 when the first one does not
    // apply.
    const bool any = FindStockPostingRule(
        "10", common::RightAlignNumber(group, 2), common::RightAlignNumber(perf, 4),
        [&](const TStockPostingRule& r, int n) {
          out.push_back(common::TrimText(r.CISMASKUOD.view()) + ".." + common::TrimText(r.CISMASKUDO.view()) + "/" +
                        common::TrimText(r.CISVYKONOD.view()) + ".." + common::TrimText(r.CISVYKONDO.view()) + "#" +
                        std::to_string(n));
        });
    // The return value has to agree with the callbacks: true exactly when at least one rule was
    // delivered.
    EXPECT_EQ(any, !out.empty());
    return out;
  }
  // The report lines are in the Kamenicky code page and the expected texts in UTF-8, so each line
  // is converted before the search; a part of a line is enough for a match.
  static bool HasLine(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& l : lines)
      if (KamenickyToUtf8(l).find(text) != std::string::npos) return true;
    return false;
  }
  // The DBF file is read by an independent tool, so an error shared by the program's own export
  // and import would still show. The code page cp1250 has to match the one that Batch sets.
  static std::string Dump(const std::string& file) {
    const char* source = orb::test_folders::SourceDir();
    const orb::testing::TToolResult r = orb::testing::RunTool(
        {"/usr/bin/python3", std::string(source) + "/tests/exchange/fixtures/dbfread_dump.py", file, "cp1250"}, "");
    EXPECT_TRUE(r.started) << "python3 is missing";
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  // The walk goes by key 1, so the result does not depend on record numbers, which may differ
  // after a deletion and an import. The length must be the record length of the file, as the
  // engine reads straight into the buffer.
  static std::vector<std::vector<uint8_t>> Records(recfile::TRecordFile* f, size_t length) {
    std::vector<std::vector<uint8_t>> out;
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(f, 1);
    while (recfile::NextKeyEntry(f, key, n, 1)) {
      std::vector<uint8_t> b(length);
      EXPECT_TRUE(recfile::ReadRecordAt(f, b.data(), n));
      out.push_back(b);
    }
    // The walk ends with a read that finds no further key; the status it leaves is cleared so that
    // later calls start fresh.
    recfile::ResetEngineStatus();
    return out;
  }
  // Record numbers are collected first and the records deleted afterwards, because a deletion
  // changes the key tree the walk is moving through.
  static void DeleteAll(recfile::TRecordFile* f, size_t length) {
    std::string key;
    int32_t n = 0;
    recfile::ClearKeyPosition(f, 1);
    std::vector<int32_t> numbers;
    while (recfile::NextKeyEntry(f, key, n, 1)) numbers.push_back(n);
    for (int32_t number : numbers) {
      std::vector<uint8_t> b(length);
      // The deletion is given the record's bytes along with its number, so the record has to be
      // read first.
      ASSERT_TRUE(recfile::ReadRecordAt(f, b.data(), number));
      ASSERT_TRUE(recfile::DeleteRecordWithKeys(f, b.data(), number));
    }
    EXPECT_EQ(recfile::UsedRecordCount(f), 0);
  }
  // Changes the global exchange code page, which the exchange tests put back with
  // ResetDbfCodePageState. The caller must keep the returned batch alive for as long as
  // BatchDbfParams points to it, and set ImportMode before an import.
  exchange::TBatchDbfParams Batch() {
    exchange::ExchangeCodePage() = common::cpWindows;
    exchange::TBatchDbfParams batch;
    batch.Folder = dir + "/";
    batch.ShowSummary = false;
    return batch;
  }
};

TEST_F(PostingRulesTest, LookupDeliversTheRulesOfAMovementInKeyOrder) {
  struct TCase {
    const char* name;
    std::vector<std::array<const char*, 4>> rules;  // group from, to, performance from, to (order = position)
    const char* group;
    const char* perf;
    std::vector<std::string> expected;
  };
  // The results follow from keys in which the upper bounds lead. For group 3 the range 5..6 is met
  // before 1..10 and does not hold 3, so nothing is delivered. In the same way performance 50
  // meets 100..199 before 0..9999 and ends there, while 250 passes over 199 and gets the general
  // rule as #1.
  const TCase cases[] = {
      {"two orders of one range",
       {{"1", "5", "0", "9999"}, {"1", "5", "0", "9999"}},
       "3",
       "0",
       {"1..5/0..9999#1", "1..5/0..9999#2"}},
      {"the narrower range sorts first", {{"1", "10", "0", "9999"}, {"5", "6", "0", "9999"}}, "3", "0", {}},
      {"limited performance, inside",
       {{"1", "5", "100", "199"}, {"1", "5", "0", "9999"}},
       "3",
       "150",
       {"1..5/100..199#1", "1..5/0..9999#2"}},
      {"limited performance, above",
       {{"1", "5", "100", "199"}, {"1", "5", "0", "9999"}},
       "3",
       "250",
       {"1..5/0..9999#1"}},
      {"limited performance, below", {{"1", "5", "100", "199"}, {"1", "5", "0", "9999"}}, "3", "50", {}},
      {"group outside every range", {{"1", "5", "0", "9999"}}, "6", "0", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one open table, so the rules of the previous case are removed first.
    DeleteAll(Rules(), kStockPostingRuleLength);
    // The second all-performance rule of the first case has order 2; the
    // others share order 1 (their keys differ in the ranges).
    uint8_t order = 0;
    for (const auto& r : c.rules) {
      // Just the lower bounds are compared, and with the first rule alone. The counter keeps the
      // first rule from matching itself; a third rule of the same range would get order 2 again
      // and clash with the second.
      const bool sameRange =
          order > 0 && std::strcmp(r[0], c.rules[0][0]) == 0 && std::strcmp(r[2], c.rules[0][2]) == 0;
      AddRule(r[0], r[1], r[2], r[3], sameRange ? 2 : 1);
      ++order;
    }
    EXPECT_EQ(Found(c.group, c.perf), c.expected);
  }
}

TEST_F(PostingRulesTest, TheTestReportsRulesTheLookupCannotReach) {
  AddRule("1", "5", "0", "9999", 1);
  EXPECT_EQ(StockPostingRuleTestLines().size(), 2u) << "a sound table gives only the heading";
  DeleteAll(Rules(), kStockPostingRuleLength);
  // The same pair of ranges as in the lookup test, where the wider rule stays hidden behind 5..6.
  // The test of the table looks up the corners of a rule, and for group 1 the search meets 5..6
  // first.
  AddRule("1", "10", "0", "9999", 1);
  AddRule("5", "6", "0", "9999", 1);
  const std::vector<std::string> lines = StockPostingRuleTestLines();
  EXPECT_TRUE(HasLine(lines, "[!] Chyba definice ..."));
  EXPECT_TRUE(HasLine(lines, " Mat. skupina od : [ 1]"));
  EXPECT_TRUE(HasLine(lines, "[!] Větu nelze zaúčtovat ..."));
  EXPECT_TRUE(HasLine(lines, " Mat. skupina : [ 1]")) << "the wider rule's lower corner is not found";
}

TEST_F(PostingRulesTest, ASavedRuleIsChecked) {
  // The field is the position of the refused entry in the order kind, group from, group to,
  // performance from, performance to, counted from 1; 0 goes with a rule that may be saved.
  struct TCase {
    const char *kind, *from, *to, *perfFrom, *perfTo;
    std::string message;
    int field;
  };
  const TCase cases[] = {
      {"0", "1", "5", "0", "9999", "Druh pohybu nesmí být nulový", 1},
      {"10", "1", "", "0", "9999", "Materiálová skupina [Do] nesmí být nulová", 3},
      {"10", "7", "3", "0", "9999", "Materiálová [Od] je větší než [Do]", 2},
      {"10", "1", "5", "0", "0", " [Do] nesmí být nula", 5},
      {"10", "1", "5", "300", "200", " [Od] je větší než [Do]", 4},
      {"10", "1", "5", "0", "9999", "", 0},
  };
  for (const TCase& c : cases) {
    TStockPostingRule r{};
    r.CISDRPOH = c.kind, r.CISMASKUOD = c.from, r.CISMASKUDO = c.to, r.CISVYKONOD = c.perfFrom, r.CISVYKONDO = c.perfTo;
    // The check is made on the normalised form, the same form AddRule stores.
    NormalizeStockPostingRule(r);
    std::string message;
    int field = 0;
    EXPECT_EQ(CheckStockPostingRule(r, message, field), c.field == 0) << c.message;
    // The message is compared in part, so an expected text may be just the end or the middle of
    // what the user sees.
    EXPECT_NE(KamenickyToUtf8(message).find(c.message), std::string::npos) << KamenickyToUtf8(message);
    EXPECT_EQ(field, c.field) << c.message;
  }
}

// A line of a movement document as the editor starts it carries "0" for
// its cost centre and performance, "    0" once normalised: a rule posting
// to a cost or revenue account finds them missing where they are required.
TEST_F(PostingRulesTest, ARuleToACostAccountWantsTheDimensionsANewLineLacks) {
  auto& ins = shell::InstallationRecord();
  common::StringCacheState.loading = true;
  // The mask fits accounts that begin with 5: 501000 is caught, 112000 and 321000 are not. That is
  // the whole difference between the two rules below.
  common::StoreCachedString(11, "5?????");  // the cost accounts
  common::StringCacheState.loading = false;
  // The line is tested as the editor creates it and again in its normalised copy, because the zero
  // has a different width in each and both must count as missing.
  TMovementDocument d;
  NewMovementLine(d, true);
  TStockMovementLine normalised = d.Line;
  NormalizeMovementLine(normalised);
  TStockPostingRule cost{}, stock{};
  cost.SUAUMD = "501000", cost.SUAUDAL = "112000";
  stock.SUAUMD = "112000", stock.SUAUDAL = "321000";
  // With both dimensions required and both missing, the message about the performance is the one
  // returned. The stock rule asks for neither, even with both switches on. The cases hold
  // references to the rules, so the rules must be declared before them.
  struct Case {
    uint8_t centre, performance;  // required
    const TStockPostingRule& rule;
    std::string message;
  } cases[] = {{1, 0, cost, std::string("Chybí středisko."_kam)},
               {0, 1, cost, std::string("Chybí výkon."_kam)},
               {1, 1, cost, std::string("Chybí výkon."_kam)},
               {1, 1, stock, ""},
               {0, 0, cost, ""}};
  for (const TStockMovementLine& l : {d.Line, normalised})
    for (const Case& c : cases) {
      // The two switches live in the global installation record, so they are set again for each
      // case.
      ins.PovinyStred = c.centre, ins.PovinyVykon = c.performance;
      EXPECT_EQ(MissingPostingDimension(c.rule, l.CISZAVSTRE.view(), l.CISVYKON.view()), c.message)
          << "[" << l.CISZAVSTRE.str() << "] " << int(c.centre) << int(c.performance) << " " << c.rule.SUAUMD.str();
    }
  // Both filled, nothing is missing.
  ins.PovinyStred = ins.PovinyVykon = 1;
  EXPECT_EQ(MissingPostingDimension(cost, "  100", "   7"), "");
  // The mask sits in a cache shared by the whole program and would otherwise reach later tests.
  common::ResetStringCache();
}

TEST_F(PostingRulesTest, RulesGoOutAsSkUctozAndComeBackByteForByte) {
  AddRule("1", "5", "0", "9999", 1, "999999", "112000");
  AddRule("1", "5", "0", "9999", 2, "501", "999999");
  AddRule("6", "9", "100", "199", 12);
  // A snapshot taken before the export, against which the imported table is compared.
  const auto before = Records(Rules(), kStockPostingRuleLength);
  exchange::TBatchDbfParams batch = Batch();
  // The export and the import both read the batch through this pointer, so the later change of
  // ImportMode takes effect without setting it again.
  exchange::DbfExchange().BatchDbfParams = &batch;
  ExportStockPostingRulesDbf(Rules());
  // When the exchange does not finish, the last warning is printed as the reason.
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const std::string out = Dump(dir + "/SK_UCTOZ.DBF");
  const std::string fields =
      "F CISDRPOH N 2 0\nF CISMASKUDO N 2 0\nF CISMASKUOD N 2 0\nF CISVYKONDO N 4 0\n"
      "F CISVYKONOD N 4 0\nF PORADI N 3 0\nF TYP N 1 0\nF SUAUMD C 6 0\nF SUAUDAL C 6 0\n";
  // The dump starts with the field list, so comparing its beginning checks names, types, widths
  // and the order of the columns. The upper bounds come before the lower ones.
  EXPECT_EQ(out.substr(0, fields.size()), fields);
  // Records are numbered from 0 in the dump, and numeric fields appear without padding. Record 1
  // shows 501000 for the account entered as 501.
  for (const char* line : {"R 0 CISDRPOH 10\n", "R 0 SUAUMD 999999\n", "R 0 SUAUDAL 112000\n", "R 1 SUAUMD 501000\n",
                           "R 1 SUAUDAL 999999\n", "R 1 PORADI 2\n", "R 0 TYP 1\n", "R 2 CISVYKONOD 100\n",
                           "R 2 CISVYKONDO 199\n", "R 2 PORADI 12\n", "R 2 CISMASKUDO 9\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  // With the table empty, the import has to create all three records from the DBF file alone.
  DeleteAll(Rules(), kStockPostingRuleLength);
  batch.ImportMode = exchange::imAddNew;
  ImportStockPostingRulesDbf(Rules());
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  // Whole records are compared, so the alignment and the padding of the texts have to come back
  // too, not just the values.
  EXPECT_EQ(Records(Rules(), kStockPostingRuleLength), before);
  // The first record in key order is the rule with debit account 999999, which the list shows as
  // ÚčetMS in place of a number.
  EXPECT_EQ(KamenickyToUtf8(StockPostingRuleListLine(*reinterpret_cast<const TStockPostingRule*>(before[0].data()))),
            "  10   1.. 5     0..9999  ÚčetMS  112000  Hodnota   1");
  exchange::ResetDbfCodePageState();
}

// A trade document's stock line takes its sales posting group's dimensions
// and revenue account from the open file; a group not in it is refused, a
// zero group asks for nothing, and with the file closed the rule is off.
TEST_F(PostingRulesTest, AStockLineTakesItsSalesPostingGroup) {
  TStockSalesPostingGroup g{};
  g.CISUCTSKUP = "5";
  g.NAZUCTSKUP = "Prodej";
  g.SUAU = "604100";
  g.CISZAKAZ = "12";
  g.CISSTRED = "0";
  g.JAKOST = "1";
  NormalizeStockSalesPostingGroup(g);
  ASSERT_TRUE(recfile::AddRecordWithKeys(StockSalesGroups().File, reinterpret_cast<uint8_t*>(&g)));
  invoices::TDocumentLine l{};
  l.ZAVSTRED = "   33";
  // The group number is passed in its stored width of six, the form
  // NormalizeStockSalesPostingGroup gave the key. An empty result means that the line was
  // accepted.
  EXPECT_EQ(trade::ApplySalesPostingGroup(l, "     5"), "");
  EXPECT_EQ(l.SUAU.str(), "604100");
  EXPECT_EQ(l.ZAKAZKA.str(), "  12");
  EXPECT_EQ(l.JAKOST.str(), " 1");
  EXPECT_EQ(l.ZAVSTRED.str(), "   33");  // a zero cost centre of the group keeps the line's
  EXPECT_EQ(PlainMessageText(trade::ApplySalesPostingGroup(l, "     9")),
            "Nenalezen typ zaúčtování pro prodej zásob [9] !");
  EXPECT_EQ(trade::ApplySalesPostingGroup(l, "     0"), "");
  // The same group 9 that was refused above now passes. TearDown closes the table once more, so
  // the close has to bear being repeated.
  CloseStockSalesPostingGroups();
  EXPECT_EQ(trade::ApplySalesPostingGroup(l, "     9"), "");
}

TEST_F(PostingRulesTest, SalesGroupsAreKeptByNumberAndExchangedAsSkUctop) {
  recfile::TRecordFile* f = StockSalesGroups().File;
  TStockSalesPostingGroup g{};
  // In an empty table the new group is offered number 1, already in stored width, with its cost
  // centre at zero.
  NewStockSalesPostingGroup(g);
  EXPECT_EQ(g.CISUCTSKUP.str(), "     1");
  EXPECT_EQ(g.CISSTRED.str(), "    0");
  g.CISUCTSKUP = "12";
  // The literal is converted to the code page of the stored records; plain UTF-8 bytes would be
  // longer and would not match what the export converts from.
  g.NAZUCTSKUP = "Prodej zboží"_kam;
  g.SUAU = "604000";
  g.CISVYKON = "07";
  g.OJ2 = "3";
  NormalizeStockSalesPostingGroup(g);
  EXPECT_EQ(g.CISUCTSKUP.str(), "    12");
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<uint8_t*>(&g)));
  TStockSalesPostingGroup twin = g;
  // Written with its leading blanks because the copy is not normalised again.
  twin.CISUCTSKUP = "    13";
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<uint8_t*>(&twin))) << "the same name twice";
  // The name is returned in the full width of the field, 12 letters and 18 blanks making 30; group
  // zero gives 30 blanks. The number may be passed without alignment.
  EXPECT_EQ(KamenickyToUtf8(GetStockSalesPostingGroupName("12")), "Prodej zboží" + std::string(18, ' '));
  EXPECT_EQ(GetStockSalesPostingGroupName("0"), std::string(30, ' '));
  // The second key is built on the name and keeps both entries, so equal names are allowed and the
  // number alone tells the groups apart.
  EXPECT_EQ(recfile::KeyCount(f, 2), 2);
  // Czech uses three forms after a number: věta for 1, věty for 2 to 4, vět from 5 on. The
  // shortest form is padded with a blank so that the frame text keeps its width.
  EXPECT_EQ(KamenickyToUtf8(StockSalesGroupMarkFrameText(1)), " Vybráno : 1    věta");
  EXPECT_EQ(KamenickyToUtf8(StockSalesGroupMarkFrameText(3)), " Vybráno : 3    věty");
  EXPECT_EQ(KamenickyToUtf8(StockSalesGroupMarkFrameText(5)), " Vybráno : 5    vět ");

  const auto before = Records(f, kStockSalesGroupLength);
  exchange::TBatchDbfParams batch = Batch();
  exchange::DbfExchange().BatchDbfParams = &batch;
  ExportStockSalesPostingDbf(f);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  const std::string out = Dump(dir + "/SK_UCTOP.DBF");
  const std::string fields =
      "F CISUCTSKUP N 6 0\nF NAZUCTSKUP C 30 0\nF SUAU C 6 0\nF CISSTRED N 5 0\n"
      "F CISVYKON N 4 0\nF CISZAKAZ N 4 0\nF CISSTROJ N 4 0\nF CISPOZEM N 5 0\n"
      "F OJ2 N 6 0\nF JAKOST N 2 0\nF ODBYTCESTA N 1 0\n";
  EXPECT_EQ(out.substr(0, fields.size()), fields);
  // The accented name shows that the text went from the stored code page to the Windows one. The
  // performance entered as 07 goes out as the number 7.
  for (const char* line : {"R 0 CISUCTSKUP 12\n", "R 0 NAZUCTSKUP Prodej zboží\n", "R 0 SUAU 604000\n",
                           "R 0 CISVYKON 7\n", "R 0 OJ2 3\n", "R 1 CISUCTSKUP 13\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  DeleteAll(f, kStockSalesGroupLength);
  batch.ImportMode = exchange::imAddNew;
  ImportStockSalesPostingDbf(f);
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << (warnings.empty() ? "" : warnings.back());
  // Both groups come back, the one with the repeated name included, so the import tells them apart
  // by number.
  EXPECT_EQ(Records(f, kStockSalesGroupLength), before);
  exchange::ResetDbfCodePageState();
}

}  // namespace
}  // namespace orb::stock::test

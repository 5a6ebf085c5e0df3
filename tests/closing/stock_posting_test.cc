// Stock movement posting over a fake stock (headers, lines, items, posting
// rules, material groups and movement kinds held in the test): the rules
// of one combination posted in their order and a rule out of order
// reported with its fields; value, quantity and unposted rules; the group
// account of "999999"; the findings of a document (unreadable header,
// missing line, missing item, no rule) with the run going on; the marking
// of headers that stops at the first error; the monthly run posting into
// its linking file; the report of command 140 with its group lines and
// totals.
#include "closing/core/stock_posting.h"

#include <gmock/gmock.h>

#include <map>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "closing/core/report_link_files.h"
#include "ledger/core/link_files.h"
#include "platform/console.h"
#include "print/core/viewer.h"
#include "recfile/rebuild.h"
#include "closing_fixture.h"
#include "run_fixture.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "transfer_fixture.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "runs/monthly_processing.h"

namespace orb::closing::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The stock the posting reads.
struct TFakeStock {
  // With readable false the document is still listed and counted, but reading it fails; this gives
  // the finding for an unreadable header.
  struct THeader {
    int32_t record;
    TStockPostingHeader header;
    bool readable = true;
  };
  std::vector<THeader> headers;
  std::map<std::string, TStockPostingLine> lines;  // by line key
  std::map<std::string, TStockPostingItem> items;  // by item number
  std::vector<TStockPostingRule> rules;
  std::map<std::string, std::string> groupAccounts;  // by group right-aligned in 2
  // Filled by UpdateHeader alone, so it shows exactly which headers the posting marked and with
  // what day.
  std::map<int32_t, int32_t> marked;                 // record -> DATUZA

  // The hooks keep a pointer to this object. The services must be reset before it goes away, or a
  // later call would reach a dead stock.
  void Install() {
    TStockPostingServices& s = StockPostingServices();
    s.Available.Set([] { return true; });
    s.OpenFiles.Set([] { return true; });
    // The period asked for is ignored: every document of the test is returned, in the order it was
    // added, which is also the order in which the marking test expects them to be worked through.
    s.HeadersOfPeriod.Set([this](std::string_view) {
      std::vector<TStockHeaderKey> keys;
      for (const THeader& h : headers) keys.push_back({h.record, h.header.DOKLAD});
      return keys;
    });
    s.LiveHeaderCount.Set([this] { return int32_t(headers.size()); });
    s.ReadHeader.Set([this](int32_t record, TStockPostingHeader& out) {
      // The comma expression first copies the header out and then yields true for the return.
      for (const THeader& h : headers)
        if (h.record == record && h.readable) return out = h.header, true;
      return false;
    });
    s.UpdateHeader.Set([this](int32_t record, const TStockPostingHeader&, const TStockPostingHeader& h) {
      marked[record] = h.DATUZA;
      return true;
    });
    s.ReadLine.Set([this](std::string_view key, TStockPostingLine& out) {
      const auto it = lines.find(std::string(key));
      if (it == lines.end()) return false;
      out = it->second;
      return true;
    });
    s.FindStockItemOfLine.Set([this](const TStockPostingLine& l, TStockPostingItem& out) {
      const auto it = items.find(l.SKLPOL);
      if (it == items.end()) return false;
      out = it->second;
      return true;
    });
    // The rules covering the combination in the order of index 1.
    s.FindStockPostingRule.Set([this](std::string_view kind, std::string_view group, std::string_view perf,
                                      const TStockRuleProc& proc) {
      // The bounds are inclusive and compared as text. This works because the numbers are
      // right-aligned and a space sorts before a digit: "  40" lies between "   0" and "9999" but
      // not between "  50" and "  60".
      std::vector<TStockPostingRule> covering;
      for (const TStockPostingRule& r : rules)
        if (r.CISDRPOH == kind && r.CISMASKUOD <= group && group <= r.CISMASKUDO && r.CISVYKONOD <= perf &&
            perf <= r.CISVYKONDO)
          covering.push_back(r);
      // The upper bounds come before the lower ones in the sort key, and PORADI decides last, so
      // rules with equal ranges follow one another by their order number.
      std::stable_sort(covering.begin(), covering.end(), [](const TStockPostingRule& a, const TStockPostingRule& b) {
        return std::tie(a.CISMASKUDO, a.CISMASKUOD, a.CISVYKONDO, a.CISVYKONOD, a.PORADI) <
               std::tie(b.CISMASKUDO, b.CISMASKUOD, b.CISVYKONDO, b.CISVYKONOD, b.PORADI);
      });
      // Positions count from 1 over the covering rules. The posting can compare them with PORADI:
      // a rule with order 3 that arrives at position 2 is out of order.
      int position = 0;
      for (const TStockPostingRule& r : covering) proc(r, ++position);
      // False means that no rule covers the combination, which the posting reports as a missing
      // rule.
      return !covering.empty();
    });
    s.MaterialGroupAccount.Set([this](std::string_view group, std::string& account) {
      const auto it = groupAccounts.find(std::string(group));
      if (it == groupAccounts.end()) return false;
      account = it->second;
      return true;
    });
    // The trailing spaces of the first name are deliberate input: the posted text is expected to
    // have a single space between the movement name and the item name.
    s.MovementKindName.Set(
        [](std::string_view kind) { return kind == "01" ? Utf8ToKamenicky("Příjem  ") : Utf8ToKamenicky("Výdej"); });
  }

  // A document with its lines; each line names an item of group "10".
  void Document(int32_t record, std::string_view doklad, std::string_view kind,
                const std::vector<TStockPostingLine>& docLines, int lineCount = -1) {
    TStockPostingHeader h;
    h.CISDRPOH = kind;
    h.DOKLAD = doklad;
    h.FAKTURA = "2024000017";
    h.DATPOHYB = common::DMYToDate(12, 3, 2024);
    // A negative lineCount takes the number of lines given. An explicit count may be larger, so
    // that the header promises a line that the stock does not hold.
    h.LineCount = uint8_t(lineCount < 0 ? int(docLines.size()) : lineCount);
    headers.push_back({record, h});
    for (size_t i = 0; i < docLines.size(); ++i) {
      char n[3];
      std::snprintf(n, sizeof n, "%02d", int(i + 1));
      lines[std::string(doklad) + n] = docLines[i];
    }
  }
};

// The side cost is kept apart from the value and is added when posting: a value of 100 with a side
// of 20 posts 120. The line's kind stays "01" even in documents of kind "02", whose rules are
// found by the header's kind.
TStockPostingLine MoveLine(std::string_view item, double quantity, double value, double side = 0) {
  TStockPostingLine l;
  l.CISDRPOH = "01";
  l.SKLAD = "    1";
  l.SKLPOL = item;
  l.MNOZS = quantity;
  l.HODNOTA = value;
  l.VEDLNAKL = side;
  l.CISZAVSTRE = "  120";
  l.CISVYKON = "  40";
  return l;
}

// The group range " 0" to "99" covers every group used here, so a rule is narrowed only by its
// kind and by the performance range.
TStockPostingRule Rule(std::string_view kind, std::string_view md, std::string_view dal, uint8_t typ, uint8_t order,
                       std::string_view perfFrom = "   0", std::string_view perfTo = "9999") {
  return {std::string(kind), " 0", "99", std::string(perfFrom), std::string(perfTo), std::string(md),
          std::string(dal),  typ,  order};
}

class StockPostingTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    ResetStockPostingServices();
    stock.items["12345"] = {"10", Utf8ToKamenicky(" Šroub M6 ")};
    // Group " 7" has no entry in groupAccounts, so a rule with account "999999" cannot be resolved
    // for this item.
    stock.items["777"] = {" 7", "Matice"};
    stock.groupAccounts["10"] = "112100";
    stock.Install();
    // Shown reports are only counted; no viewer opens that would wait for a key.
    recfile::ViewReportHook.Set([this](std::string_view) { ++views; });
  }
  void TearDown() override {
    // The services are reset while the stock member they point to still exists.
    ResetStockPostingServices();
    recfile::ViewReportHook.Reset();
    TTransferTest::TearDown();
  }
  // Posts into the open global linking file, as the run does.
  std::vector<std::string> PostIntoLinkFile() {
    EXPECT_TRUE(PostStockMovementsInRun());
    return Protocol();
  }
  static TLinkRow Row(const TLinkRecord& r) {
    return {FieldText(r.SUAU_R),
            FieldText(r.SUAU_S),
            FieldText(r.TYP),
            FieldText(r.DOKLAD),
            r.MD.ToDouble(),
            r.DAL.ToDouble(),
            common::TrimText(FieldText(r.TEXT))};
  }
  // Mirrors are included here, so a value posting shows up as two rows with accounts and sides
  // swapped.
  std::vector<TLinkRow> Rows() {
    std::vector<TLinkRow> out;
    for (const TLinkRecord& r : LinkRecords()) out.push_back(Row(r));
    return out;
  }
  TFakeStock stock;
  int views = 0;
};

TEST_F(StockPostingTest, RulesPostInTheirOrderAndARuleOutOfOrderIsReportedWithItsFields) {
  // The second rule has order 3 at position 2. It is reported and not posted, so the rows expected
  // below come from the first rule alone.
  stock.rules = {Rule("01", "112100", "131000", 1, 1), Rule("01", "501000", "112100", 1, 3)};
  stock.Document(1, "   501", "01", {MoveLine("12345", 4, 100, 20)});
  const std::vector<std::string> p = PostIntoLinkFile();
  const std::string text = "Příjem Šroub M6 - zaúčtováno programem.";
  EXPECT_THAT(Rows(), ElementsAre(TLinkRow{"112100", "131000", "SK+", "   501", 120, 0, text},
                                  TLinkRow{"131000", "112100", "SK-", "   501", 0, 120, text}));
  const TLinkRecord r = LinkRecords().at(0);
  EXPECT_EQ(r.POHYB, 1);
  // The item number is filled with zeros on the left to 15 characters.
  EXPECT_EQ(FieldText(r.TECHNOL), "000000000012345");
  EXPECT_EQ(FieldText(r.STREDISKO), "  120");
  EXPECT_EQ(FieldText(r.FAKTURA), "2024000017");
  EXPECT_EQ(r.DATUM.Get(), common::DMYToDate(12, 3, 2024));
  EXPECT_EQ(r.DENSPLAT.Get(), common::DayNumberToShortDate(common::DMYToDate(12, 3, 2024)));
  EXPECT_EQ(r.OBDOBI.Get(), common::PeriodNumber("03-24"));
  EXPECT_DOUBLE_EQ(r.MNOZSTVI.ToDouble(), 4);
  const auto block = std::find(p.begin(), p.end(), "Chybné pořadí účtování ...");
  ASSERT_NE(block, p.end());
  // The ten lines before the message are the nine fields of the rule and one empty line; the
  // distance must follow any change to the report's block.
  const std::vector<std::string> fields(block - 10, block);
  EXPECT_THAT(fields,
              ElementsAre("      DP : 01", "   MS od :  0", "   MS do : 99", "Vykon od :    0", "Vykon do : 9999",
                          "  SuAuMD : 501000", " SuAuDal : 112100", "    TypU : 1", "  Poradi : 3", ""));
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
}

// Type 1 posts the value with a mirror and type 2 the quantity of 4 without one, where an empty
// debit account leaves a one-sided record. Type 3 posts nothing and is no error. Account "999999"
// gives way to the account of the item's group, here 112100.
TEST_F(StockPostingTest, RuleTypesDecideAccountsAmountsAndMirrors) {
  struct TCase {
    TStockPostingRule rule;
    std::vector<TLinkRow> rows;
    bool error;
  };
  const std::string text = "Příjem Šroub M6 - zaúčtováno programem.";
  const TCase cases[] = {
      {Rule("01", "112100", "131000", 3, 1), {}, false},
      {Rule("01", "", "999100", 2, 1), {{"999100", "      ", "SK+", "   501", 0, 4, text}}, false},
      {Rule("01", "999200", "999100", 2, 1), {{"999200", "999100", "SK+", "   501", 4, 4, text}}, false},
      {Rule("01", "999999", "131000", 1, 1),
       {{"112100", "131000", "SK+", "   501", 100, 0, text}, {"131000", "112100", "SK-", "   501", 0, 100, text}},
       false},
      // A performance outside every rule: no rule covers the line.
      {Rule("01", "112100", "131000", 1, 1, "  50", "  60"), {}, true},
  };
  stock.Document(1, "   501", "01", {MoveLine("12345", 4, 100)});
  for (const TCase& c : cases) {
    // Each case needs an empty linking file and a fresh run state; otherwise rows and the error
    // flag of the case before would be carried into its checks.
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
    ResetProcessingRun();
    stock.rules = {c.rule};
    EXPECT_TRUE(PostStockMovementsInRun());
    EXPECT_EQ(Rows(), c.rows) << c.rule.SUAUMD << " " << int(c.rule.TYP);
    EXPECT_EQ(ProcessingRun().ProcessingErrors, c.error) << c.rule.SUAUMD << " " << int(c.rule.TYP);
  }
  // Both lines looked for belong to the last case, the only one in which no rule covers the line.
  const std::vector<std::string> p = Protocol();
  EXPECT_THAT(p, Contains(" Výkon        : [  40]"));
  EXPECT_THAT(p, Contains("=== V číselníku zaúčtování pohybu zásob chybí účetní předpis ==="));
}

// Each document brings a different trouble next to something that can still be posted, and the
// last one is clean to show that the run reached the end.
TEST_F(StockPostingTest, FindingsAreReportedAndTheNextLinesAndDocumentsStillPost) {
  stock.rules = {Rule("01", "999999", "131000", 1, 1), Rule("02", "501000", "112100", 1, 1)};
  // Of the three lines only the first posts: item 404 does not exist, and item 777 belongs to a
  // group without an account.
  stock.Document(1, "   601", "01", {MoveLine("12345", 1, 10), MoveLine("404", 1, 10), MoveLine("777", 1, 10)});
  stock.Document(2, "   602", "01", {MoveLine("12345", 1, 30)}, 2);  // the second line is missing
  stock.Document(3, "   603", "02", {});
  stock.headers.back().readable = false;
  stock.Document(4, "   604", "02", {MoveLine("12345", 2, 50)});
  const std::vector<std::string> p = PostIntoLinkFile();
  EXPECT_THAT(p, Contains("=== V matričním souboru chybí skladová položka : 404"));
  EXPECT_THAT(p, Contains("      MS :  7"));
  EXPECT_THAT(p, Contains("[!] Materiálová skupina nebyla v číselníku nalezena ..."));
  EXPECT_THAT(p, Contains("=== Chybí řádek dokladu pohybu číslo :    60202"));
  EXPECT_THAT(p, Contains("=== Nelze načíst doklad pohybu číslo :    603"));
  // The order of the rows does not matter here. Each posted line counts twice, once for its
  // account and once for the mirror's.
  std::multiset<std::string> posted;
  for (const TLinkRow& r : Rows()) posted.insert(r.Document + " " + r.Account);
  EXPECT_EQ(posted, (std::multiset<std::string>{"   601 112100", "   601 131000", "   602 112100", "   602 131000",
                                                "   604 501000", "   604 112100"}));
  EXPECT_EQ(std::count(p.begin(), p.end(), "^28[Zaúčtování pohybu zásob]^29"), 4);
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
}

TEST_F(StockPostingTest, TheStockLinkFileMarksDocumentsOnlyUntilTheFirstError) {
  shell::InstallationRecord().InsOznacVetyUcetUza = 1;
  // The working date is the day written into DATUZA of the marked headers.
  common::SetWorkingDate(common::DMYToDate(31, 3, 2024));
  stock.rules = {Rule("01", "112100", "131000", 1, 1)};
  stock.Document(1, "   701", "01", {MoveLine("12345", 1, 10)});
  stock.Document(2, "   702", "01", {}, 0);  // no lines: posts nothing, still marked
  stock.Document(3, "   703", "01", {MoveLine("404", 1, 10)});
  // Clean, but it follows the error in document 3: it is still posted, yet no longer marked.
  stock.Document(4, "   704", "01", {MoveLine("12345", 1, 10)});
  print::ResetReportOutput();
  EXPECT_FALSE(ProcessStockLinkFile(true));
  EXPECT_EQ(stock.marked,
            (std::map<int32_t, int32_t>{{1, common::DMYToDate(31, 3, 2024)}, {2, common::DMYToDate(31, 3, 2024)}}));
  EXPECT_EQ(views, 1);  // the error protocol was shown
  // The stock linking file holds the two clean documents.
  recfile::PRecordFile file = nullptr;
  ASSERT_TRUE(ledger::OpenLinkFile(file, ledger::lfStock));
  // Documents 701 and 704 post one record and its mirror each, which makes four.
  EXPECT_EQ(recfile::UsedRecordCount(file), 4);
  ledger::CloseLinkFile(file);
  platform::TDosError e{};
  EXPECT_TRUE(platform::FileExists(shell::GetErrorProtocolName(), e));

  // A clean run leaves no error protocol, and without marking nothing is marked.
  stock.headers.erase(stock.headers.begin() + 2);
  // Emptied so that the marks of the first run cannot hide a mark made by the second.
  stock.marked.clear();
  EXPECT_TRUE(ProcessStockLinkFile(false));
  EXPECT_TRUE(stock.marked.empty());
  EXPECT_FALSE(platform::FileExists(shell::GetErrorProtocolName(), e));
  // Still the one view from the first run, since a clean run shows nothing.
  EXPECT_EQ(views, 1);
}

TEST_F(StockPostingTest, WithoutTheStockNothingIsPostedOrMarked) {
  // Undoes the stock that SetUp installed. The posting must then succeed quietly and not report an
  // error.
  ResetStockPostingServices();
  EXPECT_TRUE(PostStockMovementsInRun());
  EXPECT_TRUE(LinkRecords().empty());
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);
}

// Command 140 over a stock linking file: a line per account pair, a line
// per account with its name, the grand total; the last groups come from
// the final flush.
TEST_F(StockPostingTest, TheReportSumsAccountPairsAndAccounts) {
  codelists::OpenChartOfAccounts();
  AddChartAccount("112100", "Materiál na skladě");
  codelists::CloseChartOfAccounts();
  // Runs the command with its question answered yes, splits the written file at its line ends and
  // keeps the pair, account and total lines. The prefixes fit accounts that begin with 1 or 5, so
  // other test accounts would need their own.
  auto report = [this]() {
    ScriptAnswers({true});
    PostStockMovements();
    const std::string text = KamenickyToUtf8(ReadFileBytes(shell::GetFileName(50)));
    std::vector<std::string> lines, body;
    for (size_t at = 0, end; at < text.size(); at = end + 2) {
      // A last line without an ending makes find return npos; the minimum then takes the rest of
      // the text and ends the loop.
      end = std::min(text.find("\r\n", at), text.size());
      lines.push_back(text.substr(at, end - at));
    }
    for (const std::string& l : lines)
      if (l.find("^28 1") == 0 || l.find("^28=") == 0 || l.find("^28 5") == 0) body.push_back(l);
    return body;
  };
  recfile::PRecordFile file = nullptr;
  // With an empty linking file there are no groups to flush, and only the grand total with zeros
  // is left.
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(file, ledger::lfStock));
  ledger::CloseLinkFile(file);
  const std::string rule(48, '=');
  auto amount = [](double v) { return KamenickyToUtf8(common::FormatNumberPicture("#########,##", v)); };
  EXPECT_THAT(report(), ElementsAre("^28" + rule + " " + amount(0) + " " + amount(0) + " =====^29"));

  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(file, ledger::lfStock));
  ledger::SetCurrentMonthType(30);
  // The records are already grouped by account and counter account. 100 and 20.5 make the pair
  // total 120.50, with 7 more the account total is 127.50, and with the last 3 the grand total is
  // 130.50.
  for (auto [account, counter, md] : {std::tuple{"112100", "131000", 100.0},
                                      {"112100", "131000", 20.5},
                                      {"112100", "501000", 7.0},
                                      {"501000", "112100", 3.0}}) {
    TLinkRecord r = MakeLinkRecord(account, counter, "SK+", md, 0);
    ASSERT_TRUE(ledger::AppendLinkRecord(file, r));
  }
  ledger::CloseLinkFile(file);
  const std::string pad(34, ' ');
  // Account 501000 is not in the chart, so its name is empty and dashes fill the space. Name,
  // space and dashes take 40 characters in both account lines: 18 + 1 + 21 and 0 + 1 + 39.
  EXPECT_THAT(report(),
              ElementsAre("^28 112100 131000 " + pad + "      120,50         0,00 ^29",
                          "^28 112100 501000 " + pad + "        7,00         0,00 ^29",
                          "^28 112100 Materiál na skladě ---------------------       127,50         0,00 -----^29",
                          "^28 501000 112100 " + pad + "        3,00         0,00 ^29",
                          "^28 501000  " + std::string(39, '-') + " " + amount(3) + " " + amount(0) + " -----^29",
                          "^28" + rule + " " + amount(130.5) + " " + amount(0) + " =====^29"));
  // One view for each of the two reports, the empty one included.
  EXPECT_EQ(views, 2);
}

// The monthly run posts the stock movements into its linking file; a
// finding only sets the error flag and the run goes on.
TEST_F(MonthlyProcessingTest, TheRunPostsStockMovementsIntoItsLinkFile) {
  // This fixture knows nothing of the stock, so the test installs and removes its own.
  ResetStockPostingServices();
  TFakeStock stock;
  stock.items["12345"] = {"10", "Šroub"};
  stock.rules = {Rule("01", "112100", "131000", 1, 1)};
  stock.Document(1, "   501", "01", {MoveLine("12345", 4, 100), MoveLine("404", 1, 1)});
  stock.Install();
  InitStockPosting();
  shell::InstallationRecord().UctovatSklady = 1;
  // A viewer opened by the run would wait for a key; Esc closes it at once.
  print::ViewerHooks().ViewerKey.Set([] { return platform::kKeyEsc; });
  EXPECT_TRUE(MonthlyProcessing(true));
  EXPECT_TRUE(ErrorMarkExists());
  EXPECT_THAT(RunProtocol(), Contains("=== V matričním souboru chybí skladová položka : 404"));
  // The file is opened again after the run because LinkRecords reads it through the global handle.
  ASSERT_TRUE(ledger::OpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
  int stockRecords = 0;
  // The comparison adds 1 for each stock record. Only item 12345 posts, so its record and the
  // mirror make two.
  for (const TLinkRecord& r : LinkRecords()) stockRecords += FieldText(r.TYP).substr(0, 2) == "SK";
  ledger::CloseLinkFile(ledger::LinkFiles().File);
  EXPECT_EQ(stockRecords, 2);
  print::ResetViewer();
  // The stock is local to this test, so the hooks pointing to it must be gone before it is
  // destroyed.
  ResetStockPostingServices();
}

}  // namespace
}  // namespace orb::closing::test

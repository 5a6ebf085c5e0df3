// Stock movement posting over the stock files of a unit (headers, lines,
// items, posting rules, material groups and movement kinds): the rules
// of one combination posted in their order and a rule out of order
// reported with its fields; value, quantity and unposted rules; the group
// account of "999999"; the findings of a document (unreadable header,
// missing line, missing item, no rule) with the run going on; the marking
// of headers that stops at the first error; the monthly run posting into
// its linking file; the report of command 140 with its group lines and
// totals.
#include "stock/core/stock_posting.h"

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
#include "closing/closing_fixture.h"
#include "closing/run_fixture.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "closing/transfer_fixture.h"
#include "core/stock_files_fixture.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/stock/item_numbers.h"
#include "records/stock/movement_records.h"
#include "records/stock/posting_rules.h"
#include "records/stock/stock_item.h"
#include "stock/core/posting_rules.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "runs/monthly_processing.h"
#include "runs/link_file_reports.h"
#include "closing/core/processing_state.h"

namespace orb::stock::test {
namespace {

using namespace closing::test;
using closing::MonthlyProcessing;
using closing::ProcessingRun;
using closing::ResetProcessingRun;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The stock the posting reads, written into the stock files and code lists
// of the unit: items, posting rules, material groups with their accounts,
// the movement kinds " 1" "Příjem  " and " 2" "Výdej", and movement
// documents of the period (a header and its lines).
struct TStockData {
  // The helpers return void because ASSERT can only be used in such functions. The item file is
  // opened and closed here only if the caller did not have it open already.
  static void AddItem(std::string_view number, std::string_view group, std::string_view name) {
    const bool wasOpen = StockItemFileIsOpen();
    if (!wasOpen) OpenStockItemFile();
    TStockItem i{};
    // This record is stored without normalising, so the warehouse is written padded. MoveLine uses
    // the same five characters, and the two must agree for a line to find its item.
    i.SKLAD = "    1";
    i.SKLPOL = number;
    i.MATSKUP = group;
    i.NAZEVPOL = name;
    ASSERT_TRUE(recfile::AddRecordWithKeys(StockItems().File, reinterpret_cast<uint8_t*>(&i)));
    if (!wasOpen) CloseStockItemFile();
  }
  // Only groups added here can replace 999999. An item whose group is not in the list leads to a
  // finding instead of a posting.
  static void AddGroup(std::string_view group, std::string_view account) {
    codelists::OpenMaterialGroups();
    codelists::TMaterialGroupRecord g{};
    g.CisMaSku = group, g.NazMaSku = "Skupina", g.SuAu = account;
    codelists::NormalizeMaterialGroupRecord(g);
    ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MaterialGroupList().File, reinterpret_cast<uint8_t*>(&g)));
    codelists::CloseMaterialGroups();
  }
  // The kinds are stored as " 1" and " 2" while documents carry "01" and "02"; the expected text
  // "Příjem Šroub M6" shows that the lookup bridges the two forms. The trailing blanks of the
  // first name must not reach that text.
  static void AddKinds() {
    codelists::OpenMovementKinds();
    for (auto [number, name] : {std::pair{" 1", "Příjem  "}, {" 2", "Výdej"}}) {
      codelists::TMovementKindRecord k{};
      k.CisDrPoh = number;
      // The expected texts are UTF-8, but records hold Kamenický bytes, so the name is converted
      // before it is stored.
      k.NazDrPoh = Utf8ToKamenicky(name);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MovementKindList().File, reinterpret_cast<uint8_t*>(&k)));
    }
    codelists::CloseMovementKinds();
  }
  // The rules in place of those stored.
  static void SetRules(const std::vector<TStockPostingRule>& rules) {
    OpenStockPostingRules();
    recfile::TRecordFile* f = StockPostingRules().File;
    // The scan starts at 1 and stops before the file size, since slot 0 holds no rule.
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      TStockPostingRule r{};
      // Freed slots stay within the file size, so they are recognised and passed over. The record
      // is read first because the delete takes its contents together with its number.
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n) &&
          !codelists::IsDeletedSlot(reinterpret_cast<uint8_t*>(&r))) {
        ASSERT_TRUE(recfile::DeleteRecordWithKeys(f, reinterpret_cast<uint8_t*>(&r), n));
      }
    }
    recfile::ResetEngineStatus();
    // The rules are taken by value because AddRecordWithKeys wants a writable record, while the
    // caller's list is const.
    for (TStockPostingRule r : rules) ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<uint8_t*>(&r)));
    CloseStockPostingRules();
  }

  // A document of the period with its lines (kind as the header keeps it).
  static void Document(std::string_view doklad, std::string_view kind, const std::vector<TStockMovementLine>& docLines,
                       int lineCount = -1) {
    // Both files are opened and closed within this helper, so the posting under test finds them
    // closed and opens them itself.
    OpenMovementHeaders();
    OpenMovementLines();
    TStockMovementHeader h{};
    h.OBDOBI = "03-24";
    h.CISDRPOH = kind;
    h.DOKLAD = doklad;
    h.FAKTURA = "2024000017";
    h.DATPOHYB = common::DMYToDate(12, 3, 2024);
    h.POCETPOLOZ = uint8_t(lineCount < 0 ? int(docLines.size()) : lineCount);
    ASSERT_TRUE(recfile::AddRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h)));
    for (size_t i = 0; i < docLines.size(); ++i) {
      TStockMovementLine l = docLines[i];
      // The line key is the document and a two-digit number counted from 1, so the first line of "
      // 501" gets "   50101". It replaces whatever MoveLine left in the field.
      l.CISVETY = AppendTwoDigitNumber(doklad, uint8_t(i + 1));
      l.DOKLAD = doklad;
      ASSERT_TRUE(recfile::AddRecordWithKeys(MovementLines().File, reinterpret_cast<uint8_t*>(&l)));
    }
    CloseMovementLines();
    CloseMovementHeaders();
  }
  // Calls f with each live header and its record number.
  template <typename F>
  static void ForEachHeader(F f) {
    // The header file stays open while f runs, and it is closed at the end. So f should only
    // collect what it needs and must not call a helper that opens or closes the same file.
    OpenMovementHeaders();
    recfile::TRecordFile* file = MovementHeaders().File;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(file); ++n) {
      TStockMovementHeader h{};
      // A fresh record is used for each slot, and f sees it only if the read succeeded and the
      // slot is not a freed one.
      if (recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&h), n) &&
          !codelists::IsDeletedSlot(reinterpret_cast<uint8_t*>(&h)))
        f(h, n);
    }
    recfile::ResetEngineStatus();
    CloseMovementHeaders();
  }
  // The header's record freed while its keys stay: the index names a
  // document that cannot be read.
  static void MakeUnreadable(std::string_view doklad) {
    // The scan numbers records from 1, so 0 can stand for a document that was not found.
    int32_t record = 0;
    ForEachHeader([&](const TStockMovementHeader& h, int32_t n) {
      if (h.DOKLAD.view() == doklad) record = n;
    });
    ASSERT_NE(record, 0);
    // The file is opened again because ForEachHeader has closed it. The record number noted in the
    // scan is still valid, as nothing was written in between.
    OpenMovementHeaders();
    ASSERT_TRUE(recfile::DeleteRecordOnly(MovementHeaders().File, record));
    CloseMovementHeaders();
  }
  static void RemoveDocument(std::string_view doklad) {
    OpenMovementHeaders();
    TStockMovementHeader h{};
    // Only the document number is filled in, because it is the main key the header is looked up
    // by. The lookup also gives the record number the delete needs. The document's lines stay in
    // their file.
    h.DOKLAD = doklad;
    int32_t n = 0;
    ASSERT_TRUE(recfile::ReadRecordByMainKeyRef(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), n));
    ASSERT_TRUE(recfile::DeleteRecordWithKeys(MovementHeaders().File, reinterpret_cast<uint8_t*>(&h), n));
    CloseMovementHeaders();
  }
  // The posting dates written into the headers, by document.
  static std::map<std::string, int32_t> Marked() {
    std::map<std::string, int32_t> out;
    ForEachHeader([&](const TStockMovementHeader& h, int32_t) {
      // Document writes headers with a zero date, so any other value means that a run has marked
      // them. Unmarked documents are left out of the map, which makes an empty map mean that
      // nothing was marked.
      if (h.DATUZA != 0) out[h.DOKLAD.str()] = h.DATUZA;
    });
    return out;
  }
  static void ClearMarks() {
    OpenMovementHeaders();
    recfile::TRecordFile* file = MovementHeaders().File;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(file); ++n) {
      TStockMovementHeader h{};
      if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&h), n) ||
          codelists::IsDeletedSlot(reinterpret_cast<uint8_t*>(&h)))
        continue;
      // UpdateRecord takes the old and the new image, so the record as read is kept and the date
      // is cleared in a copy.
      TStockMovementHeader cleared = h;
      cleared.DATUZA = 0;
      ASSERT_TRUE(recfile::UpdateRecord(file, reinterpret_cast<uint8_t*>(&h), reinterpret_cast<uint8_t*>(&cleared), n));
    }
    recfile::ResetEngineStatus();
    CloseMovementHeaders();
  }
};

// The stock's settings of a unit (item numbers of up to 5 digits) and its
// movement kinds.
void SetUpStockUnit() {
  SetUpStockUnitSettings(5);
  TStockData::AddKinds();
}

// The document and the line key are left blank for Document to fill in. The performance 40 lies
// within the default range of Rule but outside the range 50 to 60 used for the uncovered case.
TStockMovementLine MoveLine(std::string_view item, double quantity, double value, double side = 0) {
  TStockMovementLine l{};
  // The line says "01" even when it is put into a document of kind "02". Document 604 still posts
  // by the "02" rule, so the header's kind decides.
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

// By default a rule covers every group from 0 to 99 and every performance from 0 to 9999. The
// ranges are written padded because these records are stored without normalising. In the cases
// below type 1 posts the value, type 2 the quantity and type 3 nothing.
TStockPostingRule Rule(std::string_view kind, std::string_view md, std::string_view dal, uint8_t typ, uint8_t order,
                       std::string_view perfFrom = "   0", std::string_view perfTo = "9999") {
  TStockPostingRule r{};
  r.CISDRPOH = kind, r.CISMASKUOD = " 0", r.CISMASKUDO = "99", r.CISVYKONOD = perfFrom, r.CISVYKONDO = perfTo;
  r.SUAUMD = md, r.SUAUDAL = dal, r.TYP = typ, r.PORADI = order;
  return r;
}

class StockPostingTest : public TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    SetUpStockUnit();
    // Item 12345 belongs to group 10, which has an account, and item 777 to group 7, which has
    // none. The blanks around the first name must be gone from the posting text.
    TStockData::AddItem("12345", "10", Utf8ToKamenicky(" Šroub M6 "));
    TStockData::AddItem("777", " 7", "Matice");
    TStockData::AddGroup("10", "112100");
    // The hook counts the reports that would be shown instead of opening a viewer. It captures
    // this object, so it has to be reset before the fixture goes away.
    recfile::ViewReportHook.Set([this](std::string_view) { ++views; });
  }
  void TearDown() override {
    recfile::ViewReportHook.Reset();
    TTransferTest::TearDown();
  }
  // Posts into the open global linking file, as the run does.
  std::vector<std::string> PostIntoLinkFile() {
    // PostStockMovementsInRun returns true even when there are findings; those show in the
    // protocol and in ProcessingErrors.
    EXPECT_TRUE(PostStockMovementsInRun());
    return Protocol();
  }
  // Only the text is trimmed. The other fields keep their padding, so an empty account is compared
  // as six blanks.
  static TLinkRow Row(const TLinkRecord& r) {
    return {FieldText(r.SUAU_R),
            FieldText(r.SUAU_S),
            FieldText(r.TYP),
            FieldText(r.DOKLAD),
            r.MD.ToDouble(),
            r.DAL.ToDouble(),
            common::TrimText(FieldText(r.TEXT))};
  }
  std::vector<TLinkRow> Rows() {
    std::vector<TLinkRow> out;
    for (const TLinkRecord& r : LinkRecords()) out.push_back(Row(r));
    return out;
  }
  int views = 0;
};

TEST_F(StockPostingTest, RulesPostInTheirOrderAndARuleOutOfOrderIsReportedWithItsFields) {
  // The orders are 1 and 3. The second rule should carry 2, so it is reported and not posted,
  // while the first one still posts.
  TStockData::SetRules({Rule("01", "112100", "131000", 1, 1), Rule("01", "501000", "112100", 1, 3)});
  // The side cost is added to the value, so 100 and 20 are posted as 120.
  TStockData::Document("   501", "01", {MoveLine("12345", 4, 100, 20)});
  const std::vector<std::string> p = PostIntoLinkFile();
  const std::string text = "Příjem Šroub M6 - zaúčtováno programem.";
  EXPECT_THAT(Rows(), ElementsAre(TLinkRow{"112100", "131000", "SK+", "   501", 120, 0, text},
                                  TLinkRow{"131000", "112100", "SK-", "   501", 0, 120, text}));
  const TLinkRecord r = LinkRecords().at(0);
  EXPECT_EQ(r.POHYB, 1);
  EXPECT_EQ(FieldText(r.TECHNOL), "000000000012345");
  EXPECT_EQ(FieldText(r.STREDISKO), "  120");
  EXPECT_EQ(FieldText(r.FAKTURA), "2024000017");
  EXPECT_EQ(r.DATUM.Get(), common::DMYToDate(12, 3, 2024));
  EXPECT_EQ(r.DENSPLAT.Get(), common::DayNumberToShortDate(common::DMYToDate(12, 3, 2024)));
  EXPECT_EQ(r.OBDOBI.Get(), common::PeriodNumber("03-24"));
  EXPECT_DOUBLE_EQ(r.MNOZSTVI.ToDouble(), 4);
  // The search result is checked before the lines in front of it are taken, since stepping back
  // from the end would pick unrelated lines.
  const auto block = std::find(p.begin(), p.end(), "Chybné pořadí účtování ...");
  ASSERT_NE(block, p.end());
  // The block before the message is nine fields of the rule and an empty line, ten in all.
  const std::vector<std::string> fields(block - 10, block);
  EXPECT_THAT(fields,
              ElementsAre("      DP : 01", "   MS od :  0", "   MS do : 99", "Vykon od :    0", "Vykon do : 9999",
                          "  SuAuMD : 501000", " SuAuDal : 112100", "    TypU : 1", "  Poradi : 3", ""));
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
}

TEST_F(StockPostingTest, RuleTypesDecideAccountsAmountsAndMirrors) {
  // One rule, the records it should give for the same document, and whether the run should note an
  // error.
  struct TCase {
    TStockPostingRule rule;
    std::vector<TLinkRow> rows;
    bool error;
  };
  const std::string text = "Příjem Šroub M6 - zaúčtováno programem.";
  // Type 3 posts nothing and is no error. Type 2 without a debit account gives one record with the
  // quantity 4 on the credit side. With both accounts it has 4 on each side and no mirror. In the
  // 999999 case the account of group 10 appears in the record and in its mirror.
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
  TStockData::Document("   501", "01", {MoveLine("12345", 4, 100)});
  for (const TCase& c : cases) {
    // Each case starts with a new linking file and a reset run. Otherwise the records and the
    // error flag of the previous case would show up in this one.
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
    ResetProcessingRun();
    TStockData::SetRules({c.rule});
    EXPECT_TRUE(PostStockMovementsInRun());
    EXPECT_EQ(Rows(), c.rows) << c.rule.SUAUMD.str() << " " << int(c.rule.TYP);
    EXPECT_EQ(ProcessingRun().ProcessingErrors, c.error) << c.rule.SUAUMD.str() << " " << int(c.rule.TYP);
  }
  // The protocol is read after the loop, and its last finding comes from the case with the range
  // 50 to 60, which performance 40 misses.
  const std::vector<std::string> p = Protocol();
  EXPECT_THAT(p, Contains(" Výkon        : [  40]"));
  EXPECT_THAT(p, Contains("=== V číselníku zaúčtování pohybu zásob chybí účetní předpis ==="));
}

TEST_F(StockPostingTest, FindingsAreReportedAndTheNextLinesAndDocumentsStillPost) {
  // The "01" rule needs the group's account and the "02" rule does not, so a group without an
  // account stops only lines of the first kind.
  TStockData::SetRules({Rule("01", "999999", "131000", 1, 1), Rule("02", "501000", "112100", 1, 1)});
  // The first line posts, the second names an item that does not exist, and the third has an item
  // whose group 7 is not in the list.
  TStockData::Document("   601", "01", {MoveLine("12345", 1, 10), MoveLine("404", 1, 10), MoveLine("777", 1, 10)});
  TStockData::Document("   602", "01", {MoveLine("12345", 1, 30)}, 2);  // the second line is missing
  TStockData::Document("   603", "02", {});
  TStockData::Document("   604", "02", {MoveLine("12345", 2, 50)});
  // Document 603 lies between two others, so the postings of 604 prove that the run goes on past
  // an unreadable header.
  TStockData::MakeUnreadable("   603");
  const std::vector<std::string> p = PostIntoLinkFile();
  EXPECT_THAT(p, Contains("=== V matričním souboru chybí skladová položka : 404"));
  EXPECT_THAT(p, Contains("      MS :  7"));
  EXPECT_THAT(p, Contains("[!] Materiálová skupina nebyla v číselníku nalezena ..."));
  EXPECT_THAT(p, Contains("=== Chybí řádek dokladu pohybu číslo :    60202"));
  EXPECT_THAT(p, Contains("=== Nelze načíst doklad pohybu číslo :    603"));
  std::multiset<std::string> posted;
  for (const TLinkRow& r : Rows()) posted.insert(r.Document + " " + r.Account);
  // Each posted line gives a record and a mirror, hence two entries per document. Document 601 has
  // only one such pair, although it has three lines.
  EXPECT_EQ(posted, (std::multiset<std::string>{"   601 112100", "   601 131000", "   602 112100", "   602 131000",
                                                "   604 501000", "   604 112100"}));
  EXPECT_EQ(std::count(p.begin(), p.end(), "^28[Zaúčtování pohybu zásob]^29"), 4);
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);
}

TEST_F(StockPostingTest, TheStockLinkFileMarksDocumentsOnlyUntilTheFirstError) {
  // The setting stays on for both runs below, so only the argument of ProcessStockLinkFile differs
  // between marking and not marking.
  shell::InstallationRecord().InsOznacVetyUcetUza = 1;
  // The working date is what gets written into the headers as the posting date.
  common::SetWorkingDate(common::DMYToDate(31, 3, 2024));
  TStockData::SetRules({Rule("01", "112100", "131000", 1, 1)});
  TStockData::Document("   701", "01", {MoveLine("12345", 1, 10)});
  TStockData::Document("   702", "01", {}, 0);  // no lines: posts nothing, still marked
  // This is the first error. Document 704 after it is in order and still posts, but it is not
  // marked any more.
  TStockData::Document("   703", "01", {MoveLine("404", 1, 10)});
  TStockData::Document("   704", "01", {MoveLine("12345", 1, 10)});
  print::ResetReportOutput();
  EXPECT_FALSE(ProcessStockLinkFile(true));
  EXPECT_EQ(TStockData::Marked(), (std::map<std::string, int32_t>{{"   701", common::DMYToDate(31, 3, 2024)},
                                                                  {"   702", common::DMYToDate(31, 3, 2024)}}));
  EXPECT_EQ(views, 1);  // the error protocol was shown
  // The stock linking file holds the two clean documents.
  recfile::PRecordFile file = nullptr;
  ASSERT_TRUE(ledger::OpenLinkFile(file, ledger::lfStock));
  // Documents 701 and 704 give a record and a mirror each, which makes four. Document 702 has no
  // lines and adds none.
  EXPECT_EQ(recfile::UsedRecordCount(file), 4);
  ledger::CloseLinkFile(file);
  platform::TDosError e{};
  EXPECT_TRUE(platform::FileExists(shell::GetErrorProtocolName(), e));

  // A clean run leaves no error protocol, and without marking nothing is marked.
  TStockData::RemoveDocument("   703");
  // The marks of the first run are still in the headers and would hide whether the second run
  // writes any.
  TStockData::ClearMarks();
  EXPECT_TRUE(ProcessStockLinkFile(false));
  EXPECT_TRUE(TStockData::Marked().empty());
  EXPECT_FALSE(platform::FileExists(shell::GetErrorProtocolName(), e));
  // The count is still 1, so the second run showed no protocol.
  EXPECT_EQ(views, 1);
}

TEST_F(StockPostingTest, WithoutMovementDocumentsNothingIsPostedOrMarked) {
  // With no header in the file there is nothing to look up, so the missing rules are not reported
  // either.
  EXPECT_TRUE(PostStockMovementsInRun());
  EXPECT_TRUE(LinkRecords().empty());
  EXPECT_FALSE(ProcessingRun().ProcessingErrors);
}

// Command 140 over a stock linking file: a line per account pair, a line
// per account with its name, the grand total; the last groups come from
// the final flush.
TEST_F(StockPostingTest, TheReportSumsAccountPairsAndAccounts) {
  // Only 112100 gets a name in the chart. Account 501000 is left out to show its total line
  // without one.
  codelists::OpenChartOfAccounts();
  AddChartAccount("112100", "Materiál na skladě");
  codelists::CloseChartOfAccounts();
  auto report = [this]() {
    // The command asks a question before it prints, and this answers it with yes.
    ScriptAnswers({true});
    PostStockMovements();
    const std::string text = KamenickyToUtf8(ReadFileBytes(shell::GetFileName(50)));
    std::vector<std::string> lines, body;
    // The text is cut at each line end. When no further one is found, the end is taken as the size
    // of the text, so a last line without a line end is kept and the loop stops.
    for (size_t at = 0, end; at < text.size(); at = end + 2) {
      end = std::min(text.find("\r\n", at), text.size());
      lines.push_back(text.substr(at, end - at));
    }
    // Only detail lines, account totals and the grand total are kept, by the way they begin.
    // Headings and other lines of the report are not compared.
    for (const std::string& l : lines)
      if (l.find("^28 1") == 0 || l.find("^28=") == 0 || l.find("^28 5") == 0) body.push_back(l);
    return body;
  };
  recfile::PRecordFile file = nullptr;
  // An empty linking file must still give the grand total line, with zeros and no group lines
  // before it.
  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(file, ledger::lfStock));
  ledger::CloseLinkFile(file);
  const std::string rule(48, '=');
  auto amount = [](double v) { return KamenickyToUtf8(common::FormatNumberPicture("#########,##", v)); };
  EXPECT_THAT(report(), ElementsAre("^28" + rule + " " + amount(0) + " " + amount(0) + " =====^29"));

  ASSERT_TRUE(ledger::CreateAndOpenLinkFile(file, ledger::lfStock));
  ledger::SetCurrentMonthType(30);
  // The first two records share an account pair and are summed to 120.50. The third adds 7.00, so
  // account 112100 comes to 127.50, and the 3.00 of 501000 brings the grand total to 130.50.
  for (auto [account, counter, md] : {std::tuple{"112100", "131000", 100.0},
                                      {"112100", "131000", 20.5},
                                      {"112100", "501000", 7.0},
                                      {"501000", "112100", 3.0}}) {
    TLinkRecord r = MakeLinkRecord(account, counter, "SK+", md, 0);
    ASSERT_TRUE(ledger::AppendLinkRecord(file, r));
  }
  ledger::CloseLinkFile(file);
  const std::string pad(34, ' ');
  EXPECT_THAT(report(),
              ElementsAre("^28 112100 131000 " + pad + "      120,50         0,00 ^29",
                          "^28 112100 501000 " + pad + "        7,00         0,00 ^29",
                          "^28 112100 Materiál na skladě ---------------------       127,50         0,00 -----^29",
                          "^28 501000 112100 " + pad + "        3,00         0,00 ^29",
                          "^28 501000  " + std::string(39, '-') + " " + amount(3) + " " + amount(0) + " -----^29",
                          "^28" + rule + " " + amount(130.5) + " " + amount(0) + " =====^29"));
  // Each of the two reports was shown once.
  EXPECT_EQ(views, 2);
}

// The monthly run posts the stock movements into its linking file; a
// finding only sets the error flag and the run goes on.
TEST_F(MonthlyProcessingTest, TheRunPostsStockMovementsIntoItsLinkFile) {
  SetUpStockUnit();
  TStockData::AddItem("12345", "10", Utf8ToKamenicky("Šroub"));
  TStockData::SetRules({Rule("01", "112100", "131000", 1, 1)});
  // The first line can be posted and the second names an item that does not exist, so one run
  // shows both a posting and a finding.
  TStockData::Document("   501", "01", {MoveLine("12345", 4, 100), MoveLine("404", 1, 1)});
  // This setting makes the monthly run include the stock movements.
  shell::InstallationRecord().UctovatSklady = 1;
  // The viewer gets Esc as its key, so it closes by itself and the test does not wait for input.
  print::ViewerHooks().ViewerKey.Set([] { return platform::kKeyEsc; });
  // The run returns true in spite of the missing item. The finding is seen only in the error mark
  // and the protocol.
  EXPECT_TRUE(MonthlyProcessing(true));
  EXPECT_TRUE(ErrorMarkExists());
  EXPECT_THAT(RunProtocol(), Contains("=== V matričním souboru chybí skladová položka : 404"));
  ASSERT_TRUE(ledger::OpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
  int stockRecords = 0;
  // Stock records are told by a type that begins with SK, so both the SK+ record and its SK-
  // mirror count. The other postings of the run are passed over.
  for (const TLinkRecord& r : LinkRecords()) stockRecords += FieldText(r.TYP).substr(0, 2) == "SK";
  ledger::CloseLinkFile(ledger::LinkFiles().File);
  // Item 12345 gives a record and its mirror, and the line with item 404 gives none.
  EXPECT_EQ(stockRecords, 2);
  print::ResetViewer();
}

// 312 and 135 build their linking files from the documents alone and
// leave the ledger, the processed mark and (without errors) no error
// protocol behind: the account cards take no stock movements, the sales
// analysis posts them into its own work file; the next monthly run
// rebuilds the complete file.
TEST_F(MonthlyProcessingTest, LinkFilesForReportsHoldTheDocumentsOnlyAndLeaveNoMark) {
  SetUpStockUnit();
  TStockData::AddItem("12345", "10", Utf8ToKamenicky("Šroub"));
  // The rule names 112000 directly, so no material group has to be stored for this test.
  TStockData::SetRules({Rule("01", "112000", "501000", 1, 1)});
  TStockData::Document("   501", "01", {MoveLine("12345", 4, 50)});
  shell::InstallationRecord().UctovatSklady = 1;
  auto stockRecords = [](uint8_t kind) {
    EXPECT_TRUE(ledger::OpenLinkFile(ledger::LinkFiles().File, kind));
    int n = 0;
    // Only the first account is compared. The mirror has 501000 there, so one stock posting counts
    // as 1 and not 2.
    for (const TLinkRecord& r : LinkRecords()) n += FieldText(r.SUAU_R) == "112000";
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    return n;
  };
  ASSERT_TRUE(MonthlyProcessing(true));
  EXPECT_EQ(stockRecords(ledger::lfPeriod), 1);
  // The ledger is captured after the monthly run and compared after the account cards, to show
  // that building their file changes nothing in it.
  const std::multiset<std::string> ledger = LedgerImages();
  // The mark is set on purpose, so that its absence after the account cards shows that they
  // removed it.
  closing::SetProcessedStamp(true);
  platform::TDosError e{};

  ASSERT_TRUE(closing::PrintLinkAccountCards());
  // The period file was built again without stock, so the posting counted before is gone from it.
  EXPECT_EQ(stockRecords(ledger::lfPeriod), 0);
  EXPECT_TRUE(ledger::OpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
  EXPECT_EQ(LinkRecords().size(), 8u);  // four document postings and their mirrors
  ledger::CloseLinkFile(ledger::LinkFiles().File);
  EXPECT_EQ(LedgerImages(), ledger);
  EXPECT_FALSE(platform::FileExists(closing::ProcessedStampName(), e));
  EXPECT_FALSE(platform::FileExists(shell::GetErrorProtocolName(), e));
  EXPECT_EQ(ledger::CurrentMonthType(), 1);

  // The sales analysis uses its own file kind and does post the stock movement there, which the
  // count of 1 confirms.
  ASSERT_TRUE(closing::AnalyseSales(ledger::lfStockExchange));
  EXPECT_EQ(stockRecords(ledger::lfStockExchange), 1);
  EXPECT_FALSE(platform::FileExists(shell::GetErrorProtocolName(), e));
  // The path is kept in a variable because it is checked twice, once while the work file exists
  // and once after it is deleted.
  const std::string work = ledger::LinkFilePath(ledger::lfStockExchange) + ".DAT";
  EXPECT_TRUE(platform::FileExists(work, e));
  closing::DeleteSalesAnalysisFile(ledger::lfStockExchange);
  EXPECT_FALSE(platform::FileExists(work, e));

  // The account cards left a period file without stock movements. Another monthly run has to bring
  // the stock posting back.
  ASSERT_TRUE(MonthlyProcessing(true));
  EXPECT_EQ(stockRecords(ledger::lfPeriod), 1);
}

}  // namespace
}  // namespace orb::stock::test

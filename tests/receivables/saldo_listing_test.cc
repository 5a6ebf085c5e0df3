// The saldokonto listings by due date and by invoices: the day list and the
// day bands, the balance selection, the settings files, the merge of the
// entries of an invoice, and the report of a run against a golden text.
#include "receivables/core/saldo_listing.h"
#include "base/progress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/source_tree.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "recfile/key_encoders.h"
#include "print/screens/viewer_screen.h"
#include "partners/core/customers.h"
#include "receivables/micro_saldo_fixture.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/date_text.h"
#include "common/ini_file.h"
#include "common/report_hooks.h"

namespace orb::receivables {
namespace {

using namespace orb::receivables::test;

// A limit lower than an earlier one is dropped, while an equal one stays: "90,30,60" leaves "90,"
// but "30,30,60" keeps all three. Blanks go, a missing closing comma is added, and an empty list
// stays empty.
TEST(SaldoListingConditionsTest, DayListNormalisation) {
  const struct {
    const char* given;
    const char* normalised;
  } cases[] = {{"90,30,60", "90,"},
               {"30,30,60", "30,30,60,"},
               {"30,60,90", "30,60,90,"},
               {" 30 , 60 ,", "30,60,"},
               {"", ""},
               {"30,60,90,", "30,60,90,"}};
  for (const auto& c : cases) EXPECT_EQ(NormalizedDayLimits(c.given), c.normalised) << c.given;
}

// A difference below 0.01 counts as settled: 100.009 against 100.00 is settled, 100.01 against
// 100.00 is not. Overpaid needs DAL above MD, so 90.00 against 100.00 is chosen and the reverse is
// not.
TEST(SaldoListingConditionsTest, BalanceSelection) {
  const struct {
    uint8_t selection;
    double md, dal;
    bool selected;
  } cases[] = {{sbsUnpaid, 100.00, 100.00, false},     {sbsUnpaid, 100.00, 40.00, true},
               {sbsSettled, 100.009, 100.00, true},    {sbsSettled, 100.01, 100.00, false},
               {sbsUnsettled, 100.009, 100.00, false}, {sbsOverpaid, 90.00, 100.00, true},
               {sbsOverpaid, 100.00, 90.00, false},    {sbsAll, 1.00, 0.00, true}};
  // The selection is a uint8_t, which a stream would print as a character; the cast makes the
  // failure message show its number.
  for (const auto& c : cases)
    EXPECT_EQ(BalanceSelected(c.selection, c.md, c.dal), c.selected) << int(c.selection) << " " << c.md << " " << c.dal;
}

// Three limits make five bands. Band 0 takes everything not yet past due, the due day itself
// included, and a limit belongs to the band it closes: 30 days fall in band 1, 31 in band 2.
// Whatever exceeds the last limit, such as 91, goes to band 4.
TEST(SaldoListingBandsTest, BandsOfDaysAndTheirLabels) {
  TSaldoListing l(slsReceivables, sllDueDate);
  l.conditions.dayLimits = "30,60,90";
  ParseDayLimits(l);
  const struct {
    int32_t days;
    int band;
    const char* label;
  } cases[] = {{-15, 0, "Ve lhůtě splatnosti "},
               {0, 0, "Ve lhůtě splatnosti "},
               {1, 1, "1..30 dnů po lhůtě splatnosti "},
               {30, 1, "1..30 dnů po lhůtě splatnosti "},
               {31, 2, "31..60 dnů po lhůtě splatnosti "},
               {90, 3, "61..90 dnů po lhůtě splatnosti "},
               {91, 4, "91 a více dnů po lhůtě splatnosti "}};
  for (const auto& c : cases) {
    EXPECT_EQ(BandOfDays(l, c.days), c.band) << c.days;
    EXPECT_EQ(PlainMessageText(BandLabel(l, c.band)), c.label) << c.days;
  }
}

// Fixture for the runs over files. The phases share process-wide state besides the listing object,
// and SetUp and TearDown put it back so that one test does not affect the next.
class SaldoListingTest : public TSaldoTest {
 protected:
  void SetUp() override {
    TSaldoTest::SetUp();
    print::ResetReportOutput();
    print::InitReportOutput();
    CurrentSaldoListing() = nullptr;
  }
  // Begin stores the address of a listing that is local to the test body and gone by now, so the
  // pointer is cleared. An interrupt flag left set would stop the listing of the next test.
  void TearDown() override {
    print::ResetReportOutput();
    common::ResetReportHooks();
    CurrentSaldoListing() = nullptr;
    progress::Interrupted() = false;
    TSaldoTest::TearDown();
  }
  static int32_t D(int d, int m, int y) { return common::DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }
  static TSaldoRecord Item(std::string_view account, std::string_view invoice, char type, double md, double dal,
                           int32_t date, std::string_view text = "") {
    TSaldoRecord r = Entry(account, invoice, "10", type, md, dal, date);
    r.TEXT.Assign(text);
    return r;
  }
  // The three invoices of one customer at 31.03.2024: one paid, one 45 days
  // past due and paid in part, one due in 15 days.
  static std::vector<TSaldoRecord> ThreeInvoices() {
    // Left at that date: 1001 has 1000 - 1000 = 0, 1002 has 2000 - 500 = 1500, 1003 has 300. The
    // 45 days of 1002 run from 15.02. to 31.03.: 14 to the end of the leap-year February and 31 in
    // March.
    return {Item("311000", "1001", 'O', 1000, 0, D(15, 3, 2024), "Odběratel A"_kam),
            Item("311000", "1001", 'B', 0, 1000, D(20, 3, 2024)),
            Item("311000", "1002", 'O', 2000, 0, D(15, 2, 2024), "Odběratel B"_kam),
            Item("311000", "1002", 'B', 0, 500, D(10, 3, 2024)),
            Item("311000", "1003", 'O', 300, 0, D(15, 4, 2024), "Odběratel C"_kam)};
  }
  // Opens the report output, the saldokonto and the sort work file of a
  // listing over the default account sets.
  void Begin(TSaldoListing& l) {
    // The account sets are overwritten whatever the test has put there; the invoice range and the
    // listing date are filled only when unset. A test that needs other accounts has to open its
    // files itself, as the both-sets test does.
    l.conditions.receivableAccounts = "311,315,335,35,378";
    l.conditions.payableAccounts = "321,325,333,36,379";
    if (l.conditions.invoiceNumbers.empty()) l.conditions.invoiceNumbers = "1..9999999999";
    if (l.conditions.listingDate == 0) l.conditions.listingDate = D(31, 3, 2024);
    // Field presence and line layout are set from the conditions, so a test must finish filling
    // those before it calls Begin or Run.
    SetSaldoListingFieldPresence(l.conditions);
    SetSaldoListingLineLayout(l.conditions);
    l.reportFile = shell::GetListFolder() + "LISTING.TXT";
    print::ReportOutput().ReportFileName = l.reportFile;
    // Set before the report opens, because SaldoListingPageHeader is handed over as a bare
    // function with no listing passed along.
    CurrentSaldoListing() = &l;
    // OpenReportOutput answers false when the report did open, the reverse of the two opens below.
    EXPECT_FALSE(print::OpenReportOutput(SaldoListingPageHeader));
    EXPECT_TRUE(OpenSaldo());
    EXPECT_TRUE(l.OpenSaldoListingSortFile());
  }
  // The phases hand the items on through the sort file, so their order is fixed and the file can
  // be closed only after all three. The calls are made even after a stop; it is up to the phases
  // to see that they have nothing to do.
  void Phases(TSaldoListing& l) {
    FilterSaldoItems(l);
    SortSaldoItems(l);
    WriteSaldoListing(l);
    l.CloseSaldoListingSortFile();
    CloseSaldo();
  }
  // Runs the phases of a listing into its report file: its lines.
  std::vector<std::string> Run(TSaldoListing& l) {
    Begin(l);
    Phases(l);
    WriteListingConditions(l);
    print::CloseReportOutput();
    return ReportFileLines(l.reportFile);
  }
  // The lines after the column header that closes the page header.
  static std::vector<std::string> Body(const std::vector<std::string>& lines, std::string_view header) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].compare(0, header.size(), header) == 0)
        return std::vector<std::string>(lines.begin() + long(i) + 1, lines.end());
    // The failure is recorded but the caller goes on with an empty body, in which a loop over its
    // lines checks nothing; such a test fails through this line alone.
    ADD_FAILURE() << "no column header " << header;
    return {};
  }
};

// A golden text of the fixtures folder (UTF-8).
std::string Golden(const std::string& name) {
  const char* src = orb::test_folders::SourceDir();
  // Binary mode keeps the line ends as stored, since the text is compared byte for byte. A missing
  // file fails the expectation below and yields an empty text.
  std::ifstream in(std::string(src) + "/tests/receivables/fixtures/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SaldoListingTest, ReceivablesByDueDateMatchTheGoldenText) {
  WriteSaldoFile(PeriodSaldo(), ThreeInvoices());
  TSaldoListing l(slsReceivables, sllDueDate);
  l.conditions.dayLimits = "30,60,90,";
  l.conditions.remainingThreshold = 1.00;
  l.conditions.amountColumns = l.conditions.bandOverview = l.conditions.blankAfterTotal = true;
  l.conditions.conditionsAtEnd = true;
  const std::vector<std::string> lines = Run(l);
  const std::string all = JoinedLines(lines);
  EXPECT_NE(all.find("Saldokonto 03-2024"), std::string::npos) << all;
  EXPECT_NE(all.find("Pohledávky - stav ke dni : 31.03.2024"), std::string::npos) << all;
  EXPECT_NE(all.find("položky podle podle lhůty splatnosti"), std::string::npos) << all;
  EXPECT_EQ(JoinedLines(Body(lines, "T  DNY   SUAU    FAKTURA   SPLATNOST  OBDOBÍ")),
            Golden("saldo_listing_receivables.txt"));
}

// The threshold has to be exceeded, in either direction: 1004 keeps 101 - 100 = 1.00 and is left
// out, 1005 with 100 - 105 = -5.00 is listed. The settled 1001 is left out like 1004.
TEST_F(SaldoListingTest, ThresholdOlderFirstAndTheHistoryOfAnItem) {
  std::vector<TSaldoRecord> entries = ThreeInvoices();
  // 1004: exactly the threshold left; 1005: overpaid by 5.00; 1003 paid in
  // part after the listing date.
  entries.push_back(Item("311000", "1004", 'O', 101, 0, D(1, 3, 2024)));
  entries.push_back(Item("311000", "1004", 'B', 0, 100, D(2, 3, 2024)));
  entries.push_back(Item("311000", "1005", 'O', 100, 0, D(1, 1, 2024)));
  entries.push_back(Item("311000", "1005", 'P', 0, 105, D(2, 1, 2024)));
  entries.push_back(Item("311000", "1003", 'B', 0, 100, D(5, 4, 2024)));
  WriteSaldoFile(PeriodSaldo(), entries);
  TSaldoListing l(slsReceivables, sllDueDate);
  l.conditions.dayLimits = "30,60,90,";
  l.conditions.remainingThreshold = 1.00;
  l.conditions.olderFirst = true;
  l.conditions.allMovements = true;
  const std::vector<std::string> lines = Run(l);
  std::vector<std::string> items;
  // An item line has its side letter, five places for the days and a blank at index 6. That blank
  // keeps out the total lines, which also begin with P in "Pohledávky". The first 24 characters
  // reach to the end of the invoice number.
  for (const std::string& s : lines)
    if (s.size() > 7 && (s[0] == 'P' || s[0] == 'Z') && s[6] == ' ') items.push_back(s.substr(0, 24));
  // The oldest first, with the true days; 1004 (1.00 left) is not listed.
  const std::vector<std::string> expected = {"P   90 311000       1005", "P   45 311000       1002",
                                             "P  -15 311000       1003"};
  EXPECT_EQ(items, expected) << JoinedLines(lines);
  const std::string all = JoinedLines(lines);
  EXPECT_NE(all.find("           -5,00\n"), std::string::npos) << all;
  // 1003: the late payment is marked and not counted in the balance.
  EXPECT_NE(all.find("  !Ne!:    10B      1003  05.04.2024 03-2024"), std::string::npos) << all;
  EXPECT_NE(all.find("  Dokl:    10O      1003  15.04.2024 03-2024"), std::string::npos) << all;
  // Were the payment of 05.04. counted, this would read 200,00.
  EXPECT_NE(all.find("P  -15 311000       1003  15.04.2024 03-2024 " + std::string(1, ' ') + "         300,00"),
            std::string::npos)
      << all;
}

TEST_F(SaldoListingTest, ByInvoicesKeepsReceivableAndPayableGroupsApart) {
  WriteSaldoFile(
      PeriodSaldo(),
      {Item("311000", "2001", 'O', 100, 0, D(1, 3, 2024)), Item("311000", "2001", 'B', 0, 100, D(2, 3, 2024)),
       Item("311000", "2002", 'O', 100, 0, D(1, 3, 2024)), Item("311000", "2002", 'B', 0, 40, D(2, 3, 2024)),
       Item("321000", "2002", 'D', 0, 70, D(1, 3, 2024)), Item("321000", "2002", 'B', 20, 0, D(3, 3, 2024))});
  TSaldoListing l(slsBoth, sllInvoices);
  l.conditions.balanceSelection = sbsUnpaid;
  // The variable symbol of the entries is 0, as the item lines show, so the range has to start at
  // 0 to let them in.
  l.conditions.variableSymbols = "0..9999999999";
  l.conditions.amountColumns = true;
  const std::vector<std::string> lines = Run(l);
  std::vector<std::string> items;
  for (const std::string& s : lines)
    if (s.size() > 2 && (s[0] == 'P' || s[0] == 'Z') && s[1] == ' ') items.push_back(s);
  // 2001 (100.00 against 100.00) is left out; the payable of 2002 keeps the
  // prescription in MD and the payment in DAL.
  ASSERT_EQ(items.size(), 2u) << JoinedLines(lines);
  EXPECT_EQ(items[0].substr(0, 41), "P       2002          0 311000 01.03.2024");
  EXPECT_NE(items[0].find("         100,00           40,00           60,00"), std::string::npos) << items[0];
  EXPECT_EQ(items[1].substr(0, 41), "Z       2002          0 321000 01.03.2024");
  EXPECT_NE(items[1].find("          70,00           20,00           50,00"), std::string::npos) << items[1];
  const std::string all = JoinedLines(lines);
  // The same figures as in the first item: neither the settled 2001 nor the payable 2002 has been
  // added to the receivables total.
  EXPECT_NE(all.find("Pohledávky " + std::string(30, '.') + "          100,00           40,00           60,00\n"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("třídění podle čísla faktury, neuhrazené faktury"), std::string::npos) << all;
}

TEST_F(SaldoListingTest, AnAccountInBothSetsEndsTheListingWithoutAMessage) {
  WriteSaldoFile(PeriodSaldo(), ThreeInvoices());
  TSaldoListing l(slsBoth, sllDueDate);
  std::vector<std::string> seen;
  const auto record = [&](std::string_view t) { seen.push_back(PlainMessageText(t)); };
  WarningHook.Set(record);
  ReportHook.Set(record);
  // Set by hand because Begin would replace both account sets. The receivable set "3" takes in the
  // "311" of the payable set, so account 311000 of the entries belongs to both. No report is
  // opened, as only the filter runs.
  l.conditions.receivableAccounts = "3";
  l.conditions.payableAccounts = "311";
  l.conditions.invoiceNumbers = "1..9999999999";
  l.conditions.listingDate = D(31, 3, 2024);
  SetSaldoListingFieldPresence(l.conditions);
  ASSERT_TRUE(OpenSaldo());
  ASSERT_TRUE(l.OpenSaldoListingSortFile());
  FilterSaldoItems(l);
  l.CloseSaldoListingSortFile();
  CloseSaldo();
  EXPECT_TRUE(l.failed);
  // seen[0] is evaluated only if the expectation fails, that is when there is a first element.
  EXPECT_TRUE(seen.empty()) << seen[0];
  WarningHook.Reset();
  ReportHook.Reset();
}

TEST_F(SaldoListingTest, SettingsFilesKeepTheConditions) {
  TSaldoListingConditions c;
  c.side = slsBoth;
  c.listing = sllDueDate;
  SetSaldoListingFieldPresence(c);
  ReadSaldoAccountSets(c);
  const std::string saldovy = FileBytes(SaldoAccountSetsFileName());
  EXPECT_NE(saldovy.find("Saldo_SuauPohled=311,315,335,35,378"), std::string::npos) << saldovy;
  EXPECT_NE(saldovy.find("Saldo_SuauZavaz=321,325,333,36,379"), std::string::npos) << saldovy;
  ReadSaldoListingSettings(c);
  EXPECT_EQ(c.dayLimits, "30,60,90,");
  EXPECT_EQ(c.listingDate, D(31, 3, 2024));
  EXPECT_DOUBLE_EQ(c.remainingThreshold, 1.0);
  EXPECT_TRUE(c.amountColumns && c.bandOverview && c.blankAfterTotal);
  EXPECT_FALSE(c.conditionsAtEnd || c.totalsByDays || c.olderFirst);
  c.dayLimits = "15,45,";
  c.listingDate = D(29, 2, 2024);
  c.olderFirst = true;
  c.remainingThreshold = 2.5;
  WriteSaldoListingSettings(c);
  const std::string saldoknt = FileBytes(SaldoListingSettingsFileName());
  EXPECT_NE(saldoknt.find("[Saldokonto02]"), std::string::npos) << saldoknt;
  EXPECT_NE(saldoknt.find("VypisKeDni=29-02-2024"), std::string::npos) << saldoknt;
  EXPECT_NE(saldoknt.find("HodnotaOd=           2.50"), std::string::npos) << saldoknt;
  EXPECT_NE(saldoknt.find("OtocitTrideni=ANO"), std::string::npos) << saldoknt;
  TSaldoListingConditions again;
  again.side = slsBoth;
  again.listing = sllDueDate;
  SetSaldoListingFieldPresence(again);
  ReadSaldoAccountSets(again);
  ReadSaldoListingSettings(again);
  EXPECT_EQ(again.dayLimits, "15,45,");
  EXPECT_EQ(again.listingDate, D(29, 2, 2024));
  EXPECT_TRUE(again.olderFirst);
  EXPECT_DOUBLE_EQ(again.remainingThreshold, 2.5);
  // The allowances always offer the last day of the period.
  TSaldoListingConditions allowances;
  allowances.side = slsAllowances;
  allowances.listing = sllAllowances;
  SetSaldoListingFieldPresence(allowances);
  // The last day of February is saved and the field then cleared, so a read that took the saved
  // date would give 29.02. For the due-date listing above the saved date does come back.
  allowances.listingDate = D(29, 2, 2024);
  WriteSaldoListingSettings(allowances);
  allowances.listingDate = 0;
  ReadSaldoListingSettings(allowances);
  EXPECT_EQ(allowances.listingDate, D(31, 3, 2024));
  // The bands are not in ascending order of months: 60 stands before 36, so the array cannot be
  // searched as if it were sorted.
  EXPECT_EQ(allowances.allowanceBands[4].months, 60);
  EXPECT_EQ(allowances.allowanceBands[5].months, 36);
}

// The development listing merges by date: everything up to the "Ode dne"
// date in one opening group per side, then one group per date and side.
TEST_F(SaldoListingTest, DevelopmentGroupsByDateAndSide) {
  // Entries of different invoices fall into one group here. With the date 29.02.2024 the
  // receivables open with 100 + 50 = 150 in MD and the payables with 70; on 05.03. the 20 of
  // invoice 3 and the 30 paid on invoice 1 meet in a single group.
  WriteSaldoFile(PeriodSaldo(),
                 {Item("311000", "1", 'O', 100, 0, D(1, 2, 2024)), Item("311000", "2", 'O', 50, 0, D(15, 2, 2024)),
                  Item("311000", "1", 'B', 0, 30, D(5, 3, 2024)), Item("311000", "3", 'O', 20, 0, D(5, 3, 2024)),
                  Item("321000", "4", 'D', 0, 70, D(1, 1, 2024)), Item("321000", "4", 'B', 10, 0, D(5, 3, 2024))});
  TSaldoListing l(slsBoth, sllDevelopment);
  l.conditions.receivableAccounts = "311";
  l.conditions.payableAccounts = "321";
  l.conditions.listingDate = D(29, 2, 2024);
  ASSERT_TRUE(OpenSaldo());
  ASSERT_TRUE(l.OpenSaldoListingSortFile());
  FilterSaldoItems(l);
  SortSaldoItems(l);
  EXPECT_FALSE(l.failed);
  struct TGroup {
    int32_t date;
    // 0 for receivables, 1 for payables.
    int side;
    double md, dal;
    bool operator==(const TGroup&) const = default;
  };
  std::vector<TGroup> groups;
  std::string key;
  int32_t n = 0;
  ASSERT_TRUE(recfile::ClearKeyPosition(l.sortFile, 2));
  while (recfile::NextKeyEntry(l.sortFile, key, n, 2)) {
    TSaldoRecord r;
    ASSERT_TRUE(recfile::ReadRecordAt(l.sortFile, SaldoBytes(r), n));
    // The key begins with four bytes of date, then one byte of side; the opening group has date 0
    // and so comes before the real dates.
    groups.push_back({recfile::LongFromKey(key.substr(0, 4)), key[4], Md(r), Dal(r)});
  }
  // The loop ends with a failed step past the last entry, and that status must not carry over into
  // the closes.
  recfile::ResetEngineStatus();
  l.CloseSaldoListingSortFile();
  CloseSaldo();
  // Payables carry the prescription in MD and the payments in DAL.
  const std::vector<TGroup> expected = {
      {0, 0, 150, 0}, {0, 1, 70, 0}, {D(5, 3, 2024), 0, 20, 30}, {D(5, 3, 2024), 1, 0, 10}};
  ASSERT_EQ(groups.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(groups[i] == expected[i]) << i << " " << groups[i].md;
}

// Esc in the progress window of a phase: the later phases do nothing and
// the report is deleted instead of shown.
TEST_F(SaldoListingTest, AStoppedListingDeletesItsReport) {
  WriteSaldoFile(PeriodSaldo(), ThreeInvoices());
  TSaldoListing l(slsReceivables, sllDueDate);
  Begin(l);
  // Set only after Begin, so that the report and the sort file are already open and there is
  // something to delete.
  progress::Interrupted() = true;
  Phases(l);
  EXPECT_TRUE(l.failed);
  EXPECT_FALSE(l.anyItemPrinted);
  std::vector<std::string> viewed;
  // Reached only if the viewer opens. It notes that and answers Esc, so that the viewer would
  // close instead of waiting for a key.
  print::ViewerHooks().ViewerKey.Set([&viewed] {
    viewed.push_back("viewer");
    return uint16_t(platform::kKeyEsc);
  });
  WriteListingConditions(l);
  // Called in place of the plain close in Run: this step decides between showing the report and
  // deleting it.
  l.FinishSaldoListingOutput();
  print::ViewerHooks().ViewerKey.Reset();
  EXPECT_TRUE(viewed.empty());
  platform::TDosError err{};
  EXPECT_FALSE(platform::FileExists(l.reportFile, err));
  EXPECT_FALSE(platform::FileExists(shell::GetSortWorkFileName(), err));
}

TEST_F(SaldoListingTest, InvoiceBookDetailUnderTheItem) {
  WriteSaldoFile(PeriodSaldo(), ThreeInvoices());
  // The issued invoice 1002 of customer 7, whose telephones the register
  // holds; the invoices 1001 and 1003 are not among the issued ones.
  trade::TTradeDocumentHeader h = IssuedInvoice("1002", "311000", 2000.0);
  h.VARSYMB.Assign("771002");
  h.TEXTFAKT.Assign("Dodávka"_kam);
  h.CISLODBE.Assign("7");
  WriteIssuedInvoices({h});
  partners::OpenCustomerFile();
  partners::TCustomerRecord customer{};
  customer.CislOdbe = "7";
  // Spelled without diacritics, unlike the entry's text, so the "Odběratel B" expected in the
  // listing cannot come from the register.
  customer.NazOdbe1 = "Odberatel B";
  customer.STelefon = " 222333444 ";
  customer.OTelefon = "555";
  partners::NormalizeCustomerRecord(customer);
  ASSERT_TRUE(recfile::AddRecordWithKeys(partners::CustomerFile().File, reinterpret_cast<uint8_t*>(&customer)));
  partners::CloseCustomerFile();
  TSaldoListing l(slsReceivables, sllDueDate);
  l.conditions.dayLimits = "30,60,90,";
  l.conditions.remainingThreshold = 1.00;
  l.conditions.invoiceBookDetail = true;
  const std::string all = JoinedLines(Run(l));
  EXPECT_NE(all.find("\n" + std::string(14, ' ') + "VAR.SYMBOL*\n"), std::string::npos) << all;
  // The invoice's text fills its 20 places.
  EXPECT_NE(
      all.find("1002  15.02.2024 03-2024 " + std::string(8, ' ') + "1.500,00 Odběratel B\n" + std::string(14, ' ') +
               "    771002* Dodávka" + std::string(20 - 7, ' ') + std::string(48, ' ') + "TEL:222333444, 555\n"),
      std::string::npos)
      << all;
  // The invoice the books do not know gets the line of blanks.
  EXPECT_NE(all.find("Odběratel C\n" + std::string(14, ' ') + "\n"), std::string::npos) << all;
}

TEST_F(SaldoListingTest, SumsByDueDateOnlyPrintTheSideTotalsAndTheBands) {
  WriteSaldoFile(PeriodSaldo(), ThreeInvoices());
  TSaldoListing l(slsReceivables, sllDueDate);
  l.conditions.dayLimits = "30,60,90,";
  l.conditions.remainingThreshold = 1.00;
  l.conditions.listingLayout = 1;
  l.conditions.amountColumns = true;
  const std::vector<std::string> lines = Run(l);
  // 42 places of text and three amount columns of 16 make 42 + 48 = 90.
  EXPECT_EQ(l.conditions.leftWidth, 42);
  EXPECT_EQ(l.conditions.pageWidth, 90);
  const std::string all = JoinedLines(lines);
  // No item lines, no totals of levels 4 to 6.
  for (const std::string& s : Body(lines, std::string(42, ' ') + "         PŘEDPIS")) {
    // rfind with position 0 looks at the start of the line only, so "Pohledávky celkem" passes
    // while an item line or a dotted total would fail.
    EXPECT_NE(s.rfind("P ", 0), 0u) << s;
    EXPECT_EQ(s.find("-----"), std::string::npos) << s;
    EXPECT_NE(s.rfind("Pohledávky ...", 0), 0u) << s;
  }
  EXPECT_NE(all.find("podle lhůty splatnosti celkem"), std::string::npos) << all;
  // MD of the listed items: 2000 + 300 = 2300, without the 1000 of the settled 1001. The filler is
  // 42 less the 18 places of the label, counted in characters and not in UTF-8 bytes.
  EXPECT_NE(all.find("Pohledávky celkem " + std::string(42 - 18, '=') + "        2.300,00"), std::string::npos) << all;
  EXPECT_NE(all.find("31..60 dnů po lhůtě splatnosti " + std::string(42 - 31, ' ') + "        2.000,00"),
            std::string::npos)
      << all;
}

}  // namespace
}  // namespace orb::receivables

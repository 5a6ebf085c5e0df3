// The cash book as text written from its layout: documents of one day make
// one block with one day-sum line, the next day starts a block with its own
// opening state; a currency cash desk prints each document on two lines;
// the left-out notice and a missing ledger record.
#include "bank/screens/cash_book_screen.h"

#include "base/tool_run.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "recfile/rebuild.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "statement_fixture.h"
#include "common/amount_pictures.h"
#include "ui/entry/progress.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::bank::test {
namespace {

using ledger::TAccountingDocumentHeader;

// Runs the report without its dialog or viewer: the hooks hand over `account`, `from` and `to` and
// collect the names of the reports shown. The hook reads these members when the report asks for
// its conditions, so a test may change them up to the call of Run, and between two runs.
class CashBookTest : public TStatementTest {
 protected:
  void SetUp() override {
    TStatementTest::SetUp();
    common::AmountPictureSettings.insTypMasky = 2;  // "############,&&": whole amounts end ",--"
    print::InitReportOutput();
    recfile::ViewReportHook.Set([this](std::string_view name) { viewed.emplace_back(name); });
    CashBookConditionsHook.Set([this](TCashBookConditions& c) {
      c.account = account;
      // With `from` left at 0 the dates already in the conditions stay, and `to` is then ignored
      // as well.
      if (from != 0) c.from = from, c.to = to;
      return true;
    });
    ASSERT_EQ(ledger::OpenAccountingDocumentFiles(), 0);
  }
  void TearDown() override {
    // Both hooks capture this fixture, so they are reset before it is destroyed; otherwise a later
    // test would call into a dead object.
    CashBookConditionsHook.Reset();
    recfile::ViewReportHook.Reset();
    common::AmountPictureSettings = common::TAmountPictureSettings{};
    ledger::CloseAccountingDocumentFiles();
    // The ledger is opened on demand only, so it may never have been opened by the test.
    if (ledger::GeneralLedger().File != nullptr) ledger::CloseGeneralLedger();
    TStatementTest::TearDown();
  }
  // Adds a document of the given day of March 2024, the month that matches the period "03-24" set
  // below. The home amounts and the currency amounts are stored as given: nothing here multiplies
  // by the rate, so the caller must pass figures that agree.
  void AddDocument(std::string_view doklad, int day, double income, double expense, std::string_view suaur = "211000",
                   std::string_view currency = "CZK", double rate = 1, double cmIn = 0, double cmOut = 0) {
    TAccountingDocumentHeader h{};
    h.CISLOVETY = doklad;
    h.DOKLAD = doklad;
    h.DATVYST = common::DMYToDate(day, 3, 2024);
    h.SUAUR = suaur;
    h.TEXTPLATBY = "Pokladna";
    h.JMENO = "Novak";
    h.KC_MADATI = income;
    h.KC_DAL = expense;
    h.KODMENY = currency;
    h.KURZMENY3 = rate;
    h.MENAMD = cmIn;
    h.MENADAL = cmOut;
    h.UCETOBDOBI = "03-24";
    ledger::NormalizeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::DocumentWorkArea().HeaderFile, reinterpret_cast<uint8_t*>(&h)));
  }
  void AddLedger(std::string_view suau, double md, double dal) {
    // The first record opens the ledger and later ones go into the same open file.
    if (ledger::GeneralLedger().File == nullptr) {
      ASSERT_TRUE(ledger::OpenGeneralLedger());
    }
    ledger::TLedgerRecord r{};
    r.PS_UCET = suau;
    r.TYPMATSOUB = 1;
    r.PSR_MADATI = md;
    r.PSR_DAL = dal;
    ledger::NormalizeLedgerKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ledger::GeneralLedger().File, ledger::LedgerBytes(r)));
  }
  // Closes the files the test has filled before the report starts. Documents are therefore added
  // before the first Run; a second Run can reuse them with other conditions.
  void Run() {
    ledger::CloseAccountingDocumentFiles();
    if (ledger::GeneralLedger().File != nullptr) ledger::CloseGeneralLedger();
    PrintCashBook();
  }
  bool ReportExists() {
    platform::TDosError err{};
    return platform::FileExists(shell::GetListFolder() + shell::GetFileName(25), err);
  }
  // The report below the page header.
  std::vector<std::string> Report() {
    return ReportLines(shell::GetListFolder() + shell::GetFileName(25), "Počáteční stav");
  }
  // Repeats a string, not a char, because a box-drawing character takes several bytes in UTF-8.
  static std::string Rep(const char* s, size_t n) {
    std::string r;
    for (size_t i = 0; i < n; ++i) r += s;
    return r;
  }
  std::string account = "211000";
  int32_t from = 0, to = 0;
  std::vector<std::string> viewed;
};

TEST_F(CashBookTest, OneBlockADayWithItsSumLine) {
  // The balance runs 1000 + 500 = 1500, then 1500 - 200 = 1300, which opens the next day, and 1300
  // + 50 = 1350.
  AddLedger("211000", 1000, 0);
  AddDocument("1", 5, 500, 0);
  AddDocument("2", 5, 0, 200);
  AddDocument("3", 6, 50, 0);
  AddDocument("4", 6, 999, 0, "221000");  // another account: not in the book
  Run();
  ASSERT_EQ(viewed.size(), 1u);
  const std::vector<std::string> r = Report();
  const std::string heading =
      "     DATUM DOKLAD EVI.DOKLAD    FAKTURA TEXT DOKLADU                       PŘÍJEM           VÝDEJ        "
      "ZŮSTATEK";
  // An ASSERT, because the lines below index into the report and must not run past its end.
  ASSERT_EQ(r.size(), 14u) << ::testing::PrintToString(r);
  EXPECT_EQ(r[0], "Počáteční stav :         1000,-- CZK");
  EXPECT_EQ(r[1], Rep("═", 132));
  EXPECT_EQ(r[2], heading);
  EXPECT_EQ(r[3].substr(0, 18), "05.03.2024      1 ");
  // The offset counts bytes. It equals the printed column because the text to the left of the
  // amounts is plain ASCII in these documents; the lines drawn with rules are compared whole
  // instead.
  EXPECT_EQ(r[3].substr(66),
            std::string("         500,--") + "           0,--" + "        1500,--" + " Novak" + std::string(13, ' '));
  EXPECT_EQ(r[4].substr(66),
            std::string("           0,--") + "         200,--" + "        1300,--" + " Novak" + std::string(13, ' '));
  EXPECT_EQ(r[5], Rep("─", 66) + "         500,--" + "         200,--" + " CZK" + Rep("─", 32));
  EXPECT_EQ(r[6], "");
  EXPECT_EQ(r[7], "Počáteční stav :         1300,-- CZK");
  EXPECT_EQ(r[10].substr(0, 18), "06.03.2024      3 ");
  EXPECT_EQ(r[10].substr(66),
            std::string("          50,--") + "           0,--" + "        1350,--" + " Novak" + std::string(13, ' '));
  EXPECT_EQ(r[11], Rep("─", 66) + "          50,--" + "           0,--" + " CZK" + Rep("─", 32));
  // The closing line sums both days: 500 + 50 = 550 received and 200 paid out. The 999 of account
  // 221000 is in neither figure.
  EXPECT_EQ(r[13], Rep("═", 66) + "         550,--" + "         200,--" + " CZK" + Rep("═", 32));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(CashBookTest, ACurrencyCashDeskPrintsEachDocumentOnTwoLines) {
  // Links the cash desk 211100 to its currency account. The opening line takes 2500 CZK from the
  // ledger record of 211100 and 100 EUR from that of 211200.
  ledger::TAccountLink link{};
  link.SUAU = "211100";
  link.KODMENY = "EUR";
  link.SUAU1 = "211200";
  link.SAUA2 = "211300";
  ledger::NormalizeAccountLink(link);
  AddTo(ledger::GetAccountLinks().File, link);
  account = "211100";
  AddLedger("211100", 2500, 0);
  AddLedger("211200", 100, 0);
  // 10 EUR at 25 is 250 CZK, so the two balances become 100 + 10 = 110 EUR and 2500 + 250 = 2750
  // CZK.
  AddDocument("1", 5, 250, 0, "211100", "EUR", 25, 10, 0);
  Run();
  const std::vector<std::string> r = Report();
  ASSERT_GE(r.size(), 5u) << ::testing::PrintToString(r);
  EXPECT_EQ(r[0], "Počáteční stav :          100,-- EUR         2500,-- CZK");
  EXPECT_THAT(r[2], ::testing::EndsWith(" MĚNA        KURZ"));
  EXPECT_EQ(r[3].substr(66),
            std::string("          10,--") + "           0,--" + "         110,--" + "  EUR 25.00000000");
  EXPECT_EQ(r[4], std::string(66, ' ') + "         250,--" + "           0,--" + "        2750,--" + "  CZK");
  EXPECT_EQ(r[5], Rep("─", 66) + "          10,--" + "           0,--" + " EUR" + Rep("─", 32));
  EXPECT_EQ(r[6], std::string(66, ' ') + "         250,--" + "           0,--" + " CZK" + std::string(32, ' '));
}

TEST_F(CashBookTest, TheLeftOutNoticeOnlyForARangeOfMoreThanOneDay) {
  AddLedger("211000", 1000, 0);
  AddDocument("1", 4, 100, 0);  // before the range: in the balances, left out
  AddDocument("2", 5, 10, 0);
  from = common::DMYToDate(5, 3, 2024);
  // A range of a single day: the document of the 4th is left out without a notice, yet it raises
  // the opening state to 1000 + 100 = 1100.
  to = from;
  Run();
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(Report()[0], "Počáteční stav :         1100,-- CZK");  // the earlier document counts
  to = common::DMYToDate(6, 3, 2024);
  // Cleared so that the count below is that of the second run alone, which warns and still shows
  // its report.
  viewed.clear();
  Run();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("doklady (celkem 1), které mají datum vystavení mimo zadaný rozsah"));
  EXPECT_EQ(viewed.size(), 1u);
}

TEST_F(CashBookTest, AMissingLedgerRecordGivesNoReport) {
  AddDocument("1", 5, 100, 0);
  ASSERT_TRUE(ledger::OpenGeneralLedger());  // the period's ledger, without the account
  Run();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Pro účet [211000] doplňte počáteční stav."));
  EXPECT_TRUE(viewed.empty());
  // Looks on the disk as well, since an unshown report could still have left its file behind.
  EXPECT_FALSE(ReportExists());
}

// The condition dialog as it waits for its first key: the buttons below
// the document numbers, none over a field.
TEST_F(CashBookTest, TheConditionDialogPutsItsButtonsBelowTheFields) {
  TCashBookConditions c;
  std::vector<std::string> rows;
  // The first key the dialog waits for: the screen, then Esc.
  ui::SetEntryKeyReader([&rows] {
    // Only the first call takes the picture; any later one would overwrite it with a changed
    // screen. Esc is returned each time, so the dialog cannot wait for more.
    if (rows.empty()) rows = ui::testing::SnapText(0, 0, 79, 24);
    return uint16_t(platform::kKeyEsc);
  });
  // Called directly, since the conditions hook of the fixture would answer without showing a
  // dialog.
  EditCashBookConditions(c);
  // The reader refers to the local `rows`, so it is removed before the test returns.
  ui::SetEntryKeyReader(nullptr);
  ASSERT_FALSE(rows.empty()) << "the dialog waits for a key";
  std::string all;
  for (const std::string& l : rows) all += l + "\n";
  // -1 stands for "not found". The ASSERT catches a missing number row, and missing buttons fail
  // the comparison after it, as -1 is never greater than a row.
  int numbers = -1, buttons = -1;
  for (int r = 0; r < int(rows.size()); ++r) {
    if (rows[size_t(r)].find("Číslo dokladu  :") != std::string::npos) numbers = r;
    if (rows[size_t(r)].find("Tisk") != std::string::npos) buttons = r;
  }
  ASSERT_GE(numbers, 0) << all;
  EXPECT_GT(buttons, numbers) << all;
  EXPECT_NE(all.find("Účet pokladny  :"), std::string::npos) << all;
  EXPECT_NE(all.find("Datum pořízení :"), std::string::npos) << all;
}

// The cash account's name stands beside it, shown only, and follows the
// account typed: from the account the cursor goes on to the first date.
TEST_F(CashBookTest, TheConditionDialogShowsTheNameOfTheAccountTyped) {
  TCashBookConditions c;
  // Starts from a different account than the one typed, so the name found at the end must belong
  // to 311000 and not to the initial value.
  c.account = "221000";
  ui::DialogState().DialogStartField = 0;   // the dialog opens on the account
  Keys().Type("311000");                    // the full account moves on, past its name
  Keys().Type("1").Key(platform::kKeyEsc);  // typed into the first date, then cancelled
  std::string last;
  ui::SetEntryKeyReader([&] {
    // The screen is taken before each key is read, so `last` ends as the picture before Esc, with
    // the typed "1" already in place.
    last = Screen();
    return platform::ReadKeyWord();
  });
  EditCashBookConditions(c);
  ui::SetEntryKeyReader(nullptr);
  // This state is global and outlives the dialog, so the start field is set back for the tests
  // that follow.
  ui::DialogState().DialogStartField = -1;
  // Nothing left over means that the dialog read the whole script and did not close before the
  // final Esc.
  EXPECT_EQ(Keys().Pending(), 0u);
  EXPECT_THAT(last, HasSubstr("Účet pokladny  : 311000  Odběratelé ")) << last;
  EXPECT_THAT(last, HasSubstr("Datum pořízení : 1")) << "the key after the account goes to the date\n" << last;
}

}  // namespace
}  // namespace orb::bank::test

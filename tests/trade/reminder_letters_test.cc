// Reminders and receivable inventory letters: the selection by conditions,
// the lines of a letter and the run that builds the letters in the
// temporary pair and deletes it after the print.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/dates.h"
#include "common/shell_values.h"
#include "platform/file.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade/core/document_store.h"
#include "print/core/print_choice.h"
#include "records/shell/folders.h"
#include "trade/books/print_sections.h"
#include "trade/books/print_variables.h"
#include "trade/books/reminder_letters.h"
#include "trade/books/sales_document_print.h"
#include "trade/screens/receivable_reports_screen.h"
#include "ui/entry/dialogs.h"
#include "document_run_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::HasSubstr;

// Drives reminders and inventory letters from the choice of invoices to the printed page, on the
// record files of the trade-document fixture. Invoices are added to the header file and marked;
// BeforeRunPrint gathers the marked ones into letters and makes the temporary pair current, and
// AfterRunPrint puts the list back, so a run needs both calls in that order. Filters and
// conditions are also tested on plain structures without files. Conditions, hooks and the
// installation record are shared state, which is why set-up and tear-down write to them.
class RemindersTest : public TDocumentRunTest {
 protected:
  void SetUp() override {
    TDocumentRunTest::SetUp();
    // The interest test of the selection needs a rate.
    shell::InstallationRecord().PenaltyRatePerDay = 0.05;
  }
  void TearDown() override {
    // Conditions and hook outlive a test; left as they are, they would carry its answers into the
    // next one.
    InventoryConditions() = TInventoryConditions{};
    AskInventoryInvoiceConditionsHook.Reset();
    TDocumentRunTest::TearDown();
  }
  // The third argument of Invoice is the amount already paid, here 0, so the whole total is owed.
  // Customer number and IČ default to one customer: invoices with different names still belong
  // together unless the caller passes other values.
  static TTradeDocumentHeader Unpaid(std::string_view number, double total, std::string_view name,
                                     std::string_view customer = "1", std::string_view ico = "11111111") {
    TTradeDocumentHeader h = Invoice(number, total, 0);
    h.CISLODBE = customer;
    h.ICOODBER = ico;
    h.NAZODBE1 = name;
    NormalizeTradeDocumentHeader(h);
    return h;
  }
  static bool Exists(const std::string& name) {
    platform::TDosError e;
    return platform::FileExists(name, e);
  }
};

// The working date is 20 May 2024 and the invoices fall due on 15 March, which makes 66 days (16
// in March, 30 in April, 20 in May). The days condition is a strict bound: 66 does not exceed 66
// and is left out, while 65 is exceeded and the invoice is chosen.
TEST_F(RemindersTest, SelectionByTheReminderConditions) {
  TTradeDocumentHeader reminded = Unpaid("2", 1000, "Alfa");
  // A filled reminder date is what makes an invoice count as already reminded.
  reminded.DATUPOMI = D(1, 5, 2024);
  const struct {
    const char* what;
    TTradeDocumentHeader h;
    uint8_t selection;  // 0 all unpaid, 1 not yet reminded
    int32_t days;
    bool selected;
  } cases[] = {
      {"unpaid and overdue", Unpaid("1", 1000, "Alfa"), 1, 0, true},
      {"reminded before, not yet reminded asked", reminded, 1, 0, false},
      {"reminded before, all unpaid asked", reminded, 0, 0, true},
      {"paid", Invoice("3", 1000, 1000), 0, 0, false},
      {"due 66 days ago, days past due 66", Unpaid("1", 1000, "Alfa"), 0, 66, false},
      {"due 66 days ago, days past due 65", Unpaid("1", 1000, "Alfa"), 0, 65, true},
  };
  for (const auto& c : cases) {
    TUnpaidInvoiceConditions cond;
    cond.ReminderSelection = c.selection;
    cond.DaysPastDue = c.days;
    EXPECT_EQ(ReminderCandidateFilter(c.h, cond), c.selected) << c.what;
  }
}

TEST_F(RemindersTest, WithoutAPenaltyRateTheOverdueInvoicesAreStillSelected) {
  TUnpaidInvoiceConditions cond;
  cond.ReminderSelection = 1;
  const TTradeDocumentHeader h = Unpaid("1", 1000, "Alfa");
  shell::InstallationRecord().PenaltyRatePerDay = 0;
  EXPECT_TRUE(ReminderCandidateFilter(h, cond));
  cond.MinimumPenalty = 100;  // no penalty is charged: the minimum does not apply
  EXPECT_TRUE(ReminderCandidateFilter(h, cond));
  // With a rate the interest must pass the minimum: 1000 * 0.05 % * 66 days = 33.
  shell::InstallationRecord().PenaltyRatePerDay = 0.05;
  EXPECT_FALSE(ReminderCandidateFilter(h, cond));
  // The interest of 33 lies between the two minimums tried: 100 rejects the invoice, 32 lets it
  // through.
  cond.MinimumPenalty = 32;
  EXPECT_TRUE(ReminderCandidateFilter(h, cond));
}

// A letter line reuses the fields of a document line: UPRJCENA holds what remains to be paid,
// POZADMNO the total and NAKUPCEN the part paid, each divided by the rate of 25. Amounts are
// compared as whole hundredths, so that floating-point remainders do not matter.
TEST_F(RemindersTest, ReminderLineOfACurrencyInvoice) {
  TTradeDocumentHeader h = Invoice("2024000007", 2500, 500);
  h.KURZ = 25.0;
  NormalizeTradeDocumentHeader(h);
  invoices::TDocumentLine line{};
  BuildLetterLine(h, line, 2, TInventoryConditions{});
  EXPECT_EQ(std::llround(double(line.FAKTMNOZ)), 1);
  EXPECT_EQ(std::llround(double(line.MNOZSTVI)), D(20, 5, 2024) - D(15, 3, 2024));
  EXPECT_EQ(std::llround(double(line.UPRJCENA) * 100), 8000);   // 2000 / 25
  EXPECT_EQ(std::llround(double(line.POZADMNO) * 100), 10000);  // 2500 / 25
  EXPECT_EQ(std::llround(double(line.NAKUPCEN) * 100), 2000);   // 500 / 25
  // Dates go into text fields as six digits, day, month and year: SUAU gets 150324 for the due
  // date 15 March 2024.
  EXPECT_EQ(line.CISLOPOL.str(), "010324");
  EXPECT_EQ(line.SUAU.str(), "150324");
  EXPECT_EQ(common::TrimText(line.PENALIFA.view()), "2024000007");
}

// The first two invoices differ in name but share number 1 and IČ 11111111, so they go into one
// letter; the third has its own customer.
TEST_F(RemindersTest, OneLetterPerCustomerNumberAndIcoBuiltInTheTemporaryPair) {
  Add(Unpaid("2024000001", 1000, "Alfa"));
  Add(Unpaid("2024000002", 300, "Alfa s.r.o."));
  Add(Unpaid("2024000003", 200, "Beta", "2", "22222222"));
  // The run takes its invoices from the marks of the list, so they must be set before it starts.
  for (int32_t n = 1; n <= 3; ++n) recfile::ToggleRecordMark(header, n, recfile::SelectionState.Selection);
  // The return value counts letters, not invoices: three marked invoices give 2.
  ASSERT_EQ(BeforeRunPrint(header, 2), 2);
  // The print reads the letters: the temporary pair is the current one.
  recfile::TRecordFile* letters = CurrentTradeFiles().Header;
  ASSERT_NE(letters, header);
  EXPECT_EQ(recfile::UsedRecordCount(letters), 2);
  EXPECT_EQ(recfile::SelectedRecordCount(RunSelection()), 2);
  TTradeDocumentHeader first{};
  // Letters are numbered from 1 and looked up by that number; normalizing brings the key to its
  // stored form first.
  first.CISLOFA = "1";
  NormalizeTradeDocumentHeader(first);
  ASSERT_TRUE(recfile::ReadRecordByMainKey(letters, HeaderBytes(first)));
  // One line for each invoice of the first customer; VARSYMB comes from the first of them.
  EXPECT_EQ(first.POCRADK, 2);
  EXPECT_EQ(common::TrimText(first.VARSYMB.view()), "2024000001");
  EXPECT_EQ(first.LIKVI143, 1);
  recfile::ResetEngineStatus();
  AfterRunPrint();
  EXPECT_EQ(CurrentTradeFiles().Header, header);
  EXPECT_FALSE(Exists(RunHeaderFileName() + ".DAT") || Exists(RunHeaderFileName() + ".IDX"));
  // The reminded invoices carry the working date; the list's marks stay.
  for (int32_t n = 1; n <= 3; ++n) {
    TTradeDocumentHeader h{};
    ASSERT_TRUE(recfile::ReadRecordAt(header, HeaderBytes(h), n));
    // The date is written to each invoice, also to the two that share a letter.
    EXPECT_EQ(int(h.DATUPOMI), D(20, 5, 2024)) << n;
  }
  // The run marks its letters in RunSelection, apart from the list's own marks, so these three
  // survive it.
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 3);
}

// A letter goes to one customer: invoices naming neither a customer number
// nor an IČ are not gathered into one letter, each gets its own.
TEST_F(RemindersTest, InvoicesWithoutCustomerNumberAndIcoGetALetterEach) {
  // Blank and all-zero values both count as no customer. Records 1 and 3 have the same blank
  // values and would fall into one letter if the values were merely compared.
  Add(Unpaid("2024000001", 1000, "Alfa", "", ""));
  Add(Unpaid("2024000002", 300, "Beta", "0", "00000000"));
  Add(Unpaid("2024000003", 200, "Gama", "", ""));
  for (int32_t n = 1; n <= 3; ++n) recfile::ToggleRecordMark(header, n, recfile::SelectionState.Selection);
  ASSERT_EQ(BeforeRunPrint(header, 2), 3);
  recfile::TRecordFile* letters = CurrentTradeFiles().Header;
  ASSERT_NE(letters, header);
  // Names are collected and compared without order, so the test does not fix which customer gets
  // which letter number.
  std::vector<std::string> addressed;
  for (int n = 1; n <= 3; ++n) {
    TTradeDocumentHeader letter{};
    letter.CISLOFA = std::to_string(n);
    NormalizeTradeDocumentHeader(letter);
    ASSERT_TRUE(recfile::ReadRecordByMainKey(letters, HeaderBytes(letter))) << n;
    EXPECT_EQ(letter.POCRADK, 1) << n;
    addressed.push_back(common::TrimText(letter.NAZODBE1.view()));
  }
  recfile::ResetEngineStatus();
  EXPECT_THAT(addressed, ::testing::UnorderedElementsAre("Alfa", "Beta", "Gama"));
  AfterRunPrint();
}

// The first letter printed from the temporary pair through PRN_UPOM.F01:
// the customer's name and the issuer of reminders in the head, a line per
// reminded invoice with its days past due and what remains to be paid.
TEST_F(RemindersTest, TheLetterPrintsThroughItsForm) {
  Add(Unpaid("2024000001", 1000, "Alfa"));
  Add(Unpaid("2024000002", 300, "Alfa s.r.o."));
  for (int32_t n = 1; n <= 2; ++n) recfile::ToggleRecordMark(header, n, recfile::SelectionState.Selection);
  ASSERT_EQ(BeforeRunPrint(header, 2), 1);
  recfile::TRecordFile* letters = CurrentTradeFiles().Header;
  TTradeDocumentHeader first{};
  first.CISLOFA = "1";
  NormalizeTradeDocumentHeader(first);
  int32_t letter = 0;
  // Printing takes a record number, not a key; the lookup fills it in for letter 1.
  ASSERT_TRUE(recfile::FindRecordByKey(letters, HeaderBytes(first), letter, 1));
  recfile::ResetEngineStatus();

  // Rows above "; parameters" lay out the page, and the quoted ones below it are pictures and
  // words. The picture with three decimals writes 66 as 66,000; those ending in && write a whole
  // amount with dashes, 1000 as 1.000,--. The first row, Upominka, does not reach the print.
  const std::vector<std::string> form = {
      "Upominka",
      "Vazeny odberateli @NAZEVOD1",
      "Vystavil @VYSTAVIL",
      "!",
      " @TEXTFA                                    @MNOZS    @CELK",
      "!",
      "Konec upominky",
      "!",
      "!",
      "!",
      "!",
      "; parameters",
      "'dd.mm.rrrr'",
      "'#####,###'",
      "'###.###,&&'",
      "'###.###.###,&&'",
      "'Prevodem'",
      "'Slozenkou'",
      "'Inkasem'",
      "'Dobropis'",
      "'Hotove'",
      "'Dobirka'",
  };
  std::string text;
  for (const std::string& l : form) text += l + "\r\n";
  std::filesystem::create_directories(platform::NativeFileName(shell::GetFormsFolder()));
  ASSERT_EQ(platform::ReplaceFileContents(shell::GetFormsFolder() + "PRN_UPOM.F01", text), platform::deNone);
  shell::InstallationRecord().InsFrmTiskUpom = "PRN_UPOM.F01";
  shell::InstallationRecord().UpominkuVystavil = "Novak";
  shell::InstallationRecord().PocetMistMnozstvi = 2;  // quantities as parameter 2 writes them
  std::vector<std::string> printed;
  ResetTradePrintData();
  // The output is caught line by line. A page feed would leave "<page>" in the list and fail the
  // comparison below.
  SalesPrintOutput().Line.Set([&printed](const std::string& l) { printed.push_back(KamenickyToUtf8(l)); });
  SalesPrintOutput().NewPage.Set([&printed] { printed.push_back("<page>"); });
  print::PrintCopies() = 1;
  BeginSalesPrintRun();
  const bool ok = PrintOneSalesDocument(3, letters, CurrentTradeFiles().Lines, letter);
  // The hooks refer to the local list and are released here, and the run is ended, before
  // ASSERT_TRUE: a failing assertion leaves the test at once and would skip the clean-up.
  SalesPrintOutput().Line.Reset();
  SalesPrintOutput().NewPage.Reset();
  FreePrintSection();
  ResetTradePrintData();
  AfterRunPrint();
  ASSERT_TRUE(ok);

  // Due 15 March, reminded on 20 May: 66 days.
  std::vector<std::string> expected(65, " ");
  expected[0] = "Vazeny odberateli Alfa";
  expected[1] = "Vystavil Novak";
  expected[2] = " 2024000001                                    66,000   1.000,--";
  expected[3] = " 2024000002                                    66,000     300,--";
  // The foot stands on row 65; the rows between it and the last invoice are single spaces.
  expected[64] = "Konec upominky";
  // The sizes must agree before the loop, which indexes both lists.
  ASSERT_EQ(printed.size(), expected.size()) << ::testing::PrintToString(printed);
  for (size_t i = 0; i < printed.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "line " << i + 1;
}

TEST_F(RemindersTest, InventoryWithoutTheMikrosaldoSelectsNothing) {
  Add(Unpaid("2024000001", 1000, "Alfa"));
  EXPECT_FALSE(InventoryCandidateFilter(Unpaid("2024000001", 1000, "Alfa"), TInventoryConditions{}));
  AskInventoryInvoiceConditionsHook.Set([] { return true; });
  // True although nothing gets marked: an empty result is reported to the user, not returned as a
  // failure.
  ASSERT_TRUE(SelectInventoryCandidates(header));
  EXPECT_EQ(recfile::SelectedRecordCount(recfile::SelectionState.Selection), 0);
  ASSERT_FALSE(reports.empty());
  EXPECT_THAT(reports.back(), HasSubstr("Nenašel jsem vyhovující záznam."));
}

// The reminders' conditions: a field a row with prompts at column 2 and
// values at column 38, each field's hint on the message line, the buttons
// "Start", "Podmínky", "Zpět"; the selection type switches with the space
// bar; the handler is padded to 20.
TEST_F(RemindersTest, TheUnpaidInvoiceConditionsOfTheReminders) {
  std::vector<std::string> screens, hints;
  // The reader copies the screen before it takes each key. The first copy thus shows the untouched
  // dialog, the last one the state just before F2, after the space bar has switched the type.
  ui::SetEntryKeyReader([&] {
    screens.push_back(Screen());
    return platform::ReadKeyWord();
  });
  THookScope<void(std::string_view)> message(MessageLineHook,
                                             [&](std::string_view t) { hints.push_back(KamenickyToUtf8(t)); });
  ui::DialogState().DialogStartField = 0;
  for (int i = 0; i < 6; ++i) Keys().Key(platform::kKeyEnter);  // through to the selection type
  Keys().Key(platform::kKeySpace).Key(platform::KeyF(2));       // "dosud neupomínané", saved
  const bool first = AskUnpaidInvoiceConditionsDialog(1, false);
  ui::SetEntryKeyReader(nullptr);
  ui::DialogState().DialogStartField = -1;
  // No key may be left over, which would mean that the dialog closed before F2.
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_TRUE(first);
  const TUnpaidInvoiceConditions& c = UnpaidInvoiceConditions();
  EXPECT_EQ(c.ReminderSelection, 1);
  EXPECT_EQ(c.HandledBy.size(), 20u);
  ASSERT_GE(screens.size(), 2u);
  const std::string& shown = screens.front();
  for (const char* row : {"│  Počet dnů překročení splatnosti :  0", "│                           Ke dni :  ",
                          "│                   Zbývá k úhradě :  ", "│                   Za období <od> :  ",
                          "│                             <do> :  ", "│  Minimální částka penal. faktury :  ",
                          "│                         Vyřizuje :  ", "│                       Typ výběru :  všechny"})
    EXPECT_THAT(shown, HasSubstr(row)) << shown;
  EXPECT_THAT(shown, HasSubstr("> Start <"));
  EXPECT_THAT(shown, HasSubstr("> Podmínky <"));
  EXPECT_THAT(shown, HasSubstr("Zpět"));
  EXPECT_THAT(screens.back(), HasSubstr("Typ výběru :  dosud neupomínané")) << screens.back();
  EXPECT_THAT(hints, ::testing::Contains(std::string("Počet dnů překročení doby splatnosti faktury")));
  EXPECT_THAT(hints, ::testing::Contains(std::string("Vystavil")));
}

TEST_F(RemindersTest, InventoryConditionsTakeTheDatesOfTheirChoice) {
  TInventoryConditions c;
  c.ByPeriod = true;
  c.StatePeriod = "02-24";
  NormalizeInventoryConditions(c);
  // By period, the state date becomes the last day of the month, the 29th in February of the leap
  // year 2024.
  EXPECT_EQ(c.StateDate, D(29, 2, 2024));
  EXPECT_EQ(c.Date, D(20, 5, 2024));
  c.ByPeriod = false;
  c.StateDate = D(10, 6, 2024);
  c.Date = D(1, 6, 2024);
  NormalizeInventoryConditions(c);
  EXPECT_EQ(c.StatePeriod, "06-24");
  // With the date leading, 10 June gives the period 06-24, and the earlier date of 1 June is moved
  // up to the state date.
  EXPECT_EQ(c.Date, D(10, 6, 2024));
}

}  // namespace
}  // namespace orb::trade::test

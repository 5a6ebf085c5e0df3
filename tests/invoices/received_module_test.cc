// The received-invoice list and its commands: the columns by sort key and
// the status marks, the payment-order marks, and the book of received
// invoices as the text it writes.
#include "invoices/screens/received_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "invoices/core/received_book.h"
#include "invoices/screens/received_book_screen.h"
#include "invoices/screens/received_browse.h"
#include "invoices/received_fixture.h"
#include "invoices/core/received_marks.h"
#include "common/record_access.h"
#include "common/shell_values.h"
#include "print/core/report_output.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "recfile/marks.h"
#include "records/shell/login_values.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/kit_menu.h"
#include "platform/keys.h"

namespace orb::invoices::test {
namespace {

using ::testing::ElementsAre;

// Turns Kamenický text into UTF-8 so that it compares with the literals of this source. After it
// an accented letter or frame character takes several bytes, so the checks that cut or measure by
// screen column work on the raw text, where a character is one byte.
std::string U(std::string_view kam) { return KamenickyToUtf8(kam); }

// Adds to the shared fixture the recording of warnings and questions, the marked invoices as a
// readable list, and a builder for invoices payable by transfer order. Every question recorded
// here is answered yes, so a test that expects a refusal must get it from a rule and not from the
// answer.
class TReceivedModuleTest : public TReceivedTest {
 protected:
  void SetUp() override {
    TReceivedTest::SetUp();
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    QuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return true;
    });
  }
  void TearDown() override {
    // The criteria and the step flag live outside the test object. They are put back here so that
    // the limits of one test do not decide what the next one marks.
    common::LoggedInUserHook.Reset();
    PaymentOrderCriteria() = TPaymentOrderCriteria{};
    ReceivedInvoicePaymentOrderStep() = false;
    TReceivedTest::TearDown();
  }
  // The invoice numbers marked, in marking order.
  std::vector<std::string> Marked() {
    std::vector<std::string> out;
    // With nothing marked the walk is skipped and the empty list is returned.
    if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) return out;
    TReceivedInvoiceHeader h{};
    // The callback captures nothing, so it reaches its list through the static gSeen. The walk
    // reads each record into h and hands over its bytes, which are viewed as a header again.
    recfile::ForEachSelectedRecord(
        recfile::SelectionState.Selection, "", ReceivedInvoiceFiles().Header, Bytes(h),
        [](recfile::TRecordFile*, uint8_t* r) {
          gSeen.push_back(common::TrimText(reinterpret_cast<TReceivedInvoiceHeader*>(r)->CISLOFA.view()));
          return true;
        });
    out = gSeen;
    // gSeen outlives the call and even the test object. Left filled, it would put the old numbers
    // in front of the next result.
    gSeen.clear();
    return out;
  }
  // Builds an invoice with the form "P", the one the payment-order selection accepts; "H" is
  // refused further down. Normalising comes last because the form and the due date are set after
  // Invoice() has returned.
  static TReceivedInvoiceHeader Payable(std::string_view number, double amount, int32_t due) {
    TReceivedInvoiceHeader h = Invoice(number, amount);
    h.FORMAUHR = "P";
    h.DENSPLAT = due;
    NormalizeReceivedInvoiceHeader(h);
    return h;
  }
  static inline std::vector<std::string> gSeen;
  std::vector<std::string> warnings, questions;
};

TEST_F(TReceivedModuleTest, ColumnsFollowTheSortKey) {
  // The column of the sort key moves to the front and the rest keep their order: key 3 gives 4,
  // then 1, 2, 3, 5. Some keys also drop a column. Keys 5 and 6 lead with 15, the full date, and
  // lose 6, the short form of the same date; keys 9, 10 and 11 lead with 12 or 13 and lose 11. Key
  // 13 leads with 14 and still keeps 11.
  const struct {
    uint16_t key;
    std::vector<int> columns;
  } cases[] = {
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10, 11}},      {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10, 11}},
      {2, {2, 1, 3, 4, 5, 6, 7, 8, 9, 15, 10, 11}},      {3, {4, 1, 2, 3, 5, 6, 7, 8, 9, 15, 10, 11}},
      {4, {3, 1, 2, 4, 5, 6, 7, 8, 9, 15, 10, 11}},      {5, {15, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
      {6, {15, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},         {7, {5, 1, 2, 3, 4, 6, 7, 8, 9, 15, 10, 11}},
      {8, {8, 1, 2, 3, 4, 5, 6, 7, 9, 15, 10, 11}},      {9, {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10}},
      {10, {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10}},     {11, {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10}},
      {13, {14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10, 11}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReceivedInvoiceColumnOrder(c.key), c.columns) << c.key;
  // Under key 9 the paying account is the column left out.
  EXPECT_EQ(U(ReceivedInvoiceHeaderText(9)).find("NA VRUB"), std::string::npos);
  // The counterpart under key 1: it shows that the heading is spelled as searched for, so the
  // failed search under key 9 means a missing column and not a wrong text.
  EXPECT_NE(U(ReceivedInvoiceHeaderText(1)).find("    NA VRUB ÚČTU/ KÓD "), std::string::npos);
}

TEST_F(TReceivedModuleTest, TheRowShowsThePaymentFormAndTheStatusMarks) {
  TReceivedInvoiceHeader h = Payable("7", 1190, D(29, 3, 2006));
  h.NAZEDODA = "Dodavatel s.r.o.";
  EXPECT_EQ(U(ReceivedInvoiceColumnText(h, 6, false)), "29-03  ");
  // A printed payment order adds the check mark behind the due date in both date columns. The mark
  // takes the place of a blank, so the column keeps its width.
  h.DATPRIKA = D(25, 3, 2006);
  EXPECT_EQ(U(ReceivedInvoiceColumnText(h, 6, false)), "29-03√ ");
  EXPECT_EQ(U(ReceivedInvoiceColumnText(h, 15, false)), "29.03.2006√ ");
  const struct {
    const char* form;
    const char* text;
  } forms[] = {{"H", "Hotově "}, {"I", "Inkaso "}, {"D", "Dobrop "}};
  // Each copy still has its due date and its printed-order date, yet neither shows: for these
  // forms the word fills the whole column of seven characters.
  for (const auto& f : forms) {
    TReceivedInvoiceHeader g = h;
    g.FORMAUHR = f.form;
    EXPECT_EQ(U(ReceivedInvoiceColumnText(g, 6, false)), f.text) << f.form;
  }
  // Nothing paid, not closed, not posted, not processed; then paid in full,
  // VAT-closed, posted, processed in month 3 and exported.
  EXPECT_EQ(U(ReceivedInvoiceColumnText(h, 7, true)), ".  ··  ");
  EXPECT_EQ(ReceivedInvoiceStatusChar(h), ' ');
  // From here each field changes its own position in column 7. The paid sum equals the amount of
  // 1190, which gives "U" instead of the dot of an unpaid invoice.
  h.UHRADKCS = 1190.0;
  h.UZAV_DPH = 1;
  h.DATLIKVI = D(20, 3, 2006);
  h.CISUZ141 = 3;
  h.DATEXPRT = D(21, 3, 2006);
  EXPECT_EQ(ReceivedInvoiceColumnText(h, 7, true), std::string("U ") + char(127) + "L3x ");
  // The last argument decides only about the export mark. Without it the "x" becomes a blank, and
  // the text stays seven characters long.
  EXPECT_EQ(ReceivedInvoiceColumnText(h, 7, false), std::string("U ") + char(127) + "L3  ");
  // 255 is not shown as a month number but as a check mark. The mark is three bytes in UTF-8 and
  // starts at byte 4, after "U", the blank, character 127 and "L", hence substr(4, 3).
  h.CISUZ141 = 255;
  EXPECT_EQ(U(ReceivedInvoiceColumnText(h, 7, false)).substr(4, 3), "√");
  EXPECT_EQ(ReceivedInvoiceStatusChar(h), char(255));
  const std::string row = ReceivedInvoiceRowText(h, 4, false);
  // Sort key 4 puts the name first. Cut from the raw row, the name gets 13 characters and a
  // separating blank, so "Dodavatel s.r.o." ends after "s.r". The number follows from position 15,
  // right-aligned to 10 characters with a blank behind it.
  EXPECT_EQ(row.substr(1, 14), "Dodavatel s.r ");
  EXPECT_EQ(row.substr(15, 11), "         7 ");
}

TEST_F(TReceivedModuleTest, TheDetailPaneShowsTheSupplierThePaymentAndTheLines) {
  TReceivedInvoiceHeader h = Payable("7", 1190, D(29, 3, 2006));
  h.NAZEDODA = "Dodavatel s.r.o.";
  h.UHRADKCS = 190.0;
  h.VETYB141 = 1;
  TReceivedInvoiceLine l{};
  l.ZAVSTRED = "10";
  l.SUAUB = "518100";
  l.KCS = 1000.0;
  // Asks for a pane of 10 rows by 80 columns. The supplier and the sums stand above, and the
  // invoice lines start at row 7.
  const std::vector<std::string> pane = ReceivedInvoiceDetailLines(h, {l}, 10, 80);
  ASSERT_EQ(pane.size(), 10u);
  // Measured before the conversion, where bytes equal columns. After U() the frame characters
  // would make the rows longer than 80.
  for (const std::string& row : pane) EXPECT_EQ(row.size(), 80u);
  EXPECT_NE(U(pane[1]).find("█   Dodavatel │ Dodavatel s.r.o."), std::string::npos) << U(pane[1]);
  EXPECT_NE(U(pane[4]).find("Předpis celkem  :       1.190,00 █"), std::string::npos) << U(pane[4]);
  EXPECT_NE(U(pane[5]).find("Úhrada celkem   :         190,00 █"), std::string::npos) << U(pane[5]);
  // Position 0 ties the match to the left edge. The columns with no value in this line keep their
  // width, otherwise the account would not stand under its heading.
  EXPECT_EQ(U(pane[7]).find("█    1 │     10    │       │         │       │         │518100│"), 0u) << U(pane[7]);
  EXPECT_NE(U(pane[7]).find("│518100│       1.000,00 █"), std::string::npos) << U(pane[7]);
  // Beyond the last line: empty rows that keep every column separator.
  EXPECT_EQ(U(pane[8]), "█      │           │       │         │       │         │      │                █");
}

TEST_F(TReceivedModuleTest, TheRowEndsWithTheStationAndTheAdministratorSeesNoPayingAccount) {
  TReceivedInvoiceHeader h = Payable("7", 1190, D(29, 3, 2006));
  h.UCETVRUB = "99887766";
  h.KODVRUB = "0100";
  h.PUVOD = 3;
  // The invoice's own operator code. The second case logs in user 5 and still expects 42, so the
  // row shows who is recorded in the invoice and not who is looking at it.
  h.OPERATOR = 42;
  // User code 0 hides the operator column in the row and in the heading alike. For the
  // administrator the last account column changes from the paying account to the one the money
  // goes to, so the bank code at the row's end is 0800 and not the 0100 set above.
  const struct {
    uint32_t user;
    bool administrator;
    const char* rowEnd;
    const char* headerEnd;
    bool payingAccount;
  } cases[] = {
      {0, false, "/0100   3 ", "    NA VRUB ÚČTU/ KÓD  ST ", true},
      {5, false, "/0100   3     42 ", "    NA VRUB ÚČTU/ KÓD  ST  HESLO ", true},
      {0, true, "/0800   3 ", "VE PROSPĚCH ÚČTU/ KÓD  ST ", false},
  };
  for (const auto& c : cases) {
    shell::LoginValues().CurrentUserCode = c.user;
    shell::LoginValues().IsAdministrator = c.administrator;
    const std::string row = U(ReceivedInvoiceRowText(h, 1, false));
    const std::string header = U(ReceivedInvoiceHeaderText(1));
    // Both the text and the expected ending are UTF-8, so the length in bytes cuts at the right
    // place even with accented letters in the heading.
    EXPECT_EQ(row.substr(row.size() - std::string(c.rowEnd).size()), c.rowEnd) << c.user << c.administrator;
    EXPECT_EQ(header.substr(header.size() - std::string(c.headerEnd).size()), c.headerEnd) << c.user;
    EXPECT_EQ(row.find("99887766") != std::string::npos, c.payingAccount) << row;
  }
  // The login values are global and TearDown of this class does not touch them. The loop uses only
  // EXPECT checks, which do not leave the test, so this line is reached even after a failed case.
  shell::LoginValues() = shell::TLoginValues{};
}

TEST_F(TReceivedModuleTest, TheFrameCountsTheUnpaidKeysAndShowsTheCurrencyOfTheInvoice) {
  // Only the two unpaid orders, keys 11 and 12, show a counter. For the others the count of 3 is
  // ignored and the text is empty.
  const struct {
    uint16_t key;
    const char* text;
  } counters[] = {{11, " N : 3 "}, {12, " N : 3 "}, {6, ""}, {1, ""}};
  for (const auto& c : counters) EXPECT_EQ(ReceivedInvoiceUnpaidCounterText(c.key, 3), c.text) << c.key;

  TReceivedInvoiceHeader h = Payable("7", 1190, D(29, 3, 2006));
  EXPECT_EQ(ReceivedInvoiceCurrencyFrameText(h), "");
  h.KODMENY = "EUR";
  // The frame shows this amount and not the 1190 of the invoice. Before a foreign currency was set
  // the text was empty, brackets included.
  h.HODMENY = 1234.5;
  EXPECT_EQ(U(ReceivedInvoiceCurrencyFrameText(h)), "[1.234,50 EUR]");
}

TEST_F(TReceivedModuleTest, TheSortMenuHintsHowToChooseAndEnterMakesTheKeyCurrent) {
  OpenTables();
  // F1 in the menu: its hint row as the help finds it.
  std::string hint;
  // The hook runs while the menu is still on the screen, the only moment when the hint in row 25
  // can be read. It writes to a local variable and so is reset right after the menu ends.
  ui::MenuHelpHook.Set([&](uint16_t, uint16_t, uint16_t, uint16_t) { hint = Row(25); });
  // All keys are queued before the call because the menu reads them until an item is chosen. One
  // step down from the first item reaches the second.
  Keys().Key(platform::KeyF(1)).Key(platform::kKeyDown).Key(platform::kKeyEnter);
  ChooseReceivedInvoiceSortOrder(ReceivedInvoiceFiles().Header);
  ui::MenuHelpHook.Reset();
  EXPECT_THAT(hint, ::testing::HasSubstr("Vyberte kritérium pro třídění faktur, potvrzení klávesou ENTER")) << Screen();
  // The second item is the unpaid order by number.
  EXPECT_EQ(ReceivedInvoiceFiles().Header->CurrentKey, 12);
}

TEST_F(TReceivedModuleTest, ThePeriodSearchTakesOnlyAPeriod) {
  OpenTables();
  ReceivedInvoiceFiles().Header->CurrentKey = 8;
  ui::TEntryScreen screen;
  ui::InitEntryScreen(screen);
  ReceivedInvoiceSearchField(screen, ReceivedInvoiceFiles().Header, false);
  ASSERT_NE(screen.first, nullptr);
  // A reference into the screen, valid only until DisposeEntryScreen. The test therefore keeps the
  // two verdicts in variables and compares them after the disposal.
  ui::TEntryField& field = *screen.first;
  ASSERT_TRUE(field.validate);
  std::string message;
  uint8_t code = 0;
  // The validator is called directly, without running the screen. Month 13 must fail, while
  // "03-06", March 2006, must pass in the same field.
  field.text = "13-06";
  const bool refused = !field.validate(field, code, message);
  field.text = "03-06";
  const bool accepted = field.validate(field, code, message);
  ui::DisposeEntryScreen(screen);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(accepted);
}

TEST_F(TReceivedModuleTest, ThePaymentOrderSelectionKeepsToItsLimits) {
  OpenTables();
  StoreHeader(Payable("1", 400, D(1, 4, 2006)));
  StoreHeader(Payable("2", 300, D(2, 4, 2006)));
  StoreHeader(Payable("3", 200, D(3, 4, 2006)));
  TReceivedInvoiceHeader credit = Payable("4", -50, D(4, 4, 2006));
  StoreHeader(credit);
  TPaymentOrderCriteria c;
  // With 500 for one invoice and 650 in total: 400 is taken, 300 would make 700 and is passed
  // over, 200 makes 600 and is taken. An invoice that does not fit does not end the walk. The
  // credit note of -50 stays out although the sum would allow it.
  c.MaxOne = 500;
  c.MaxTotal = 650;
  ReceivedInvoicePaymentOrderStep() = true;
  EXPECT_EQ(MarkInvoicesForPaymentOrders(ReceivedInvoiceFiles().Header, c, nullptr), 2);
  EXPECT_THAT(Marked(), ElementsAre("1", "3"));
  EXPECT_DOUBLE_EQ(GetSelectionSum(), 600);
  // The marks are dropped between the runs so that each list shows only what its own limits
  // selected.
  recfile::ResetSelection(recfile::SelectionState.Selection, ReceivedInvoiceFiles().Header);

  // A balance equal to the limit of one invoice is not taken; one cent
  // under it is.
  c.MaxTotal = 10000;
  // The total is now out of reach, so this limit alone decides. 400 is not below 400 and stays
  // out; with 400.01 below, the same invoice comes in.
  c.MaxOne = 400;
  MarkInvoicesForPaymentOrders(ReceivedInvoiceFiles().Header, c, nullptr);
  EXPECT_THAT(Marked(), ElementsAre("2", "3"));
  recfile::ResetSelection(recfile::SelectionState.Selection, ReceivedInvoiceFiles().Header);
  c.MaxOne = 400.01;
  MarkInvoicesForPaymentOrders(ReceivedInvoiceFiles().Header, c, nullptr);
  EXPECT_THAT(Marked(), ElementsAre("1", "2", "3"));
  recfile::ResetSelection(recfile::SelectionState.Selection, ReceivedInvoiceFiles().Header);

  // Esc in the wait box leaves nothing marked.
  warnings.clear();
  // The last argument is asked whether to stop; nullptr in the calls above means no such question.
  // Here it says yes at once: the result is 0, the marks are gone and the user gets one message.
  EXPECT_EQ(MarkInvoicesForPaymentOrders(ReceivedInvoiceFiles().Header, c, [] { return true; }), 0);
  EXPECT_TRUE(Marked().empty());
  EXPECT_THAT(warnings, ElementsAre("Akce byla přerušena uživatelem"));
}

// The limits hold to the cent: a sum that reaches the total limit exactly
// is taken, though the binary sum of 400.00 and 200.18 lies above 600.18.
TEST_F(TReceivedModuleTest, ThePaymentOrderLimitsHoldToTheCent) {
  OpenTables();
  StoreHeader(Payable("1", 400, D(1, 4, 2006)));
  StoreHeader(Payable("2", 200.18, D(2, 4, 2006)));
  TPaymentOrderCriteria c;
  // The limits pass through the 6-byte real and carry its rounding. 200.18 and 600.18 have no
  // exact binary form, so a plain comparison of the sum with the limit could refuse the second
  // invoice for a tiny remainder.
  c.MaxOne = double(TReal48(1000));
  c.MaxTotal = double(TReal48(600.18));
  ReceivedInvoicePaymentOrderStep() = true;
  EXPECT_EQ(MarkInvoicesForPaymentOrders(ReceivedInvoiceFiles().Header, c, nullptr), 2);
  EXPECT_THAT(Marked(), ElementsAre("1", "2"));
  recfile::ResetSelection(recfile::SelectionState.Selection, ReceivedInvoiceFiles().Header);
  // One cent under the sum, the second stays out.
  c.MaxTotal = double(TReal48(600.17));
  // 400.00 fits, and 600.18 is one cent over 600.17. The tolerance for rounding must therefore
  // stay smaller than a cent.
  EXPECT_EQ(MarkInvoicesForPaymentOrders(ReceivedInvoiceFiles().Header, c, nullptr), 1);
  EXPECT_THAT(Marked(), ElementsAre("1"));
  recfile::ResetSelection(recfile::SelectionState.Selection, ReceivedInvoiceFiles().Header);
  // A balance equal to the limit of one invoice, to the cent, stays out.
  c.MaxTotal = 10000;
  // Only the limit of one invoice can act here: 400.00 is above it and 200.18 equals it, so
  // neither is marked.
  c.MaxOne = double(TReal48(200.18));
  EXPECT_EQ(MarkInvoicesForPaymentOrders(ReceivedInvoiceFiles().Header, c, nullptr), 0);
}

// The payment orders are printed only with a right above "Čtení,nový".
TEST_F(TReceivedModuleTest, PrintingPaymentOrdersNeedsMoreThanReadAndNew) {
  OpenTables();
  int printed = 0;
  // Stands in for the printing and counts the calls. The flag must be false, as this command
  // prints the orders and does not export them.
  ReceivedModuleHooks().MakePaymentOrders.Set([&printed](recfile::TRecordFile*, bool forExport) {
    EXPECT_FALSE(forExport);
    ++printed;
  });
  // Read-only prints while read-and-new does not, so the levels do not rank as their names may
  // suggest. Check this table before changing the comparison.
  const struct {
    uint8_t level;
    bool prints;
  } cases[] = {{common::kAccessFull, true},
               {common::kAccessReadNewEdit, true},
               {common::kAccessReadOnly, true},
               {common::kAccessReadNew, false},
               {common::kAccessDenied, false}};
  for (const auto& c : cases) {
    printed = 0;
    warnings.clear();
    // Holds the case of the loop by reference, and the printing hook above holds the local
    // counter. Both hooks are reset after the loop, before these variables are gone.
    common::BrowseAccessHooks.Level.Set([&c](uint16_t) { return c.level; });
    PrintPaymentOrdersIfAllowed(ReceivedInvoiceFiles().Header);
    EXPECT_EQ(printed, c.prints ? 1 : 0) << int(c.level);
    EXPECT_EQ(warnings.size(), c.prints ? 0u : 1u) << int(c.level);
  }
  common::BrowseAccessHooks.Level.Reset();
  ReceivedModuleHooks().MakePaymentOrders.Reset();
}

TEST_F(TReceivedModuleTest, OneInvoiceMarkedByHandIsCheckedFirst) {
  OpenTables();
  // In the second case 100 of 100 is paid and nothing is left to order. The last case is allowed
  // only because the fixture answers its question with yes.
  const struct {
    const char* form;
    double amount, paid;
    int32_t printed;
    bool allowed;
    const char* warning;  // or the question asked
  } cases[] = {
      {"P", 100, 0, 0, true, ""},
      {"P", 100, 100, 0, false, "Faktura je už uhrazena v plné výši."},
      {"H", 100, 0, 0, false, "Výběr faktury pro úhradu je možný pouze pro převodní příkaz ! "},
      // A credit note is refused even after a printed order, with no question.
      {"P", -100, 0, D(1, 3, 2006), false, "Výběr faktury pro úhradu je možný pouze pro převodní příkaz ! "},
      {"P", 100, 0, D(1, 3, 2006), true, "U této faktury byl proveden tisk příkazu\nChcete ji znovu vybrat pro tisk ?"},
  };
  for (const auto& c : cases) {
    warnings.clear();
    questions.clear();
    TReceivedInvoiceHeader h = Payable("9", c.amount, D(1, 4, 2006));
    h.FORMAUHR = c.form;
    h.UHRADKCS = c.paid;
    h.DATPRIKA = c.printed;
    // The command takes the invoice from this shared buffer. No record is stored in this test, so
    // the buffer must be filled before each call.
    ReceivedInvoiceHeaderBuffer() = h;
    EXPECT_EQ(SelectInvoiceForPaymentOrder(ReceivedInvoiceFiles().Header, 1), c.allowed) << c.warning;
    // Warnings and questions are joined into one list, so a case fails also when a second message
    // of either kind appears.
    std::vector<std::string> said = warnings;
    said.insert(said.end(), questions.begin(), questions.end());
    if (*c.warning == 0) EXPECT_TRUE(said.empty());
    else EXPECT_THAT(said, ElementsAre(std::string("Výběr pro příkaz k úhradě\n") + c.warning));
  }
}

// The protection level is the level of the user at this station, as the
// lock check of the documents reads it.
TEST_F(TReceivedModuleTest, ClearingThePrintedOrderDateAsksOnlyWithoutProtection) {
  OpenTables();
  TReceivedInvoiceHeader h = Payable("1", 400, D(1, 4, 2006));
  h.DATPRIKA = D(25, 3, 2006);
  recfile::TRecordFile* f = ReceivedInvoiceFiles().Header;
  f->CurrentRecord = StoreHeader(h);
  // At level 0 the question is asked and the fixture says yes; at level 1 the date is cleared
  // without one. Both passes must end with the date at zero.
  for (uint8_t level : {0, 1}) {
    questions.clear();
    common::LoggedInUserHook.Set([level] { return common::TLoggedInUserView{true, "Jana", int8_t(level)}; });
    // The first pass has cleared the stored date, so it is put back for the second. The record is
    // read first so that the write changes nothing else in it.
    ASSERT_TRUE(ReadStored("1", h));
    h.DATPRIKA = D(25, 3, 2006);
    ASSERT_TRUE(recfile::WriteRecordAt(f, Bytes(h), f->CurrentRecord));
    EXPECT_TRUE(ClearPaymentOrderMarks(f));
    ASSERT_TRUE(ReadStored("1", h));
    EXPECT_EQ(int32_t(h.DATPRIKA), 0);
    EXPECT_EQ(questions.size(), level == 0 ? 1u : 0u);
  }
}

TEST_F(TReceivedModuleTest, TheBookListsEveryInvoiceAndSumsTheFourPaymentForms) {
  const struct {
    const char* number;
    const char* form;
    double amount, paid;
    int32_t paidOn;
  } fixture[] = {
      {"1", "P", 1000, 0, 0},
      {"2", "H", 250.5, 250.5, D(20, 3, 2006)},
      {"3", "D", -100, 0, 0},
      {"4", "X", 40, 0, 0},
  };
  // One totals object goes through all the invoices: each BookInvoiceLines call adds to it, and
  // BookTotalLines prints the sums at the end.
  TBookTotals t;
  std::vector<std::string> lines;
  for (const auto& f : fixture) {
    TReceivedInvoiceHeader h = Invoice(f.number, f.amount);
    h.FORMAUHR = f.form;
    h.UHRADKCS = f.paid;
    h.DATUHRAD = f.paidOn;
    h.NAZEDODA = "Dodavatel s.r.o.";
    // Header texts are held in Kamenický code, so a literal with accents must be converted before
    // it is assigned.
    h.TEXTFAKT = "Služby"_kam;
    h.SUAUDODA = "321000";
    NormalizeReceivedInvoiceHeader(h);
    for (const std::string& l : BookInvoiceLines(h, false, t)) lines.push_back(U(l));
  }
  for (const std::string& l : BookTotalLines(t)) lines.push_back(U(l));
  // The frame characters take several bytes in UTF-8, so std::string(n, ch) cannot repeat them and
  // the line is built by appending.
  auto rule = [](const char* ch, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += ch;
    return s;
  };
  const std::string head =
      "   2006001 Dodavatel s.r.o." + std::string(9, ' ') + "321000  Služby" + std::string(15, ' ');
  // The two sums differ on purpose. The line under the list adds every invoice: 1000 + 250.50 -
  // 100 + 40 = 1190.50. The last line adds only the payment groups and leaves out form "X": 3
  // invoices for 1150.50. A group without an invoice gets no row. The characters 1 and 2 in the
  // last line mark the emphasised part.
  EXPECT_THAT(lines, ElementsAre("         1 " + head + "       1.000,00 P 29.03.2006            0,00           ",
                                 "         2 " + head + "         250,50 H 29.03.2006          250,50 20.03.2006",
                                 "         3 " + head + "        -100,00 D 29.03.2006            0,00           ",
                                 "         4 " + head + "          40,00 X 29.03.2006            0,00           ",
                                 rule("─", 132),
                                 std::string(76, ' ') + "       1.190,50" + std::string(14, ' ') + "         250,50",
                                 rule("═", 58), "     Převodní příkaz :     1 faktur za        1.000,00 Kč ",
                                 "  Platba v hotovosti :     1 faktur za          250,50 Kč ",
                                 "            Dobropis :     1 faktur za         -100,00 Kč ", rule("═", 58),
                                 "              Celkem : \x01    3 faktur za        1.150,50 Kč \x02"));
  // Equal dates shorten the subtitle to a single day.
  EXPECT_EQ(U(BookSubtitle(D(20, 3, 2006), D(20, 3, 2006))), "ze dne : 20.03.2006");
  EXPECT_EQ(U(BookSubtitle(D(1, 3, 2006), D(31, 3, 2006))), "Za období od : 01.03.2006 do: 31.03.2006");
}

TEST_F(TReceivedModuleTest, ACaretOfTheDataReachesTheBookFileEscapedOnce) {
  TReceivedInvoiceHeader h = Invoice("6", 10);
  h.NAZEDODA = "A^B";
  h.TEXTFAKT = "x^28y";
  NormalizeReceivedInvoiceHeader(h);
  TBookTotals t;
  // The lines still hold the carets as entered. Doubling belongs to the writing of the file; done
  // here as well, it would give four carets for one.
  const std::vector<std::string> lines = BookInvoiceLines(h, false, t);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("A^B "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("x^28y "), std::string::npos) << lines[0];
  // The report file doubles each caret of the data once, so the viewer and
  // the printer show "^" and never take "^28" for a printer code.
  const std::string name = shell::GetWorkingFolder() + "KNIHATST.LST";
  print::ReportOutput().ReportFileName = name;
  print::ReportOutput().AppendOutput = false;
  // The call returns false when the output is open.
  ASSERT_FALSE(print::OpenReportOutput(nullptr));
  WriteEmphasisMarkedLine(lines[0]);
  // Closed before the file is read back, so that everything written is in it.
  print::CloseReportOutput();
  std::ifstream in(shell::NativePath(name), std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(file.find("A^^B "), std::string::npos) << file;
  EXPECT_NE(file.find("x^^28y "), std::string::npos) << file;
  // A caret escaped twice would be written as four, which this search for three finds as well.
  EXPECT_EQ(file.find("^^^"), std::string::npos) << file;
}

TEST_F(TReceivedModuleTest, TheBookConditionsAndTheTwoLineLayout) {
  TReceivedInvoiceHeader h = Invoice("5", 100);
  TBookConditions c;
  c.PeriodFrom = "03-06";
  c.PeriodTo = "03-06";
  // Each refused case breaks one condition: the day before the range, number 5 below 6, and period
  // 04-06 outside 03-06. The first case shows that both ends of the date range belong to it.
  // Numbers are given right-aligned to 10 characters, the form the invoices store.
  const struct {
    int32_t from, to;
    const char *numberFrom, *period;
    bool passes;
  } cases[] = {
      {D(20, 3, 2006), D(20, 3, 2006), "         1", "03-06", true},
      {D(21, 3, 2006), D(22, 3, 2006), "         1", "03-06", false},
      {0, D(22, 3, 2006), "         1", "03-06", true},  // one date zero: no date condition
      {0, 0, "         6", "03-06", false},
      {0, 0, "         1", "04-06", false},
  };
  for (const auto& k : cases) {
    c.DateFrom = k.from;
    c.DateTo = k.to;
    c.NumberFrom = k.numberFrom;
    h.OBDOBI = k.period;
    EXPECT_EQ(BookInvoicePasses(h, c), k.passes) << k.numberFrom << " " << k.period << " " << k.from;
  }
  h.NAZEDODA = "Dodavatel";
  h.NAZEDOD2 = "Divize jih";
  h.ADRESA2 = "Brno";
  h.CISLOBJE = "77";
  TBookTotals t;
  const std::vector<std::string> two = BookInvoiceLines(h, true, t);
  ASSERT_EQ(two.size(), 2u);
  // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
  // the "D" of the name is one.
  EXPECT_NE(two[0].find("\x01"
                        "Dodavatel"),
            std::string::npos)
      << two[0];
  // The second line joins the second name and the town with a comma and fills up to the order
  // number, which is compared just as the field holds it.
  const std::string second = std::string(22, ' ') + "Divize jih, Brno" + std::string(44, ' ') +
                             " Obj:" + h.CISLOBJE.str() + " Evi:20.03.2006 " + std::string(20, '_');
  EXPECT_EQ(two[1], second);
  // A form letter outside the four groups counts in no group.
  EXPECT_EQ(t.GroupCount[0] + t.GroupCount[1] + t.GroupCount[2] + t.GroupCount[3], 0);
  // The invoice is still counted as printed, so this number can be higher than the sum of the
  // groups.
  EXPECT_EQ(t.Printed, 1);
}

// Both periods of the book's dialog are checked as periods: a month out of
// range is refused with its message, a real period goes on.
TEST_F(TReceivedModuleTest, TheBookDialogChecksBothPeriods) {
  // Field 0 is the first period and field 1 the second. Month 14 is refused in either; April is
  // accepted although the accounting period set below is March.
  const struct {
    int field;
    const char* typed;
    bool refused;
  } cases[] = {{0, "14-06", true}, {1, "14-06", true}, {0, "04-06", false}};
  common::PeriodSettings.ucetniObdobi = "03-06";
  for (const auto& k : cases) {
    std::vector<std::string> errors;
    ui::EntryErrorHook.Set([&](ui::TEntryScreen&, uint8_t, std::string_view m) { errors.push_back(std::string(m)); });
    // Replaces the recording hook of the fixture. It is set again in each pass because the end of
    // the pass resets it.
    QuestionHook.Set([](std::string_view) { return true; });
    // The dialog starts on its first button; the case starts in its field.
    ui::DialogState().DialogStartField = int16_t(k.field);
    // Enter leaves the field and so starts its check; Esc then closes the dialog, whether the
    // period was refused or not.
    Keys().Type(k.typed).Key(platform::kKeyEnter).Key(platform::kKeyEsc);
    TBookConditions c;
    bool twoLines = false;
    BookConditionsDialog(c, twoLines);
    // Back to no chosen field, so that dialogs opened later start where they normally do.
    ui::DialogState().DialogStartField = -1;
    ui::EntryErrorHook.Reset();
    QuestionHook.Reset();
    EXPECT_EQ(!errors.empty(), k.refused) << k.field << " " << k.typed << "\n" << Screen();
  }
}
}  // namespace
}  // namespace orb::invoices::test

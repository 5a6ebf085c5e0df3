// The payment-order list's dialogs and orders: the parameters by mode, the
// selection by conditions, the sort orders with their fallback, the search,
// the question before a processed row is marked again, the proposal and the
// control listing.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bank/screens/bank_init.h"
#include "bank/screens/payment_order_actions.h"
#include "bank/screens/payment_order_dialogs.h"
#include "bank/screens/payment_order_list.h"
#include "bank/screens/payment_order_listing.h"
#include "bank_fixture.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "ui/lists/record_browser.h"

namespace orb::bank::test {
namespace {

using platform::KeyF;
using platform::kKeyDown;
using platform::kKeyEnter;
using platform::kKeyEsc;

// Dates are plain day numbers of 2024, so tests can add and subtract days on them; 5 March less 30
// gives 4 February, February having 29 days.
int32_t Day(int d, int m) { return common::DMYToDate(int16_t(d), int16_t(m), 2024); }

// The dialogs and the list keep their parameters, marks and current record in shared state behind
// accessor functions, not in objects of the test. SetUp therefore brings that state to a known
// start for each test, with 5 March 2024 as the working date that the expected dates are counted
// from.
class PaymentOrderDialogsTest : public TBankTest {
 protected:
  void SetUp() override {
    TBankTest::SetUp();
    common::SetWorkingDate(Day(5, 3));
    shell::InstallationRecord().InsEditacePrikazu = 1;
    ForgetPaymentOrderParameters();
    // TearDown does not reset the archive limit or the due range, so what an earlier test left in
    // them is cleared here.
    PaymentOrderArchiveLimit() = 0;
    PaymentOrderDueRange() = {};
    OpenPaymentOrderFiles();
  }
  void TearDown() override {
    common::SetWorkingDate(0);
    ForgetPaymentOrderParameters();
    TBankTest::TearDown();
  }
  // Read from the context at each call, so it is of use only once SetUp has opened the payment
  // order files.
  recfile::TRecordFile* File() { return PaymentOrderContext().File; }
  // A row of the document, due date and kind; paid and processed by choice.
  int32_t Add(const std::string& document, int32_t due, uint8_t kind = 0, bool paid = false, bool processed = false,
              double amount = 100) {
    TPaymentOrderRecord r = OrderRow(amount, due);
    r.INTDOKLAD = NextPaymentOrderInternalNumber(File());
    r.DOKLAD = document;
    r.SOUBOR = kind;
    // Paid and processed are both told by a non-zero date; 0 means not yet.
    r.DATUHR = paid ? Day(1, 3) : 0;
    r.DATZPRAC = processed ? Day(1, 3) : 0;
    // The name carries the document number, "     2" giving "Novak 2", so that texts on the screen
    // and in a listing show which rows are present.
    r.SUBJPLATBY = "Novak " + common::TrimText(document);
    NormalizePaymentOrderRecord(r);
    AddTo(File(), r);
    return r.INTDOKLAD.Get();
  }
  // The internal numbers of the marked rows, in the order of index 1.
  std::vector<int32_t> Marked() {
    std::vector<int32_t> out;
    for (const TExportRow& r : MarkedPaymentOrders(File())) out.push_back(r.Row.INTDOKLAD.Get());
    // Sorted by internal number, so expectations can list rows in the order they were added,
    // whatever order the marked rows come in.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// One context goes through the four modes in turn. Each step sets the dates it depends on and
// queues its key before the call, because the dialog takes its keys from that queue while the call
// runs.
TEST_F(PaymentOrderDialogsTest, TheParametersMoveToTheWorkingDateByMode) {
  TPaymentOrderContext& c = PaymentOrderContext();
  // Mode 2: the issue date becomes the working date, the payment date keeps
  // its distance of 3 days; OK (the dialog starts on its first button).
  c.IssueDate = Day(1, 2);
  c.PaymentDate = Day(4, 2);
  Keys().Key(kKeyEnter);
  ASSERT_TRUE(AskPaymentOrderParameters(pmPrint));
  EXPECT_EQ(c.IssueDate, Day(5, 3));
  EXPECT_EQ(c.PaymentDate, Day(4, 2));  // hidden in mode 2: not stored
  // Mode 1: both are stored; a payment date before the issue date moves to it.
  c.IssueDate = Day(1, 2);
  // 20 January lies 12 days before the issue date. Left alone or moved by the same distance, to 22
  // February, it would still precede 5 March, so only the rule that raises it to the issue date
  // gives the expected result.
  c.PaymentDate = Day(20, 1);
  Keys().Key(kKeyEnter);
  ASSERT_TRUE(AskPaymentOrderParameters(pmVatPayment));
  EXPECT_EQ(c.IssueDate, Day(5, 3));
  EXPECT_EQ(c.PaymentDate, Day(5, 3));
  // Mode 3 keeps the dates and fills a blank document number.
  Add("    41", Day(10, 3));
  c.IssueDate = Day(1, 2);
  c.PaymentDate = Day(4, 2);
  c.DocumentNumber = "";
  Keys().Key(kKeyEnter);
  ASSERT_TRUE(AskPaymentOrderParameters(pmNewRow));
  EXPECT_EQ(c.IssueDate, Day(1, 2));
  EXPECT_EQ(c.PaymentDate, Day(4, 2));
  // The highest document in the file is 41, so the next is 42, right-aligned to six characters.
  EXPECT_EQ(c.DocumentNumber, "    42");
  // Mode 4: the limit starts at the working date - 30; Esc keeps it unset.
  Keys().Key(kKeyEsc);
  // A cancelled dialog returns false and must not leave its proposed limit behind; the same dialog
  // confirmed below stores it.
  EXPECT_FALSE(AskPaymentOrderParameters(pmArchive));
  EXPECT_EQ(PaymentOrderArchiveLimit(), 0);
  Keys().Key(kKeyEnter);
  ASSERT_TRUE(AskPaymentOrderParameters(pmArchive));
  EXPECT_EQ(PaymentOrderArchiveLimit(), Day(5, 3) - 30);
  // A key left over would mean that one of the dialogs did not open or closed early.
  EXPECT_EQ(Keys().Pending(), 0u);
}

// Each row that must stay unmarked fails one condition only, so a condition that stopped working
// would show as one extra row in the count.
TEST_F(PaymentOrderDialogsTest, TheConditionsMarkByDocumentRangeDueDatesAndProcessedRows) {
  // Due on the first day of the range, which shows that the lower bound is included.
  const int32_t a = Add("     1", Day(5, 3));
  const int32_t b = Add("     2", Day(8, 3));
  const int32_t done = Add("     2", Day(8, 3), 0, false, true);
  Add("    12", Day(8, 3));   // outside the document range
  Add("     2", Day(20, 3));  // due after the range
  Add("     2", Day(4, 3));   // due before the range
  TPaymentOrderContext& c = PaymentOrderContext();
  // Document numbers are right-aligned to six characters, so text order agrees with number order:
  // "    12" comes after "     9", while a bare "12" would come before "9".
  c.DocumentFrom = "     1";
  c.DocumentTo = "     9";
  PaymentOrderDueRange() = {Day(5, 3), Day(10, 3)};
  c.IncludeProcessed = false;
  // The return value counts the rows marked by this call, here a and b; their two amounts of 100
  // make the sum of 200.
  EXPECT_EQ(SelectPaymentOrders(File()), 2);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{a, b}));
  EXPECT_DOUBLE_EQ(c.SelectionSum, 200);
  EXPECT_NE(c.ReturnRecord, 0);
  // With processed rows: only the one not yet marked is added.
  c.IncludeProcessed = true;
  // Marks from the first call stay and are not counted again, so the result is 1 although three
  // rows are then marked. Clearing the old marks belongs to the select command, tested next.
  EXPECT_EQ(SelectPaymentOrders(File()), 1);
  EXPECT_EQ(Marked(), (std::vector<int32_t>{a, b, done}));
}

// The command differs from the bare selection in three ways: it moves the due range to the working
// date, fills in the widest document range and drops earlier marks before it marks anew.
TEST_F(PaymentOrderDialogsTest, TheSelectCommandStartsAtTheWorkingDateAndClearsTheMarksFirst) {
  const int32_t late = Add("     3", Day(6, 3));
  const int32_t early = Add("     3", Day(1, 3));
  // The mark is set by record number, 2 being the second row added, not by the internal number
  // that Add returns.
  recfile::ToggleRecordMark(File(), 2, recfile::SelectionState.Selection);  // the early row
  // The due range of an earlier selection: ten days.
  PaymentOrderDueRange() = {Day(1, 2), Day(11, 2)};
  Keys().Key(kKeyEnter);  // OK
  SelectPaymentOrdersByConditions(File());
  EXPECT_EQ(PaymentOrderDueRange().From, Day(5, 3));
  // The range keeps its length of ten days: 1 to 11 February becomes 5 to 15 March.
  EXPECT_EQ(PaymentOrderDueRange().To, Day(15, 3));
  EXPECT_EQ(PaymentOrderContext().DocumentFrom, "     0");
  EXPECT_EQ(PaymentOrderContext().DocumentTo, "999999");
  // The early row, due 1 March, lies before the new range. Its absence proves that the mark set by
  // hand was cleared, since the selection itself would not have touched it.
  EXPECT_EQ(Marked(), std::vector<int32_t>{late});
  // The two internal numbers must differ, or the check above could not tell the rows apart.
  EXPECT_NE(early, late);
}

TEST_F(PaymentOrderDialogsTest, OrderTwoListsTheUnpaidRowsOnlyAndAnEmptyOrderFallsBackToTheDueDate) {
  // All three rows have kind 1, which leaves order 3, the typed-in rows, empty for the second half
  // of the test.
  Add("     1", Day(6, 3), 1, false);
  Add("     2", Day(7, 3), 1, true);
  Add("     3", Day(8, 3), 1, false);
  std::string shown;
  // The screen is caught inside the question asked on leaving, while the list is still drawn;
  // after the list returns there would be nothing to read. Answering true lets the list close.
  QuestionHook.Set([&](std::string_view) {
    shown = Screen();
    return true;
  });
  L(KeyF(7));
  // F7 brings up the choice of sort orders, where one step down and Enter take the second.
  Keys().Key(kKeyDown).Key(kKeyEnter);  // "2. Splatnost, pouze neuhrazené ..."
  L(platform::kKeySpace);               // a mark, so that leaving asks
  Keys().Pause(1).Pause(1).Key(kKeyEsc);
  RunPaymentOrderList();
  EXPECT_EQ(Keys().Pending(), 0u);
  // The chosen order stays in the file record after the list has closed.
  EXPECT_EQ(File()->CurrentKey, 2);
  EXPECT_THAT(shown, HasSubstr("Novak 1"));
  EXPECT_THAT(shown, HasSubstr("Novak 3"));
  EXPECT_THAT(shown, Not(HasSubstr("Novak 2")));
  // Order 3 (typed-in rows) holds none: back to order 1 with the message.
  File()->CurrentKey = 3;
  // The check returns true even though it had to change the order: it sets CurrentKey to 1 itself
  // and reports why.
  EXPECT_TRUE(CheckPaymentOrderSortOrder(File()));
  EXPECT_EQ(File()->CurrentKey, 1);
  ASSERT_FALSE(reports.empty());
  EXPECT_THAT(reports.back(), HasSubstr("Pro zvolený typ třídění nejsou údaje."));
  EXPECT_THAT(reports.back(), HasSubstr("Bude nastaveno třídění podle data splanosti."));
}

// The expected rows are put together from the same pictures and padding helpers as the amounts, so
// the test fixes the order and spacing of the columns for each sort order.
TEST_F(PaymentOrderDialogsTest, RowsAndHeadingsOfTheOrders) {
  TPaymentOrderRecord r = OrderRow(1234.5, Day(6, 3));
  r.DOKLAD = "    77";
  r.CISFAKT = "2024000123";
  r.SUBJPLATBY = "Novak";
  r.TEXTPLATBY = "Sluzby";
  NormalizePaymentOrderRecord(r);
  const std::string amount = common::FormatRealByPicture(common::AmountPrintPictureWidth(14), "", 1234.5);
  // The due-date row without its first character. Orders 5, 6 and 7 put their own key column in
  // front of this same text, while 10 and 13 arrange the columns anew.
  const std::string due = PaymentOrderListRow(r, 1).substr(1);
  struct TCase {
    int order;
    std::string row;
  } cases[] = {
      {5, "     77 " + due},
      {6, " " + r.VARSYMB.str() + " " + due},
      {7, " 2024000123 " + due},
      {10, " " + amount + "  " + std::string("· "_kam) + codelists::Pad("Novak", 30) + " " + r.UCETBANKY.str() +
               "/0800 " + codelists::Pad("Sluzby", 20)},
      {13, " " + r.UCETBANKY.str() + "/0800 " + amount + "  " + std::string("· "_kam) + codelists::Pad("Novak", 30) +
               " " + codelists::Pad("Sluzby", 20)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(PaymentOrderListRow(r, c.order), c.row);
  }
  EXPECT_EQ(PaymentOrderListHeading(5).substr(0, 11), " DOKLAD T  ");
  EXPECT_EQ(KamenickyToUtf8(PaymentOrderListHeading(12)),
            " PŘÍJEMCE PLATBY                        ČÁSTKA Uh VE PROSPĚCH ÚČTU KÓDb DŮVOD PLATBY         ");
}

TEST_F(PaymentOrderDialogsTest, TheSearchOfTheDocumentOrderFindsTheRow) {
  Add("     5", Day(9, 3));
  Add("     7", Day(6, 3));
  // The sort order has to be set before the field and the key are built, since both follow
  // CurrentKey.
  File()->CurrentKey = 5;
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  BuildPaymentOrderSearchField(s, File(), false);
  ui::TEntryField* f = ui::FieldByNumber(s, 0);
  // Stops the test here, as the lines below go through the pointer.
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->prompt, "Doklad : ");
  *static_cast<std::string*>(f->variable) = "7";
  std::string key;
  BuildPaymentOrderSearchKey(key, 0, File());
  // The typed "7" is right-aligned to the six characters of a stored document number; unaligned it
  // would not match the row. Only this leading part of the key is compared.
  EXPECT_EQ(key.substr(0, 6), "     7");
  // The due-date orders search by the date alone.
  File()->CurrentKey = 2;
  BuildPaymentOrderSearchKey(key, 0, File());
  // Four bytes hold the date and nothing follows it.
  EXPECT_EQ(key.size(), 4u);
  ui::DisposeEntryScreen(s);
}

// The list command is called directly, without the screen: the row and the command go in through
// the file record, and the answer member decides what the question returns.
TEST_F(PaymentOrderDialogsTest, AProcessedRowIsMarkedAgainOnlyAfterTheQuestion) {
  Add("     1", Day(6, 3), 0, false, true);
  recfile::TRecordFile* file = File();
  file->CurrentRecord = 1;
  file->BrowseCommand = 2;
  answer = false;
  // Refusing makes the command return false, and the question must have been asked exactly once.
  EXPECT_FALSE(PaymentOrderListCommand(file));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Tento řádek příkazu už byl zahrnut do zpracování."));
  EXPECT_THAT(questions[0], HasSubstr("Chcete jej opět vybrat ?"));
  answer = true;
  // The command is given afresh for the second call, because it travels in the file record and not
  // as an argument.
  file->BrowseCommand = 2;
  EXPECT_TRUE(PaymentOrderListCommand(file));
  EXPECT_EQ(PaymentOrderContext().LastMarked, 1);
}

// The three amounts differ on purpose, 2000 invoiced, 1500 remaining and 1234.50 to pay, so that a
// swapped column would show in the text.
TEST_F(PaymentOrderDialogsTest, ListingsOfTheMarkedRowsAsText) {
  TPaymentOrderRecord r = OrderRow(1234.5, Day(6, 3));
  r.SOUBOR = 1;  // an invoice row keeps its invoiced amount
  r.CASTKAF = 2000;
  r.CASTKAN = 1500;
  r.DOKLAD = "    77";
  r.CISFAKT = "2024000123";
  r.SUBJPLATBY = "Novak";
  r.TEXTPLATBY = "Sluzby";
  r.SUAU = "221000";
  NormalizePaymentOrderRecord(r);
  const std::string a = common::FormatRealByPicture(common::AmountPrintPictureWidth(14), "", 1234.5);
  const std::string f = common::FormatRealByPicture(common::AmountPrintPictureWidth(14), "", 2000);
  const std::string n = common::FormatRealByPicture(common::AmountPrintPictureWidth(14), "", 1500);
  const std::string date = common::DateToText(common::ShortDatePicture() + "rr", Day(6, 3));
  // The expected rows below contain this date as fixed text, so a different short date picture
  // ends the test here and not in a puzzling row comparison.
  ASSERT_EQ(date, "06.03.2024");
  std::vector<TListingLine> proposal = PaymentOrderListingRow(r, plProposal);
  // The line count is asserted before any line is indexed; the same is done for the control
  // listing.
  ASSERT_EQ(proposal.size(), 4u);
  EXPECT_TRUE(proposal[0].Emphasised);
  EXPECT_EQ(KamenickyToUtf8(proposal[0].Text),
            " SPLATNOST        FAKTURA  ZBÝVÁ UHRADIT         ČÁSTKA     NA VRUB ÚČTU KÓDb PŘÍJEMCE PLATBY / "
            "DŮVOD PLATBY         ");
  EXPECT_EQ(proposal[1].Text, " 06.03.2024" + f + " " + n + " " + a + "  " + r.CISUCTUV.str() + "/0100 Novak");
  // The 41 blanks put the line for writing under the amount to pay: 11 characters of date, two
  // amounts of 14 and a blank after each. The reason for payment follows at column 78.
  EXPECT_EQ(proposal[2].Text, std::string(41, ' ') + std::string(15, '_') + std::string(22, ' ') + "Sluzby");
  EXPECT_EQ(proposal[3].Text, "");
  std::vector<TListingLine> control = PaymentOrderListingRow(r, plControl);
  ASSERT_EQ(control.size(), 5u);
  EXPECT_EQ(KamenickyToUtf8(control[2].Text), "VARIABILNÍ KONSTANTNÍ SPECIFICKÝ DOKLAD   SUAU    FAKTURA");
  // The control row shows the amount to pay alone, without the invoiced and remaining amounts of
  // the proposal, and gives both bank accounts.
  EXPECT_EQ(control[1].Text, " 06.03.2024" + a + " " + codelists::Pad("Novak", 40) + " " +
                                 codelists::Pad("Sluzby", 20) + " " + r.CISUCTUV.str() + "/0100 " + r.UCETBANKY.str() +
                                 "/0800");
  EXPECT_EQ(control[3].Text,
            r.VARSYMB.str() + "      " + r.KONSTSYMB.str() + " " + r.SPECSYMB.str() + "     77   221000  2024000123");
}

// Goes the whole way from marked records to the file on disk, which is read back and searched for
// what must and must not be there.
TEST_F(PaymentOrderDialogsTest, ThePrintMenuWritesTheProposalOfTheMarkedRows) {
  print::InitReportOutput();
  Add("     1", Day(6, 3), 0, false, false, 100);
  Add("     2", Day(7, 3), 0, false, false, 250);
  Add("     3", Day(8, 3), 0, false, false, 999);
  for (int32_t n : {1, 2}) {
    TPaymentOrderRecord row{};
    ASSERT_TRUE(recfile::ReadRecordAt(File(), reinterpret_cast<uint8_t*>(&row), n));
    // The row is loaded into the context before its mark is toggled, so that the context's current
    // row and the marked record are the same.
    PaymentOrderContext().Current = row;
    recfile::ToggleRecordMark(File(), n, recfile::SelectionState.Selection);
  }
  // The result is the listing's file name in the program's own form, hence the conversion to a
  // native path before it is opened; an empty name means there is no listing.
  const std::string listFile = PrintPaymentOrderListing(File(), plProposal);
  ASSERT_FALSE(listFile.empty());
  std::ifstream in(shell::NativePath(listFile), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = KamenickyToUtf8(bytes.str());
  EXPECT_THAT(text, HasSubstr("NÁVRH PŘÍKAZU K ÚHRADĚ"));
  // 100 + 250 = 350; had the unmarked third row been counted, the total would be 1349.
  EXPECT_THAT(text, HasSubstr("celková částka : " +
                              common::TrimText(common::FormatRealByPicture(common::AmountPrintPicture(), "", 350))));
  EXPECT_THAT(text, HasSubstr("Novak 1"));
  EXPECT_THAT(text, HasSubstr("Novak 2"));
  EXPECT_THAT(text, Not(HasSubstr("Novak 3")));
  EXPECT_THAT(text, HasSubstr("Počet položek : 2"));
  EXPECT_THAT(text, HasSubstr(KamenickyToUtf8(std::string(132, char(0xCD)))));
}

TEST_F(PaymentOrderDialogsTest, TheRowDecidesWhichFieldsOfTheEditorOpen) {
  TPaymentOrderRecord typed{};
  typed.SUAU = "221000";
  // Each variant copies the typed-in row and changes a single field, so any difference in the open
  // fields comes from that field alone.
  TPaymentOrderRecord processed = typed;
  processed.DATZPRAC = 1;
  TPaymentOrderRecord invoice = typed;
  invoice.SOUBOR = 1;
  // The open fields of each row, of 0 to 25, with the remaining amount closed.
  auto open = [](const TPaymentOrderRecord& r) {
    std::vector<int> out;
    for (int f = 0; f <= 25; ++f)
      if (!PaymentOrderFieldProtected(r, f, false)) out.push_back(f);
    return out;
  };
  // Without dimensions in use and on a balance-sheet account 17 to 22 stay closed.
  EXPECT_EQ(open(typed), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 23, 24, 25}));
  // Once processed, a row leaves only field 23 open.
  EXPECT_EQ(open(processed), (std::vector<int>{23}));
  // Compared with a typed-in row, an invoice row also closes 8 and 13 to 16.
  EXPECT_EQ(open(invoice), (std::vector<int>{2, 3, 4, 5, 6, 7, 9, 10, 11, 23, 24, 25}));
  // The last argument opens field 1 on a typed-in row, but a processed row keeps it closed even
  // then.
  EXPECT_FALSE(PaymentOrderFieldProtected(typed, 1, true));
  EXPECT_TRUE(PaymentOrderFieldProtected(processed, 1, true));
}

}  // namespace
}  // namespace orb::bank::test

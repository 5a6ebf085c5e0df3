// Storing trade documents as a whole: lines renumbered in buffer order,
// text lines following a new number, penalty links, the line editor's
// checks of stock items, the services for other units and the
// payment-order selection of credit notes. The stock side of a store runs
// over real stock files in tests/stock/document_stock_test.cc.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "store_fixture.h"
#include "trade_fixture.h"
#include "codelists/core/text_lines.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/received_invoice_payment.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "records/shell/command_line.h"
#include "trade/screens/credit_note_orders.h"
#include "ui/entry/dialogs.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_files.h"
#include "trade/core/stock_movements.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade {
namespace {

using ::testing::HasSubstr;

using test::D;
using test::TStoreTest;
// Trimmed copy for comparing fields, which come back from the files padded to their width.
std::string T(std::string_view s) { return common::TrimText(s); }

TEST_F(TStoreTest, LineKeysAndTheLineCountOfAStoredHeader) {
  EXPECT_EQ(TradeDocumentLineKey("77", 5), "        77 5");
  EXPECT_EQ(TradeDocumentLineKey("  0000077", 42), "        7742");
  EXPECT_EQ(TradeDocumentLineKey("1234567890", 99), "123456789099");

  TTradeDocumentHeader h = Header("12");
  // The count exceeds the 99 slots passed to the read, so the read has to refuse and name both the
  // document and the count rather than run past the array.
  h.POCRADK = 120;
  std::vector<TDocumentLine> lines(99);
  EXPECT_FALSE(ReadTradeDocumentLines(CurrentTradeFiles().Lines, h, lines.data()));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Doklad 12"));
  EXPECT_THAT(warnings[0], HasSubstr("120"));
  // A stored document that claims too many lines is neither changed nor
  // deleted: the chain refuses it when it reads the stored header.
  NormalizeTradeDocumentHeader(h);
  // Added straight to the header file, because a store counts the lines from the buffer and would
  // not keep the 120.
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
  EXPECT_FALSE(Delete("12"));
  bool found = false;
  Stored("12", &found);
  EXPECT_TRUE(found);
}

// Both cases update the same document 5, so the second starts from the three lines the first one
// left, not from the original five.
TEST_F(TStoreTest, LinesAreRenumberedInBufferOrderAndSurplusLinesDeleted) {
  SetLines({{1, Line("a")}, {2, Line("b")}, {3, Line("c")}, {4, Line("d")}, {5, Line("e")}});
  ASSERT_TRUE(Store(Header("5")));
  EXPECT_EQ(Stored("5").POCRADK, 5);

  const struct {
    const char* name;
    std::initializer_list<std::pair<int, TDocumentLine>> slots;
    std::vector<std::string> texts;
  } cases[] = {
      {"slots 3 and 4 invalid",
       {{1, Line("a")}, {2, Line("b")}, {3, Line("")}, {4, Line("d", 0)}, {5, Line("e")}},
       {"a", "b", "e"}},
      {"one line left", {{2, Line("z")}}, {"z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLines(c.slots);
    ASSERT_TRUE(Update(Header("5")));
    const TTradeDocumentHeader stored = Stored("5");
    // Only valid lines count: in the first case slot 3 has no text and slot 4 no quantity, which
    // leaves 3 of the 5.
    ASSERT_EQ(stored.POCRADK, c.texts.size());
    for (size_t i = 0; i < c.texts.size(); ++i) {
      TDocumentLine l;
      ASSERT_TRUE(StoredLine("5", int(i) + 1, l));
      EXPECT_EQ(T(l.TEXRADKU.view()), c.texts[i]);
      EXPECT_EQ(l.CISRADKU.str(), TradeDocumentLineKey("5", int(i) + 1));
      EXPECT_EQ(l.ICO.str(), "12345678");  // the customer of the header
    }
    // Lines above the new count must be gone from the file: 4 and 5 in the first case, 2 to 5 in
    // the second. Left behind, they would be lost lines that a later store runs into.
    for (int gone = int(c.texts.size()) + 1; gone <= 5; ++gone) {
      TDocumentLine l;
      EXPECT_FALSE(StoredLine("5", gone, l)) << gone;
    }
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TStoreTest, ANewNumberMovesTheTextLinesAndDeletionRemovesEverything) {
  SetLines({{1, Line("a")}, {2, Line("b")}});
  TTradeDocumentHeader h = Header("8");
  // The header states two text lines; the loop below adds them to the text file by hand, under Typ
  // 1 and the number of the document.
  h.POCRADTX[0] = 2;
  ASSERT_TRUE(Store(h));
  recfile::TRecordFile* text = CurrentTradeFiles().Header->TextLines;
  ASSERT_NE(text, nullptr);
  for (uint16_t n = 1; n <= 2; ++n) {
    codelists::TTextLineRecord r;
    codelists::ClearTextLineRecord(r);
    r.Typ = 1;
    r.Klic = "8";
    r.Poradi = n;
    r.Text = "radek " + std::to_string(n);
    codelists::NormalizeTextLineKey(r);
    ASSERT_TRUE(recfile::AddRecordWithKeys(text, reinterpret_cast<uint8_t*>(&r)));
  }
  h.CISLOFA = "9";
  h.VARSYMB = "9";
  // The second argument is the number the document is stored under. Updates that keep the number
  // leave it out.
  ASSERT_TRUE(Update(h, "8")) << (warnings.empty() ? "" : warnings[0]);
  // Starts as true, so the check below passes only if the lookup really reports the document
  // missing.
  bool found = true;
  Stored("8", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(Stored("9").POCRADK, 2);
  TDocumentLine l;
  EXPECT_TRUE(StoredLine("9", 2, l));
  EXPECT_FALSE(StoredLine("8", 1, l));
  // The text line is found under the new number with its order kept; a missing text line reads as
  // an empty string, as the next check relies on.
  EXPECT_EQ(codelists::GetTextLine(text, 1, "9", 2), "radek 2");
  EXPECT_EQ(codelists::GetTextLine(text, 1, "8", 1), "");

  ASSERT_TRUE(Delete("9"));
  Stored("9", &found);
  EXPECT_FALSE(found);
  EXPECT_FALSE(StoredLine("9", 1, l));
  EXPECT_EQ(codelists::GetTextLine(text, 1, "9", 1), "");
}

TEST_F(TStoreTest, ALostLineIsOverwrittenOnlyWhenTheUserAgreesAndARefusedStoreIsRolledBack) {
  // A line 2 of document 3 left behind by an interrupted store.
  TDocumentLine stray = Line("stray");
  // Only the line is written, with no header 3 beside it, so the store below meets an occupied key
  // at its second line.
  stray.CISRADKU = TradeDocumentLineKey("3", 2);
  RecomputeTradeDocumentLine(stray);
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Lines, reinterpret_cast<uint8_t*>(&stray)));
  SetLines({{1, Line("a")}, {2, Line("b")}});
  // The fixture answers the question with this value: first the refusal, further down the consent.
  answer = false;
  EXPECT_FALSE(Store(Header("3")));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Mám přepsat ztracený řádek dokladu?"));
  EXPECT_THAT(questions[0], HasSubstr("Doklad 3, řádek 2"));
  bool found = true;
  Stored("3", &found);
  EXPECT_FALSE(found);  // the header is written last
  // Line 1, written before the refusal, went with the rolled-back store;
  // the lost line stays as it was.
  TDocumentLine kept;
  EXPECT_FALSE(StoredLine("3", 1, kept));
  ASSERT_TRUE(StoredLine("3", 2, kept));
  EXPECT_EQ(T(kept.TEXRADKU.view()), "stray");
  // The rollback went through, so the log must not carry the message that the document stayed
  // stored incompletely.
  bool logged = false;
  for (const auto& l : log) logged = logged || l.find("zůstal uložen neúplně") != std::string::npos;
  EXPECT_FALSE(logged);

  answer = true;
  // The buffer is filled again so that the second attempt does not depend on what the refused
  // store left in it.
  SetLines({{1, Line("a")}, {2, Line("b")}});
  ASSERT_TRUE(Store(Header("3")));
  TDocumentLine l;
  ASSERT_TRUE(StoredLine("3", 2, l));
  EXPECT_EQ(T(l.TEXRADKU.view()), "b");
}

// The link is kept on both sides: PENALIFA on the penalty line names the penalised invoice, while
// CISPENFA and DENPENAL in the header of that invoice name the penalty invoice and its date.
// Storing, renumbering and deleting must each keep the two sides in step.
TEST_F(TStoreTest, PenaltyInvoiceLinksAndUnlinksThePenalisedInvoice) {
  SetLines({{1, Line("zbozi")}});
  // The penalised invoice has to exist first, since storing the penalty invoice writes into its
  // header.
  ASSERT_TRUE(Store(Header("100")));
  TTradeDocumentHeader penalty = Header("900", 50);
  penalty.TYPFAKT = 1;
  penalty.DENPOVIN = D(20, 3, 2024);
  TDocumentLine l = Line("penale", 1, 50);
  l.PENALIFA = "100";
  SetLines({{1, l}});
  ASSERT_TRUE(Store(penalty));
  TTradeDocumentHeader penalised = Stored("100");
  EXPECT_EQ(T(penalised.CISPENFA.view()), "900");
  // The date is the DENPOVIN of the penalty invoice.
  EXPECT_EQ(int32_t(penalised.DENPENAL), D(20, 3, 2024));

  // The penalised invoice renumbered: the penalty line follows it.
  TTradeDocumentHeader renumbered = penalised;
  renumbered.CISLOFA = "101";
  renumbered.VARSYMB = "101";
  // An update takes its lines from the shared buffer, which still holds the penalty line from the
  // last store. Without reading the lines of invoice 100 back, the update would store the penalty
  // line under 101.
  ASSERT_TRUE(ReadTradeDocumentLines(CurrentTradeFiles().Lines, penalised, TradeDocumentLineBuffer().Lines.get()));
  ASSERT_TRUE(Update(renumbered, "100"));
  TDocumentLine penaltyLine;
  ASSERT_TRUE(StoredLine("900", 1, penaltyLine));
  EXPECT_EQ(T(penaltyLine.PENALIFA.view()), "101");
  renumbered = Stored("101");
  renumbered.CISLOFA = "100";
  renumbered.VARSYMB = "100";
  // The lines are loaded again for the same reason before the invoice gets its old number back.
  ASSERT_TRUE(ReadTradeDocumentLines(CurrentTradeFiles().Lines, Stored("101"), TradeDocumentLineBuffer().Lines.get()));
  ASSERT_TRUE(Update(renumbered, "101"));

  ASSERT_TRUE(Delete("900"));
  penalised = Stored("100");
  // An unlinked invoice holds "0" here, not a blank field.
  EXPECT_EQ(T(penalised.CISPENFA.view()), "0");
  EXPECT_EQ(int32_t(penalised.DENPENAL), 0);
}

TEST_F(TStoreTest, LineEditorChecksOfStockItems) {
  StockOn();
  const auto [s1, a] = StockKey("1", "A1");
  const auto [s1b, b] = StockKey("1", "B2");
  // The checks look at the line buffer itself, so no document is stored in this test.
  SetLines({{1, Goods("a", "1", "A1", 1)}, {2, Goods("b", "1", "B2", 1)}});
  for (int i = 0; i < 2; ++i) RecomputeTradeDocumentLine(TradeDocumentLineBuffer().Lines[size_t(i)]);
  // The third argument is the slot being edited, which is left out of the comparison, and the
  // fourth is the number of lines. Slot 1 holds A1 itself and is no duplicate; the same item
  // entered in slot 3 is one.
  EXPECT_FALSE(DuplicateStockItemInLines(s1, a, 1, 2));  // only its own slot
  EXPECT_TRUE(DuplicateStockItemInLines(s1, a, 3, 2));
  EXPECT_THAT(warnings.back(), HasSubstr("Duplicitní položka"));
  shell::StartOptions().DuplicateStockItemAllowed = true;
  EXPECT_FALSE(DuplicateStockItemInLines(s1, a, 3, 2));
  // The start options are shared by the whole program, so the permission is taken back before the
  // next check.
  shell::ResetStartOptions();
  EXPECT_TRUE(HeaderStockItemInLines(s1b, b, 2));
  EXPECT_THAT(warnings.back(), HasSubstr("Stejná položka je na řádku č. [2]"));
  TStockItem item{};
  item.AKTUMNOZS = 3;
  TDocumentLine l = Goods("a", "1", "A1", 5);
  // The smaller of the line's quantity and the stock is available: 5 wanted with 3 in stock gives
  // 3, and 2 wanted gives 2.
  EXPECT_DOUBLE_EQ(AvailableLineQuantity(l, item), 3);
  l.FAKTMNOZ = 2;
  EXPECT_DOUBLE_EQ(AvailableLineQuantity(l, item), 2);
}

TEST_F(TStoreTest, MikrosaldoEntriesAndTheServicesForOtherUnits) {
  shell::InstallationRecord().InsMSaldo = 1;
  std::vector<std::pair<int, int>> handed;  // line number, operation
  // The hook stands in for the mikrosaldo update and only records the order of the calls,
  // returning an empty change.
  UpdateIssuedInvoiceMicroSaldo.Set([&](const TTradeDocumentHeader*, const TDocumentLine*, const TTradeDocumentHeader*,
                                        const TDocumentLine*, int line, uint8_t op) {
    handed.emplace_back(line, op);
    return TIssuedMicroSaldoChange{};
  });
  TTradeDocumentHeader h = Header("70");
  h.SUAUODBE = "311000";
  SetLines({{1, Line("a")}, {2, Line("b")}});
  ASSERT_TRUE(Store(h));
  // Each line is handed over first, and the call with line number 0 comes after them.
  EXPECT_EQ(handed, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {0, 1}}));

  // The settled mark of an advance invoice: only for the exact total.
  shell::InstallationRecord().InsMSaldo = 0;
  TTradeDocumentHeader advance = Header("71", 500);
  // A placeholder period, so that the period set together with the mark can be told apart: 5 March
  // 2024 turns it into 03-24.
  advance.OBDOBI = "00-00";
  SetLines({{1, Line("zaloha", 1, 500)}});
  ASSERT_TRUE(Store(advance));
  // One hundredth above the total of 500 is enough to leave the mark unset.
  receivables::SetIssuedInvoiceSettledMark(500.01, "71", D(5, 3, 2024), true);
  EXPECT_EQ(Stored("71").AKTZALOHA, 0);
  receivables::SetIssuedInvoiceSettledMark(500.00, "71", D(5, 3, 2024), true);
  EXPECT_EQ(Stored("71").AKTZALOHA, 1);
  EXPECT_EQ(Stored("71").OBDOBI.str(), "03-24");
  EXPECT_TRUE(SetIssuedInvoiceAmount("70", "311000", 12.346));
  // The amount is rounded to two decimals: 12.346 is stored as 12.35.
  EXPECT_NEAR(double(Stored("70").SUMKROZDIL), 12.35, 1e-9);
}

// Every store stamps the header: creation or change time, the posting mark
// of automatic posting, the accounting-document number, the station and the
// operator; a correction of a paid invoice that moves it to another customer
// account reminds of its payments.
TEST_F(TStoreTest, TheStoreStampsTheHeaderAndWarnsWhenAPaidInvoiceChangesItsAccount) {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  ins.AutUctovatVystFakt = 1;
  ins.RozdilneCislovaniFF = 0;
  ins.InsStanice = 3;
  shell::LoginValues().CurrentUserCode = 42;
  SetLines({{1, Line("zbozi", 2, 50)}});
  TTradeDocumentHeader paid = Header("12345", 100);
  // Paid in full; the reminder further down depends on this amount, as the invoice without it
  // shows.
  paid.UHRADKCS = 100.0;
  paid.SUAUODBE = "311000";
  ASSERT_TRUE(Store(paid));
  TTradeDocumentHeader h = Stored("12345");
  // Creation is stamped with today's date, but the posting below with the working date, and the
  // two may differ.
  EXPECT_EQ(int32_t{h.DATVZNIKU}, common::TodayDate());
  EXPECT_EQ(int{h.LIKVI143}, 1);
  EXPECT_EQ(int32_t{h.DATVY143}, common::WorkingDate());
  // Without separate numbering the accounting document takes the invoice's own number,
  // right-aligned in six characters.
  EXPECT_EQ(h.DOKLA143.str(), " 12345");
  EXPECT_EQ(int{h.PUVOD}, 3);
  EXPECT_EQ(int32_t{h.OPERATOR}, 42);
  EXPECT_EQ(int32_t{h.DATOPRAVY}, 0);
  // The text alone changes: no reminder, but the change is stamped.
  h.TEXTFAKT = "oprava";
  ASSERT_TRUE(Update(h));
  EXPECT_EQ(int32_t{Stored("12345").DATOPRAVY}, common::TodayDate());
  EXPECT_FALSE(Warned("Změna Suau odběratele"));
  // Read again so that the next update differs from the stored header in the account alone.
  h = Stored("12345");
  h.SUAUODBE = "311100";
  ASSERT_TRUE(Update(h));
  EXPECT_TRUE(Warned("Nezapomeňte opravit související doklady úhrad."));
  // An unpaid invoice changes its account without the reminder.
  warnings.clear();
  TTradeDocumentHeader open = Header("20", 100);
  open.SUAUODBE = "311000";
  ASSERT_TRUE(Store(open));
  open = Stored("20");
  open.SUAUODBE = "311100";
  ASSERT_TRUE(Update(open));
  EXPECT_FALSE(Warned("Změna Suau odběratele"));
  // The operator code is global and is put back for the tests that follow.
  shell::LoginValues().CurrentUserCode = 0;
}

// The list fixture has the station's selection file open.
TEST_F(TStoreTest, AReversalIsStoredThroughTheStoreOfTheTradeDocuments) {
  SetLines({{1, Line("zbozi", 2, 50)}});
  ASSERT_TRUE(Store(Header("10", 100)));
  invoices::TOpenTradeDocument doc;
  invoices::TTradeDocumentHeaderImage source{}, prepared{};
  const TTradeDocumentHeader stored = Stored("10");
  // The reversal takes headers as raw images, so the stored record is copied byte for byte.
  std::memcpy(source.data(), HeaderBytes(stored), sizeof(stored));
  // Only the new number is prepared; the lines, amounts and texts come from the source and the
  // reversal.
  HeaderOf(prepared).CISLOFA = "11";
  ASSERT_TRUE(ReverseOneDocument(doc, source, prepared));
  EXPECT_EQ(T(Stored("10").TEXTFAKT.view()), "Storno+11");
  const TTradeDocumentHeader reversal = Stored("11");
  EXPECT_EQ(T(reversal.STORNOFA.view()), "10");
  EXPECT_DOUBLE_EQ(double(reversal.FAKTUKCS), -100);
  ASSERT_EQ(reversal.POCRADK, 1);
  TDocumentLine l;
  ASSERT_TRUE(StoredLine("11", 1, l));
  EXPECT_DOUBLE_EQ(double(l.KCS), -100);
}

class TCreditNoteTest : public TStoreTest {
 protected:
  // The hooks set by these tests are global and would otherwise act in later tests.
  void TearDown() override {
    recfile::ProgressHooks.Interrupted.Reset();
    AskPaymentOrderSelection.Reset();
    TStoreTest::TearDown();
  }
  // Puts a header without lines straight into the file. A negative total makes it a credit note,
  // and a positive one serves as the ordinary invoice that must be refused.
  void Note(std::string_view number, double total, int dueDay) {
    TTradeDocumentHeader h = Header(number, total);
    h.FORMAUHR = 3;
    h.DENSPLAT = D(dueDay, 3, 2024);
    NormalizeTradeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
  }
  // Looks up the numbers 1 to 4 only, so a note with another number would go unnoticed. The result
  // is in order of number, not of marking.
  std::vector<std::string> Marked() {
    std::vector<std::string> numbers;
    recfile::TRecordFile* f = CurrentTradeFiles().Header;
    for (const std::string n : {"1", "2", "3", "4"}) {
      int32_t record = 0;
      if (recfile::FindKeyExact(f, common::RightAlignNumber(n, 10), record, 1) &&
          recfile::IsRecordMarked(recfile::SelectionState.Selection, record))
        numbers.push_back(n);
      // Numbers the test never added are looked up too, so the status of a failed search must not
      // reach the next call.
      recfile::ResetEngineStatus();
    }
    return numbers;
  }
  void Select(double maxOne, double maxTotal) {
    // The values are captured by copy because the hook stays set after this function returns.
    AskPaymentOrderSelection.Set([=](TPaymentOrderConditions& c) {
      // The full range of numbers and the whole of 2024, so that only the two maxima limit the
      // selection.
      c = {"         0", "9999999999", D(1, 1, 2024), D(31, 12, 2024), maxOne, maxTotal};
      return true;
    });
    // Drops the marks of an earlier call, so each selection is judged alone.
    recfile::ResetSelection(recfile::SelectionState.Selection, CurrentTradeFiles().Header);
    SelectCreditNotesForPaymentOrders(CurrentTradeFiles().Header);
  }
};

TEST_F(TCreditNoteTest, BulkSelectionWithinTheMaximaInDueDateOrder) {
  Note("3", -600, 20);
  Note("1", -600, 10);
  Note("2", -600, 15);
  // The amounts add up in order of due date: 600 and 600 make 1200, and the third would make 1800,
  // over 1500. Taken in the order of adding, 3 and 1 would have been marked instead.
  Select(1000, 1500);
  EXPECT_EQ(Marked(), (std::vector<std::string>{"1", "2"}));
  Select(600, 1500);  // an amount equal to the maximum of one is not taken
  EXPECT_TRUE(Marked().empty());
  EXPECT_TRUE(Warned("Nebyl nalezen ani jeden záznam"));
  // Interrupted: no marks at all.
  recfile::ProgressHooks.Interrupted.Set([n = 0]() mutable { return ++n > 2; });
  Select(1000, 5000);
  EXPECT_TRUE(Marked().empty());
  EXPECT_TRUE(Warned("Akce byla přerušena uživatelem"));
}

// The selection dialog: the typed numbers come back right-aligned as the
// document numbers compare, the dates and the two maxima as typed; Esc
// leaves the conditions as they were.
TEST_F(TCreditNoteTest, TheSelectionDialogTakesItsConditionsOnlyWhenConfirmed) {
  using namespace platform;
  // The dialog waits on its "OK" button; the test starts on the first field.
  const int keptStart = ui::DialogState().DialogStartField;
  ui::DialogState().DialogStartField = 0;
  // A full date field moves on by itself.
  Keys().Type("1").Key(kKeyEnter).Type("3").Key(kKeyEnter).Type("01032024").Type("31032024");
  Keys().Type("1000").Key(kKeyEnter);
  // F2 confirms the dialog from the last field, without a step to the button.
  Keys().Type("1500").Key(KeyF(2));
  TPaymentOrderConditions c;
  ASSERT_TRUE(AskPaymentOrderSelectionDialog(c));
  EXPECT_EQ(c.NumberFrom, "         1");
  EXPECT_EQ(c.NumberTo, "         3");
  EXPECT_EQ(c.DueFrom, D(1, 3, 2024));
  EXPECT_EQ(c.DueTo, D(31, 3, 2024));
  EXPECT_DOUBLE_EQ(c.MaxOne, 1000);
  EXPECT_DOUBLE_EQ(c.MaxTotal, 1500);
  // The typed 7 would change the first number if Esc did not discard it.
  Keys().Type("7").Key(kKeyEsc);
  EXPECT_FALSE(AskPaymentOrderSelectionDialog(c));
  EXPECT_EQ(c.NumberFrom, "         1");
  ui::DialogState().DialogStartField = keptStart;
}

TEST_F(TCreditNoteTest, OneThousandIsTakenOnlyBelowTheMaximumOfOne) {
  Note("4", -1000, 10);
  // The size of the negative total is compared, and strictly: 1000 is not below 1000.00 but is
  // below 1000.01.
  Select(1000.00, 5000);
  EXPECT_TRUE(Marked().empty());
  Select(1000.01, 5000);
  EXPECT_EQ(Marked(), (std::vector<std::string>{"4"}));
}

TEST_F(TCreditNoteTest, MarkingByHandAndClearingThePrintDate) {
  Note("1", 600, 10);
  Note("2", -600, 10);
  recfile::TRecordFile* f = CurrentTradeFiles().Header;
  // Returns the header and passes its record number out through the second parameter, as marking
  // and writing work by record number.
  const auto read = [&](std::string_view n, int32_t& record) {
    TTradeDocumentHeader h{};
    recfile::FindKeyExact(f, common::RightAlignNumber(n, 10), record, 1);
    recfile::ReadRecordAt(f, HeaderBytes(h), record);
    return h;
  };
  int32_t r1 = 0, r2 = 0;
  EXPECT_FALSE(PaymentOrderMarkAllowed(f, read("1", r1), r1));
  EXPECT_TRUE(Warned("pouze pro dobropis"));
  TTradeDocumentHeader printed = read("2", r2);
  // A filled DENPRIKA means the order was already printed: marking by hand then asks first, and
  // the bulk selection passes the note over.
  printed.DENPRIKA = D(1, 4, 2024);
  ASSERT_TRUE(recfile::WriteRecordAt(f, HeaderBytes(printed), r2));
  answer = true;
  EXPECT_TRUE(PaymentOrderMarkAllowed(f, printed, r2));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Chcete ji znovu vybrat pro tisk ?"));
  Select(1000, 5000);
  EXPECT_TRUE(Marked().empty());  // printed already
  // The selection was just found empty, so the toggle sets the mark, and the clearing below has a
  // record to work on.
  recfile::ToggleRecordMark(f, r2, recfile::SelectionState.Selection);
  shell::InstallationRecord().UserLevel = 1;
  EXPECT_TRUE(ClearPaymentOrderDates(f));
  EXPECT_EQ(int32_t(read("2", r2).DENPRIKA), 0);
  Select(1000, 5000);
  // With the date cleared the note is selected again, while invoice 1 stays out because its total
  // is positive.
  EXPECT_EQ(Marked(), (std::vector<std::string>{"2"}));
}

}  // namespace
}  // namespace orb::trade

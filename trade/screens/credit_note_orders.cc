/*
 * Turns credit notes into payment orders through marks on the issued-invoice header file. Marks
 * come either one by one, after a permission test, or from a bulk walk of the due-date index under
 * the shared conditions. The order run copies the marked headers, hands them to the bank as rows
 * and then dates those documents that the bank reports back. That date, DENPRIKA, keeps a document
 * out of the next bulk selection until the clearing command sets it to zero. All these steps work
 * on the same global selection.
 */
#include "trade/screens/credit_note_orders.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "bank/screens/payment_order_invoices.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade/core/record_helpers.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {
// Index of the header file that the bulk selection walks. Its keys decode to the due date, so a
// document outside the date range is passed over without reading its record.
constexpr int kDueDateKey = 6;
constexpr uint8_t kPaymentFormCreditNote = 3;

std::string Title() { return BoxedLineHook("Výběr pro příkaz k úhradě"_kam); }
}  // namespace

THook<bool(TPaymentOrderConditions&)> AskPaymentOrderSelection(
    [](TPaymentOrderConditions&) {
      WriteProgramLogLine(
          std::string("AskPaymentOrderSelection - neprovedeno: dialog výběru zatím není k dispozici"_kam));
      return false;
    },
    TStandIn{"AskPaymentOrderSelection", "trade-documents"});

bool AskPaymentOrderSelectionDialog(TPaymentOrderConditions& c) {
  // The fields edit this copy, so leaving the dialog changes no condition. The two maximums are
  // held as TReal48 for the amount fields and turned back into double on confirmation.
  struct TForm {
    std::string numberFrom, numberTo;
    int32_t dueFrom = 0, dueTo = 0;
    TReal48 maxOne, maxTotal;
  } f{c.NumberFrom, c.NumberTo, c.DueFrom, c.DueTo, TReal48(c.MaxOne), TReal48(c.MaxTotal)};
  ui::TButtonBar buttons{};
  ui::ButtonsOkBack(buttons);
  const std::string amount = "###,###,###.##";
  const bool confirmed = ui::RunDialog(
      &f,
      [&amount](ui::TEntryScreen& s, void* data, int&, int& row) {
        auto& d = *static_cast<TForm*>(data);
        const std::string date = common::LongDatePicture();
        ui::AddStringField(s, "Číslo faktury    :"_kam, 2, 3, "9999999999", 2, 22, 10, 0, nullptr, d.numberFrom);
        ui::AddStringField(s, "až"_kam, 2, 34, "9999999999", 2, 37, 10, 0, nullptr, d.numberTo);
        ui::AddDateField(s, "Datum splatnosti :"_kam, 3, 3, date, 3, 22, 0, 0, 0, d.dueFrom);
        ui::AddDateField(s, "až"_kam, 3, 34, date, 3, 37, 0, 0, 0, d.dueTo);
        ui::AddRealField(s, "Maximální částka u jedné faktury      :"_kam, 4, 3, amount, 4, 43, 0, 0, 1e11, 2,
                         d.maxOne);
        ui::AddRealField(s, "Celková maximální částka všech faktur : "_kam, 5, 3, amount, 5, 43, 0, 0, 1e11, 2,
                         d.maxTotal);
        row = 6;  // the buttons below the amounts
      },
      buttons, 62, 9, "Výběr pro příkaz k úhradě"_kam);
  if (!confirmed) return false;
  // The numbers compare with the documents' right-aligned CISLOFA.
  c.NumberFrom = common::RightAlignNumber(common::TrimText(f.numberFrom), 10);
  c.NumberTo = common::RightAlignNumber(common::TrimText(f.numberTo), 10);
  c.DueFrom = f.dueFrom;
  c.DueTo = f.dueTo;
  c.MaxOne = double(f.maxOne);
  c.MaxTotal = double(f.maxTotal);
  return true;
}

namespace {

// The marked credit notes while their rows are built: record number and
// header.
std::vector<std::pair<int32_t, TTradeDocumentHeader>>& MarkedCreditNotes() {
  // Static because the pass below takes a plain callback that gets only the table and the record.
  // The list is therefore shared by all runs and is emptied at both ends of each run.
  static std::vector<std::pair<int32_t, TTradeDocumentHeader>> marked;
  return marked;
}

// Only copies the header and its record number. The orders are built and the headers rewritten
// after the pass has ended, so the file is not changed while the selection is being walked.
bool TakeMarkedCreditNote(recfile::TRecordFile* table, uint8_t* record) {
  MarkedCreditNotes().emplace_back(table->CurrentRecord, *reinterpret_cast<const TTradeDocumentHeader*>(record));
  return true;
}

// Copies the header fields into the bank's form. Total and Remaining keep the sign of the
// document, so a credit note hands over negative amounts here; the negation is done only in
// CreditNotePayoutAmount.
bank::TIssuedDocumentSource CreditNoteSource(const TTradeDocumentHeader& h) {
  bank::TIssuedDocumentSource d;
  d.Number = h.CISLOFA.str();
  d.VariableSymbol = h.VARSYMB.str();
  d.ConstantSymbol = h.KONSTSYM.str();
  d.Text = h.TEXTFAKT.str();
  d.SuAu = h.SUAUODBE.str();
  d.PayerAccount = h.UCTBANKY.str();
  d.PayerBank = h.KODBANKY.str();
  d.RecipientAccount = h.UCTB_ODB.str();
  d.RecipientBank = h.KODB_ODB.str();
  d.NameLines[0] = h.NAZODBE1.str();
  d.NameLines[1] = h.NAZODBE2.str();
  d.NameLines[2] = h.ADRESA1.str();
  d.NameLines[3] = h.ADRESA2.str();
  d.Total = double(h.FAKTUKCS);
  d.Remaining = InvoiceRemainingAmount(h);
  return d;
}

// The marked credit notes printed as payment orders; each one that went
// into an order gets the date of its payment order.
bool MakeOrdersOfMarkedCreditNotes(recfile::TRecordFile* header, bool forExport) {
  MarkedCreditNotes().clear();
  TTradeDocumentHeader h{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Třídění faktur"_kam, header, HeaderBytes(h),
                                 TakeMarkedCreditNote);
  recfile::ResetEngineStatus();
  std::vector<bank::TPaymentOrderRecord> rows, made;
  for (const auto& [number, doc] : MarkedCreditNotes()) {
    bank::TPaymentOrderRecord r{};
    bank::PaymentOrderFromTradeDocument(CreditNoteSource(doc), r);
    rows.push_back(r);
  }
  // The bank fills made with the rows that went into an order. The result is kept until the end,
  // because the dates below follow from made and not from the overall answer.
  const bool result = bank::PaymentOrdersFromInvoiceRows(rows, forExport, made);
  for (auto& [number, doc] : MarkedCreditNotes()) {
    // A row is matched to its document by the invoice number alone. A marked document missing from
    // made keeps its old DENPRIKA and can still be picked by the next bulk selection.
    const bool printed = std::any_of(made.begin(), made.end(), [&](const bank::TPaymentOrderRecord& r) {
      return r.CISFAKT.view() == doc.CISLOFA.view();
    });
    if (!printed) continue;
    // The update needs both images, the header as it was read and the changed one, so the copy is
    // taken before the date is set.
    TTradeDocumentHeader old = doc;
    doc.DENPRIKA = common::WorkingDate();
    recfile::UpdateRecord(header, HeaderBytes(old), HeaderBytes(doc), number);
  }
  MarkedCreditNotes().clear();
  return result;
}

}  // namespace

bool MakeCreditNotePaymentOrders(recfile::TRecordFile* header, bool forExport) {
  return MakeOrdersOfMarkedCreditNotes(header, forExport);
}

TPaymentOrderConditions& PaymentOrderConditions() {
  static TPaymentOrderConditions conditions;
  return conditions;
}

// A remaining amount of -1500 gives a payout of 1500. An ordinary invoice with 800 still owed
// gives -800, which the bulk selection drops by its test for a positive amount.
double CreditNotePayoutAmount(const TTradeDocumentHeader& h) { return -InvoiceRemainingAmount(h); }

bool PaymentOrderMarkAllowed(recfile::TRecordFile* header, const TTradeDocumentHeader& h, int32_t record) {
  // A record that is already marked passes at once, without warnings or questions, even if its
  // document would fail the tests below.
  if (recfile::IsRecordMarked(recfile::SelectionState.Selection, record)) return true;
  (void)header;
  if (double(h.FAKTUKCS) >= 0) {
    WarningHook(Title() + std::string("Příkaz k úhradě je možný pouze pro dobropis, "_kam) +
                std::string("celková částka na dokladu musí být záporná. "_kam) + "\x01(-)\x01");
    return false;
  }
  // A remainder of up to 0.0095 in either direction counts as fully paid, so rounding noise in the
  // stored amounts does not ask for an order. A remainder of -0.01 still passes.
  if (std::fabs(InvoiceRemainingAmount(h)) <= 0.0095) {
    WarningHook(Title() + std::string("Faktura je už uhrazena v plné výši."_kam));
    return false;
  }
  // A printed order does not rule the document out here: the user may choose it again. The bulk
  // selection asks nothing and skips such documents.
  if (h.DENPRIKA != 0)
    return QuestionHook(Title() + std::string("U této faktury byl proveden tisk příkazu"_kam) + "~" +
                        std::string("\x01"
                                    "Chcete ji znovu vybrat pro tisk ?\x01"_kam));
  return true;
}

void SelectCreditNotesForPaymentOrders(recfile::TRecordFile* header) {
  TPaymentOrderConditions& c = PaymentOrderConditions();
  if (!AskPaymentOrderSelection(c)) return;
  double total = 0;
  // The walk moves the file's record and key position. All three values are put back after the
  // loop, which an interruption also reaches because it leaves by break.
  const int32_t savedRecord = header->CurrentRecord;
  const std::string savedKey = header->CurrentKeyText;
  const uint16_t savedKeyNumber = header->CurrentKey;
  header->CurrentKey = kDueDateKey;
  // Forgets the old position in this index so that the walk starts at its first entry.
  recfile::ClearKeyPosition(header, kDueDateKey);
  WaitBoxHook("Hledám vyhovující fakturu"_kam);
  bool interrupted = false;
  int32_t marked = 0;
  std::string key;
  int32_t number = 0;
  while (recfile::NextKeyEntry(header, key, number, kDueDateKey)) {
    if (recfile::ProgressHooks.Interrupted()) {
      interrupted = true;
      break;
    }
    const int32_t due = recfile::LongFromKey(key);
    if (due < c.DueFrom || due > c.DueTo) continue;
    TTradeDocumentHeader h{};
    // A record that cannot be read is skipped. The engine status is reset so that the failure does
    // not carry over into the next read.
    if (!recfile::ReadRecordAt(header, HeaderBytes(h), number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    const double amount = CreditNotePayoutAmount(h);
    const std::string doc(h.CISLOFA.view());
    // Documents are taken in index order while they fit. With MaxTotal 1000 and payouts of 600,
    // 500 and 300, the first is taken, the second would make 1100 and is skipped, and the third
    // brings the total to 900. A zero in either maximum selects nothing, since the payout must be
    // positive. Document numbers compare as text, which works because both sides are
    // right-aligned.
    if (h.DENPRIKA == 0 && h.FORMAUHR == kPaymentFormCreditNote && double(h.FAKTUKCS) < 0 && amount > 0 &&
        amount < c.MaxOne && total + amount <= c.MaxTotal && doc >= c.NumberFrom && doc <= c.NumberTo &&
        !recfile::IsRecordMarked(recfile::SelectionState.Selection, number)) {
      // The call toggles, so the test above for an unmarked record is essential: without it a
      // second run would take marks off again.
      recfile::ToggleRecordMark(header, number, recfile::SelectionState.Selection);
      total += amount;
      ++marked;
    }
  }
  recfile::ResetEngineStatus();
  header->CurrentRecord = savedRecord;
  header->CurrentKeyText = savedKey;
  header->CurrentKey = savedKeyNumber;
  CloseWindowHook();
  if (marked == 0 && !interrupted) recfile::ShowNoRecordFound("Výběr faktur do příkazu k úhradě"_kam);
  // An interrupted walk leaves no partial choice: the selection is reset as a whole, not just by
  // the marks this walk added.
  if (interrupted) {
    recfile::ResetSelection(recfile::SelectionState.Selection, header);
    WarningHook("Akce byla přerušena uživatelem"_kam);
  }
}

namespace {
// Works on the record the pass has just read into the buffer and writes it back to the same place,
// so table->CurrentRecord must still be that record.
bool ClearOne(recfile::TRecordFile* table, uint8_t* record) {
  auto& h = *reinterpret_cast<TTradeDocumentHeader*>(record);
  h.DENPRIKA = 0;
  const bool ok = recfile::WriteRecordAt(table, record, table->CurrentRecord);
  recfile::ResetEngineStatus();
  return ok;
}
}  // namespace

bool ClearPaymentOrderDates(recfile::TRecordFile* header) {
  // Only user level 0 is asked; other levels clear the dates straight away. A refusal returns
  // before any record is touched.
  if (shell::InstallationRecord().UserLevel == 0 &&
      !QuestionHook(BoxedLineHook("Zrušení příznaku příkaz k úhradě "_kam) +
                    std::string("Vynulovat datum tisku příkazu k úhradě, pro vybrané faktury ? "_kam)))
    return false;
  // Every marked document, or the current one when none is marked.
  TTradeDocumentHeader h{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "Ruším příznak příkazu k úhradě"_kam, header,
                                 HeaderBytes(h), ClearOne);
  recfile::ResetEngineStatus();
  return true;
}

}  // namespace orb::trade

/*
 * Chooses received invoices for a payment order, one at a time or by a walk over key 5, and takes
 * the date of a printed order off them again. The limits dialog fills the shared criteria, then
 * the walk tests stored invoices against them and marks those that pass in the shared selection.
 * The check of a single invoice reads the shared header buffer, so its caller has to load that
 * buffer first. The walk borrows the same buffer and the table's position and puts both back when
 * it ends.
 */
#include "invoices/screens/received_marks.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/code_list.h"
#include "invoices/screens/received_invoice_payment.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/shared_texts.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/progress.h"
#include "ui/kit/status_line.h"

namespace orb::invoices {

namespace {

uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
// An empty payment form reads as a blank, so a comparison with 'P' simply fails.
char PaymentForm(const TReceivedInvoiceHeader& h) { return h.FORMAUHR.size() > 0 ? h.FORMAUHR.view()[0] : ' '; }
std::string Title() { return BoxedLineHook("Výběr pro příkaz k úhradě"_kam); }

// The due date of a key-5 entry: its first four bytes, the day number.
int32_t DueDateOfKey(const std::string& key) { return key.size() < 4 ? 0 : recfile::LongFromKey(key); }

// The key word of Esc is scan code 01 over character 1B. Another key that is waiting gets read
// here too, so keys typed during the walk are lost.
bool EscWaiting() {
  if (!platform::KeyPressed()) return false;
  return platform::ReadKeyWord() == 0x011B;
}

}  // namespace

// The preset answer is level 0, at which ClearPaymentOrderMarks asks before it clears; at other
// levels it goes ahead without the question.
THook<uint8_t()> DocumentProtectionLevelHook{[] { return uint8_t(0); },
                                             TStandIn{"DocumentProtectionLevelHook", "shell"}};

// Built at the first call and kept until the program ends, so the walk reads what the dialog left
// and the dialog reopens with the last limits.
TPaymentOrderCriteria& PaymentOrderCriteria() {
  static TPaymentOrderCriteria c;
  return c;
}

// Tests the invoice in the shared header buffer, not one read from the table, so the buffer must
// already hold the record with this number.
bool SelectInvoiceForPaymentOrder(recfile::TRecordFile* table, int32_t number) {
  // A marked invoice passes untested, so its mark can be taken off even when it would no longer
  // qualify.
  if (recfile::IsRecordMarked(recfile::SelectionState.Selection, number)) return true;
  const TReceivedInvoiceHeader& h = ReceivedInvoiceHeaderBuffer();
  (void)table;
  if (common::IsZeroAmount(ReceivedInvoiceBalance(h))) {
    WarningHook(Title() + std::string("Faktura je už uhrazena v plné výši."_kam));
    return false;
  }
  if (PaymentForm(h) != 'P' || double(h.FAKTKCS) <= 0) {
    WarningHook(Title() + std::string("Výběr faktury pro úhradu je možný pouze pro převodní příkaz ! "_kam));
    return false;
  }
  // An earlier print does not forbid a second order: the user's answer is the result.
  if (h.DATPRIKA > 0)
    return QuestionHook(Title() +
                        std::string("U této faktury byl proveden tisk příkazu~Chcete ji znovu vybrat pro tisk ?"_kam));
  return true;
}

// Unlike the check of a single invoice this one cannot ask, so an invoice with a print date is
// left out. MaxOne is a strict limit, MaxTotal an inclusive one. With MaxOne 1000, MaxTotal 2500
// and 1800 chosen so far, a balance of 700 passes because it makes exactly 2500, and 701 fails.
bool InvoiceMeetsPaymentOrderCriteria(const TReceivedInvoiceHeader& h, const TPaymentOrderCriteria& c,
                                      double sumSoFar) {
  const double balance = ReceivedInvoiceBalance(h);
  // The numbers are compared as text, which follows their numeric order only while both sides are
  // right-aligned to one width; the dialog brings the bounds to ten places for this.
  const std::string number = h.CISLOFA.str();
  return h.DATPRIKA == 0 && PaymentForm(h) == 'P' && double(h.FAKTKCS) > 0 && balance > 0 && balance < c.MaxOne &&
         balance + sumSoFar <= c.MaxTotal && number >= c.NumberFrom && number <= c.NumberTo;
}

// Returns the count of newly marked invoices, 0 for a null table or after an interruption. The
// walk goes on to the end of the key; it does not stop at DueTo.
int32_t MarkInvoicesForPaymentOrders(recfile::TRecordFile* table, const TPaymentOrderCriteria& c,
                                     const std::function<bool()>& escPressed) {
  if (table == nullptr) return 0;
  SetSelectionSum(0);
  // Position and shared buffer are in use by the caller's list, and the walk changes both.
  const int32_t keptRecord = table->CurrentRecord;
  const std::string keptKey = table->CurrentKeyText;
  const uint16_t keptIndex = table->CurrentKey;
  const TReceivedInvoiceHeader keptBuffer = ReceivedInvoiceHeaderBuffer();
  WaitBoxHook("Hledám vyhovující fakturu"_kam);
  int32_t marked = 0;
  bool stopped = false;
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(table, 5);
  while (recfile::NextKeyEntry(table, key, number, 5)) {
    // The date is taken from the key, so records outside the date range need not be read at all.
    const int32_t due = DueDateOfKey(key);
    MessageLineHook(common::DateToText("dd.mm.rrrr", due));
    if (due >= c.DueFrom && due <= c.DueTo) {
      TReceivedInvoiceHeader h{};
      // The mark test protects earlier marks, because the call below is a toggle and would remove
      // them. The sum is fetched anew for each candidate, as it can have grown with the last mark.
      if (recfile::ReadRecordAt(table, Bytes(h), number) &&
          !recfile::IsRecordMarked(recfile::SelectionState.Selection, number) &&
          InvoiceMeetsPaymentOrderCriteria(h, c, GetSelectionSum())) {
        // Loaded first, so that the shared header and the record agree at the moment of the
        // toggle.
        ReceivedInvoiceHeaderBuffer() = h;
        recfile::ToggleRecordMark(table, number, recfile::SelectionState.Selection);
        ++marked;
      }
    }
    if (escPressed && escPressed()) {
      stopped = true;
      break;
    }
  }
  // Running off the end of the key is the normal finish, so its status must not reach the next
  // file operation.
  recfile::ResetEngineStatus();
  ReceivedInvoiceHeaderBuffer() = keptBuffer;
  table->CurrentRecord = keptRecord;
  table->CurrentKeyText = keptKey;
  table->CurrentKey = keptIndex;
  CloseWindowHook();
  // An interruption drops the whole selection, including marks made before the walk, so no
  // half-finished choice remains.
  if (stopped) {
    recfile::ResetSelection(recfile::SelectionState.Selection, table);
    ResetReceivedInvoiceSelectionSummary();
    WarningHook("Akce byla přerušena uživatelem"_kam);
    return 0;
  }
  if (marked == 0) recfile::ShowNoRecordFound("Výběr faktur do příkazu k úhradě"_kam);
  return marked;
}

// Edits a working copy and writes it back on every way out; the result alone tells the caller
// whether to go on.
bool PaymentOrderLimitsDialog() {
  TPaymentOrderCriteria& c = PaymentOrderCriteria();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The invoice numbers are kept in the installation record; an empty
  // record (a fresh station) starts from the full range.
  if (!common::TrimText(ins.VyberFakt_Do10.view()).empty()) {
    c.NumberFrom = ins.VyberFakt_Od10.str();
    c.NumberTo = ins.VyberFakt_Do10.str();
  }
  // The open end of the date range, 0x7FFFFFFF, is shown as date 0 and turned back after the
  // dialog.
  struct {
    std::string from, to;
    int32_t dueFrom, dueTo;
    TReal48 one, total;
  } v{common::TrimText(c.NumberFrom),
      common::TrimText(c.NumberTo),
      c.DueFrom,
      c.DueTo == 0x7FFFFFFF ? 0 : c.DueTo,
      TReal48(c.MaxOne),
      TReal48(c.MaxTotal)};
  auto setup = [&v](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string date = common::LongDatePicture();
    const std::string amount = common::AmountEntryPicture();
    ui::AddStringField(s, "Číslo faktury    :"_kam, 2, 3, "9999999999", 2, 22, 10, 0, nullptr, v.from);
    ui::AddStringField(s, "až"_kam, 2, 33, "9999999999", 2, 36, 10, 0, nullptr, v.to);
    ui::AddDateField(s, "Datum splatnosti :", 3, 3, date, 3, 22, 237, 0, 0x7FFFFFFF, v.dueFrom);
    ui::AddDateField(s, "až"_kam, 3, 33, date, 3, 36, 237, 0, 0x7FFFFFFF, v.dueTo);
    ui::AddRealField(s, "Maximální částka u jedné faktury      :"_kam, 5, 3, amount, 5, 43, 237, 0, 1e12, 2, v.one);
    ui::AddRealField(s, "Celková maximální částka všech faktur : "_kam, 6, 3, amount, 6, 43, 237, 0, 1e12, 2, v.total);
    // The numbers follow the order of the Add calls above: 0 and 1 are invoice numbers, 2 and 3
    // dates, 4 and 5 amounts. Moving a field means changing these tests.
    s.preEdit = [](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;  // fields from 0
      if (n == 2 || n == 3) ui::WriteMessageLine("Datum splatnosti faktury");
      else if (n == 4) ui::WriteMessageLine("Faktury s vyšší částkou nebudou do výběru zahrnuty"_kam);
      else if (n == 5) ui::WriteMessageLine("Maximální celková částka příkazu k úhradě"_kam);
      else ui::ClearMessageLine();
    };
    // After every field the numbers take their stored form.
    s.postEdit = [&v](ui::TEntryScreen& sc) {
      if (common::TrimText(v.to).empty()) v.to = "9999999999";
      v.from = common::RightAlignNumberOrZero(v.from, 10);
      v.to = common::RightAlignNumberOrZero(v.to, 10);
      ui::DrawEntryScreen(sc);
    };
    column = 3;
    row = 8;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  const bool started = ui::RunDialog(nullptr, setup, bar, 62, 10, common::SharedText(125));
  ui::ClearMessageLine();
  if (common::TrimText(v.to).empty()) v.to = "9999999999";
  c.NumberFrom = common::RightAlignNumberOrZero(v.from, 10);
  c.NumberTo = common::RightAlignNumberOrZero(v.to, 10);
  c.DueFrom = v.dueFrom;
  // Without this an empty upper date would shut out invoices due after day 0.
  c.DueTo = v.dueTo == 0 ? 0x7FFFFFFF : v.dueTo;
  c.MaxOne = double(v.one);
  c.MaxTotal = double(v.total);
  // The dialog edits the record in place: what was typed stays, even when
  // the selection was not started.
  ins.VyberFakt_Od10 = c.NumberFrom;
  ins.VyberFakt_Do10 = c.NumberTo;
  return started;
}

void SelectInvoicesForPaymentOrders(recfile::TRecordFile* table) {
  if (!PaymentOrderLimitsDialog()) return;
  MarkInvoicesForPaymentOrders(table, PaymentOrderCriteria(), EscWaiting);
}

bool ClearPaymentOrderMarks(recfile::TRecordFile* table) {
  if (table == nullptr) return false;
  if (DocumentProtectionLevelHook() == 0 &&
      !QuestionHook(BoxedLineHook("Zrušení příznaku příkaz k úhradě "_kam) +
                    std::string("Vynulovat datum tisku příkazu k úhradě, pro vybrané faktury ? "_kam)))
    return false;
  // Writes back to CurrentRecord, so it relies on the table standing at the record just handed
  // over. With DATPRIKA at 0 the automatic selection can take the invoice again.
  auto clear = [](recfile::TRecordFile* t, uint8_t* r) {
    TReceivedInvoiceHeader& h = *reinterpret_cast<TReceivedInvoiceHeader*>(r);
    h.DATPRIKA = 0;
    return recfile::WriteRecordAt(t, r, t->CurrentRecord);
  };
  TReceivedInvoiceHeader buffer{};
  const bool ok = recfile::ForEachSelectedRecord(recfile::SelectionState.Selection,
                                                 "Ruším příznak příkazu k úhradě"_kam, table, Bytes(buffer), clear);
  recfile::ResetEngineStatus();
  return ok;
}

// A received invoice gets no payment-order date (SOUBOR 1) after its order was printed; credit
// notes printed through MakeCreditNotePaymentOrders do.
const TStandInNote kMarkInvoicePaymentOrderPrintedStandIn{TStandIn{"MarkInvoicePaymentOrderPrinted", "invoices"}};

}  // namespace orb::invoices

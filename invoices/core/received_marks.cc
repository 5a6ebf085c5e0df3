/*
 * Decides which received invoices may be marked for a payment order, marks them in bulk and clears
 * their printed-order date. Marking by hand tests the invoice in the shared header buffer and may
 * ask the user, whereas the bulk walk reads each candidate itself and applies the criteria without
 * asking. Both work on the shared selection in recfile::SelectionState. The bulk walk borrows the
 * table position and the shared buffer and puts them back before it returns.
 */
#include "invoices/core/received_marks.h"

#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "invoices/core/received_invoice_payment.h"
#include "recfile/engine_status.h"
#include "recfile/error_report.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "common/shared_texts.h"

namespace orb::invoices {

namespace {

uint8_t* Bytes(TReceivedInvoiceHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
// An empty payment form reads as a blank, so it fails the test for 'P' without touching a missing
// first character.
char PaymentForm(const TReceivedInvoiceHeader& h) { return h.FORMAUHR.size() > 0 ? h.FORMAUHR.view()[0] : ' '; }
std::string Title() { return BoxedLineHook("Výběr pro příkaz k úhradě"_kam); }

// Rounds instead of truncating: 1.15 * 100 is slightly below 115 in binary, and a plain cast would
// give 114.
long long Hallers(double amount) { return std::llround(amount * 100); }

// The due date of a key-5 entry: its first four bytes, the day number.
int32_t DueDateOfKey(const std::string& key) { return key.size() < 4 ? 0 : recfile::LongFromKey(key); }

}  // namespace

uint8_t DocumentProtectionLevel() {
  const int8_t level = common::CurrentUserLevel();
  return uint8_t(level < 0 ? 0 : level);
}

// One object lives for the whole run and is handed out by reference, so changed criteria are still
// there at the next selection.
TPaymentOrderCriteria& PaymentOrderCriteria() {
  static TPaymentOrderCriteria c;
  return c;
}

// The shared buffer must already hold the record with this number, because the tests read the
// buffer and not the table. An invoice that is already marked passes without tests or messages.
bool SelectInvoiceForPaymentOrder(recfile::TRecordFile* table, int32_t number) {
  if (recfile::IsRecordMarked(recfile::SelectionState.Selection, number)) return true;
  const TReceivedInvoiceHeader& h = ReceivedInvoiceHeaderBuffer();
  (void)table;
  // Tested before the payment form, so a fully paid invoice gets this message whatever its form
  // is.
  if (common::IsZeroAmount(ReceivedInvoiceBalance(h))) {
    WarningHook(Title() + std::string("Faktura je už uhrazena v plné výši."_kam));
    return false;
  }
  if (PaymentForm(h) != 'P' || double(h.FAKTKCS) <= 0) {
    WarningHook(Title() + std::string("Výběr faktury pro úhradu je možný pouze pro převodní příkaz ! "_kam));
    return false;
  }
  if (h.DATPRIKA > 0)
    return QuestionHook(Title() +
                        std::string("U této faktury byl proveden tisk příkazu~Chcete ji znovu vybrat pro tisk ?"_kam));
  return true;
}

// Stricter than marking by hand: an invoice whose order was already printed is refused outright.
// MaxOne is exclusive and MaxTotal inclusive. With MaxOne 5000, a balance of 5000.00 fails and
// 4999.99 passes; with MaxTotal 10000 and 6000 already selected, 4000.00 still fits. Limits left
// at 0 match nothing.
bool InvoiceMeetsPaymentOrderCriteria(const TReceivedInvoiceHeader& h, const TPaymentOrderCriteria& c,
                                      double sumSoFar) {
  // The limits are compared in whole hallers, so that a sum reaching a limit
  // exactly is not pushed over it by the binary form of the amounts.
  const long long balance = Hallers(ReceivedInvoiceBalance(h));
  // Numbers are compared as text, which agrees with numeric order only while both sides are
  // right-aligned to the same width.
  const std::string number = h.CISLOFA.str();
  return h.DATPRIKA == 0 && PaymentForm(h) == 'P' && double(h.FAKTKCS) > 0 && balance > 0 &&
         balance < Hallers(c.MaxOne) && balance + Hallers(sumSoFar) <= Hallers(c.MaxTotal) && number >= c.NumberFrom &&
         number <= c.NumberTo;
}

int32_t MarkInvoicesForPaymentOrders(recfile::TRecordFile* table, const TPaymentOrderCriteria& c,
                                     const std::function<bool()>& escPressed) {
  if (table == nullptr) return 0;
  // MaxTotal is tested against this running sum, so it has to start at zero before the walk.
  SetSelectionSum(0);
  // The walk moves the table position and overwrites the shared buffer, so both are saved here for
  // the caller.
  const int32_t keptRecord = table->CurrentRecord;
  const std::string keptKey = table->CurrentKeyText;
  const uint16_t keptIndex = table->CurrentKey;
  const TReceivedInvoiceHeader keptBuffer = ReceivedInvoiceHeaderBuffer();
  WaitBoxHook("Hledám vyhovující fakturu"_kam);
  int32_t marked = 0;
  bool stopped = false;
  std::string key;
  int32_t number = 0;
  // Without this the walk would continue from wherever key 5 was last left and miss earlier
  // entries.
  recfile::ClearKeyPosition(table, 5);
  while (recfile::NextKeyEntry(table, key, number, 5)) {
    const int32_t due = DueDateOfKey(key);
    MessageLineHook(common::DateToText("dd.mm.rrrr", due));
    // The due date comes from the key itself, so entries outside the range are passed over without
    // reading their records. Both limits are inclusive.
    if (due >= c.DueFrom && due <= c.DueTo) {
      TReceivedInvoiceHeader h{};
      if (recfile::ReadRecordAt(table, Bytes(h), number) &&
          !recfile::IsRecordMarked(recfile::SelectionState.Selection, number) &&
          InvoiceMeetsPaymentOrderCriteria(h, c, GetSelectionSum())) {
        // The shared buffer holds this invoice while its mark is toggled, so code that looks at
        // the current header then sees the right one.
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
  recfile::ResetEngineStatus();
  // Restored before the stop is handled, so an interrupted walk also leaves the caller's position
  // and buffer as they were.
  ReceivedInvoiceHeaderBuffer() = keptBuffer;
  table->CurrentRecord = keptRecord;
  table->CurrentKeyText = keptKey;
  table->CurrentKey = keptIndex;
  CloseWindowHook();
  if (stopped) {
    // Resets the whole selection, including marks made before this walk, and the summary has to be
    // reset with it.
    recfile::ResetSelection(recfile::SelectionState.Selection, table);
    ResetReceivedInvoiceSelectionSummary();
    WarningHook("Akce byla přerušena uživatelem"_kam);
    return 0;
  }
  if (marked == 0) recfile::ShowNoRecordFound("Výběr faktur do příkazu k úhradě"_kam);
  return marked;
}

bool ClearPaymentOrderMarks(recfile::TRecordFile* table) {
  if (table == nullptr) return false;
  // Only protection level 0 is asked; higher levels clear the date at once.
  if (DocumentProtectionLevel() == 0 &&
      !QuestionHook(BoxedLineHook("Zrušení příznaku příkaz k úhradě "_kam) +
                    std::string("Vynulovat datum tisku příkazu k úhradě, pro vybrané faktury ? "_kam)))
    return false;
  auto clear = [](recfile::TRecordFile* t, uint8_t* r) {
    TReceivedInvoiceHeader& h = *reinterpret_cast<TReceivedInvoiceHeader*>(r);
    h.DATPRIKA = 0;
    // Writes to the table's current record, so this relies on the walk having made it the record
    // whose bytes are in r.
    return recfile::WriteRecordAt(t, r, t->CurrentRecord);
  };
  TReceivedInvoiceHeader buffer{};
  const bool ok = recfile::ForEachSelectedRecord(recfile::SelectionState.Selection,
                                                 "Ruším příznak příkazu k úhradě"_kam, table, Bytes(buffer), clear);
  recfile::ResetEngineStatus();
  return ok;
}

}  // namespace orb::invoices

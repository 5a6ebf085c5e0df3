#include "trade/screens/document_payment_services.h"

#include "bank/screens/payment_matching_screen.h"
#include "invoices/core/received_invoice_payment.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_header.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

// Opens the current received-invoice pair for one action when it is not
// open, and closes it again afterwards.
using TReceivedFilesScope = invoices::TReceivedInvoiceFilesScope;
using TIssuedFilesScope = TIssuedInvoiceFilesScope;

std::string Number10(std::string_view n) { return common::RightAlignNumber(common::TrimText(n), 10); }

int32_t NewDate(int32_t date, const ledger::TInvoicePaymentChange& c) {
  if (c.dateMode == ledger::TInvoicePaymentChange::SetDate) return c.date;
  if (c.dateMode == ledger::TInvoicePaymentChange::ClearDate) return 0;
  return date;
}

}  // namespace

namespace {

// Reads the invoice header of that number from the file, changes its paid
// sums and rewrites it against the record as read (a change by another
// station meanwhile makes the rewrite fail and is reported), then flushes.
template <typename THeader, typename TChange>
bool RewriteInvoice(recfile::TRecordFile* f, std::string_view number, TChange change) {
  THeader old{};
  old.CISLOFA = std::string_view(Number10(number));
  int32_t record = 0;
  recfile::ResetEngineStatus();
  if (!recfile::ReadRecordByMainKeyRefOrReport(f, reinterpret_cast<uint8_t*>(&old), record)) {
    recfile::ResetEngineStatus();
    return false;
  }
  THeader h = old;
  change(h);
  const bool ok =
      recfile::UpdateRecord(f, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<uint8_t*>(&h), record);
  recfile::FlushRecordFile(f);
  recfile::ResetEngineStatus();
  return ok;
}

}  // namespace

bool ApplyIssuedInvoiceDocumentPayment(std::string_view number, const ledger::TInvoicePaymentChange& change) {
  TIssuedFilesScope scope;
  return RewriteInvoice<TTradeDocumentHeader>(CurrentTradeFiles().Header, number, [&change](TTradeDocumentHeader& h) {
    h.DATUHRAD = NewDate(h.DATUHRAD, change);
    h.UHRADKCS = double(h.UHRADKCS) + change.paid;
    NormalizeTradeDocumentHeader(h);
  });
}

bool MatchDocumentPaymentToInvoice(std::string_view symbol, ledger::TPaymentMatch& match, bool byAmount, int32_t date) {
  TReceivedFilesScope received;
  TIssuedFilesScope issued;
  bank::TBankPaymentItem item;
  bool chosen = false;
  if (common::IsBlankOrZero(common::TrimText(symbol))) {
    // No symbol ("Nabídka faktur"): the lists of the received and the issued
    // invoices are offered.
    const uint8_t list = bank::NoUnpaidDocumentMenu(2);
    if (list == bank::ppReceivedList) chosen = bank::PayReceivedInvoiceFromList(item, byAmount, date, 2);
    else if (list == bank::ppIssuedList) chosen = bank::PayIssuedInvoiceFromList(item, byAmount, date, 2);
  } else {
    chosen = bank::MatchPaymentToInvoice(symbol, item, byAmount, date, 2);
  }
  if (!chosen || (item.Kind != 1 && item.Kind != 2)) return false;
  match = ledger::TPaymentMatch{};
  match.kind = item.Kind;
  match.variableSymbol = item.VariableSymbol;
  match.invoiceNumber = item.InvoiceNumber;
  match.advanceNumber = item.AdvanceInvoice;
  match.account = item.Account;
  match.partnerName = item.Text;
  match.text = item.SecondText;
  // Negative for a received invoice, as the amount to pay.
  match.toPay = item.Amount;
  match.rate = item.Rate1;
  match.currencyAmount = item.Kind == 1 ? -item.InvoiceForeign : item.InvoiceForeign;
  return true;
}

void InitDocumentPaymentServices() {
  ledger::DocumentServices.MatchPaymentToInvoice.Set(MatchDocumentPaymentToInvoice);
  ledger::DocumentInvoices.ApplyIssuedPayment.Set(ApplyIssuedInvoiceDocumentPayment);
  ledger::DocumentInvoices.IssuedSettledMarkChanged.Set(
      [](const TTradeDocumentHeader& old, const TTradeDocumentHeader& now) {
        UpdateIssuedInvoiceMicroSaldo(&now, nullptr, &old, nullptr, 0, 2);
      });
  ledger::DocumentInvoices.RefreshInvoiceBalance.Set([](std::string_view account, std::string_view number) {
    {
      TIssuedFilesScope scope;
      if (receivables::GetIssuedInvoiceBalance(number, account)) return true;
    }
    return invoices::RefreshReceivedInvoicePayment(number, account);
  });
}

}  // namespace orb::trade

// Invoice payments of accounting and cash documents: the header pays one
// invoice (with an advance invoice settled together with it) or each line
// pays its own. The editor fills the document from the invoice the payment
// matcher finds; saving adds the paid amount to the invoice (or the
// movement to the mikrosaldo) and deleting or editing takes it back.
//
// The received invoices are changed here in their tables (records/
// invoices) and the issued ones read and marked in theirs (records/trade);
// the payments of the issued invoices and the mikrosaldo belong to the
// trade documents and the receivables, which store their routines in
// DocumentInvoices at start-up; until they do, each routine writes one line
// to the program log and finds no invoice.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_services.h"
#include "records/trade/document_header.h"

namespace orb::ledger {

// A change of an invoice's paid sums.
struct TInvoicePaymentChange {
  enum TDate : uint8_t { KeepDate, SetDate, ClearDate };
  double paid = 0;          // added to the paid amount (negative takes back)
  double paidCurrency = 0;  // added to the paid amount in the currency (received invoices)
  TDate dateMode = KeepDate;
  int32_t date = 0;
};

// The received invoice of that number: its paid sums changed, the header
// normalised and rewritten against the record as read. False (reported)
// when it is missing or the rewrite failed.
bool ApplyReceivedInvoicePayment(std::string_view number, const TInvoicePaymentChange& change);

// The partner of a received (1) or issued (2) invoice of that number; false
// when the invoice is not found.
bool ReadInvoicePartner(uint8_t kind, std::string_view number, TDocumentPartner& partner);
// Sets or clears the settled mark of an issued advance invoice in the
// issued invoices of the working folder; a changed header goes on to
// IssuedSettledMarkChanged.
void SetIssuedSettledMark(double amount, std::string_view number, int32_t date, bool set);

struct TDocumentInvoiceHooks {
  // The issued invoice of that number (right-aligned in 10).
  THook<bool(std::string_view number, const TInvoicePaymentChange& change)> ApplyIssuedPayment;
  // The mikrosaldo of an issued invoice whose settled mark was set or
  // cleared (the header before and after), when the mikrosaldo is kept.
  THook<void(const trade::TTradeDocumentHeader& old, const trade::TTradeDocumentHeader& now)> IssuedSettledMarkChanged;
  // Refreshes an invoice's balance from the mikrosaldo: the issued invoice,
  // else the received one; false when neither exists.
  THook<bool(std::string_view account, std::string_view number)> RefreshInvoiceBalance;
  TDocumentInvoiceHooks();
};
extern TDocumentInvoiceHooks DocumentInvoices;
void ResetDocumentInvoices();

// The header and line fills from a match, without the dialogs (the editor's
// payments are in document_payments_screen.h).
void FillHeaderFromMatch(TAccountingDocumentHeader& h, TDocumentLines& lines, const TPaymentMatch& m);
// False (with the "Cizí měna" message) for a foreign-currency invoice.
bool FillLineFromMatch(TAccountingDocumentLine& l, const TPaymentMatch& m);

// The paid amount of a header payment: the home side (KC_MADATI issued,
// KC_DAL received), or HODNMENY2 valued at the invoice's rate KURZMENY1.
double HeaderPaidAmount(const TAccountingDocumentHeader& h);

void ApplyHeaderPaymentToReceivedInvoice(const TAccountingDocumentHeader& h, bool add);
void ApplyHeaderPaymentToIssuedInvoice(const TAccountingDocumentHeader& h, bool add, std::string_view number);
void ApplyLinePaymentToReceivedInvoice(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l, bool add);
void ApplyLinePaymentToIssuedInvoice(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l, bool add,
                                     std::string_view number);

// The payments of a stored line (number n) and of the header, added
// (saving) or taken back (deleting), through the mikrosaldo when InsMSaldo
// is on, else the invoices' paid sums.
void ApplyDocumentLinePayment(const TAccountingDocumentHeader& h, const TAccountingDocumentLine& l, int n, bool add);
// invoiceAccount: the account of line 1, the invoice's account whose
// balance the mikrosaldo refresh recomputes.
void ApplyDocumentHeaderPayment(const TAccountingDocumentHeader& h, bool add, std::string_view invoiceAccount);

// Deletes lines 1..POCETRADKU and takes back their payments.
bool DeleteDocumentLines(const TAccountingDocumentHeader& h, recfile::TRecordFile* lineFile);
// The header file's delete method: the header's payments taken back, the
// lines and the header deleted, inside write sections on both files. It
// starts from a clean engine status and stops at the first failed step.
bool DeleteAccountingDocument(recfile::TRecordFile* table, uint8_t* record, int32_t number);

}  // namespace orb::ledger

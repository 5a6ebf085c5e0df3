// The invoice books as the saldokonto reads them: the received invoice of a
// saldokonto entry (variable symbol, IČ, dates, currency, rate, text and
// its amounts) for the fill from the invoice books, the statement, the
// listings, the foreign-currency check and the penny rounding. Received
// invoices lie below the saldokonto and are read here directly; the issued
// invoices are trade documents, above: their routines (trade/core/
// issued_invoice_books.h) answer an issued invoice and hand every other on
// to these. Called alone, an issued invoice ('O', kind 1) goes on to the
// default of its hook.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "closing/core/saldo_link_postings.h"
#include "records/invoices/received_invoice.h"
#include "receivables/core/saldo_exchange_differences.h"
#include "receivables/core/saldo_fill.h"
#include "receivables/core/penny_rounding.h"
#include "receivables/core/saldo_listing.h"
#include "records/receivables/saldo_record.h"

namespace orb::receivables {

// The period's received-invoice pair opened for as long as the object
// lives, unless it is open already (then it is left as it is).
class TReceivedInvoiceBooks {
 public:
  TReceivedInvoiceBooks();
  ~TReceivedInvoiceBooks();
  TReceivedInvoiceBooks(const TReceivedInvoiceBooks&) = delete;
  TReceivedInvoiceBooks& operator=(const TReceivedInvoiceBooks&) = delete;

 private:
  bool opened_ = false;
};

// The received invoice of a number (right-aligned in 10) in the open pair.
bool ReadReceivedInvoice(std::string_view number, invoices::TReceivedInvoiceHeader& h);
// The supplier's name and the invoice text, each trimmed, joined by ",",
// cut to 56.
std::string ReceivedInvoiceText(const invoices::TReceivedInvoiceHeader& h);

// The routines the start-up stores in the saldokonto's invoice hooks.
std::optional<TSaldoInvoiceData> FindSaldoInvoice(char kind, std::string_view invoice);
// A payment's invoice (any book) through FindInvoiceForeignData with kind 0
// (the account chooses the book): its currency and rate; the saldokonto's
// fill takes them for a payment in a foreign currency.
std::optional<TSaldoInvoiceData> FindPaymentInvoice(const TSaldoRecord& payment);
uint8_t FindInvoiceBookForeignData(uint8_t kind, const TSaldoRecord& entry, TInvoiceForeignData& data);
std::optional<TInvoiceBookDetail> FindInvoiceBookDetail(char kind, std::string_view invoice);
std::optional<double> FindPennyInvoiceRemainder(char type, std::string_view invoice);
// The invoice of an open item kept in step with its balance-day
// difference: with the mikrosaldo kept the entry's type "R" record is
// applied to the mikrosaldo and the invoice refreshed from it; without it
// the difference (MD - DAL) goes, with the opposite sign, into the received
// invoice of that account and number as its exchange difference (the
// program log names an invoice that is not there).
void KeepBalanceDayInvoice(const closing::TSaldoEntry& entry, double difference);
// The exchange difference of a removed R entry's received invoice (of that
// account and number) set to 0; without one the hook's default logs it.
void ResetInvoiceExchangeDifference(const TSaldoRecord& entry);

}  // namespace orb::receivables

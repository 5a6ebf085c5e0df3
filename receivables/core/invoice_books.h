// The invoice books as the saldokonto reads them: the invoice of a
// saldokonto entry (variable symbol, IČ, dates, currency, rate, text and
// its amounts) for the fill from the invoice books, the statement, the
// listings, the foreign-currency check and the penny rounding, and the
// exchange difference kept in the invoice. Received invoices ('D', kind 2)
// are the invoices' own; issued ones ('O', kind 1) are read in the period's
// pair FAKTURYH/FAKTURYR through the trade documents' records
// (records/trade/document_files.h), used when it is open and opened for the
// call otherwise; a unit without the files answers as if the invoice were
// not there, and says so once in the program log.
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
#include "records/trade/document_header.h"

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

// The customer's name, "," street, "," postal code, " " town, "," text
// (all trimmed but the postal code), cut to 56.
std::string IssuedInvoiceSaldoText(const trade::TTradeDocumentHeader& h);

// The invoice of an entry by its type ('O' issued, 'D' received; any other
// finds nothing and the program log says so).
std::optional<TSaldoInvoiceData> FindSaldoInvoice(char kind, std::string_view invoice);
// A payment's invoice (any book) through FindInvoiceForeignData with kind 0
// (the account chooses the book): its currency and rate; the saldokonto's
// fill takes them for a payment in a foreign currency.
std::optional<TSaldoInvoiceData> FindPaymentInvoice(const TSaldoRecord& payment);
// The foreign-currency data of the entry's invoice in the book of the kind
// (1 issued, 2 received; ilBooksClosed for any other or without the issued
// files), as the invoice holds them, a home currency or a zero rate too:
// FindInvoiceForeignData, its only caller, passes on only those of a foreign
// currency with a rate.
uint8_t FindInvoiceBookForeignData(uint8_t kind, const TSaldoRecord& entry, TInvoiceForeignData& data);
// The listing's detail of the invoice: its variable symbol and text, for
// an issued invoice the customer's telephones from the register.
std::optional<TInvoiceBookDetail> FindInvoiceBookDetail(char kind, std::string_view invoice);
// The remaining amount of the invoice of a D or O group.
std::optional<double> FindPennyInvoiceRemainder(char type, std::string_view invoice);
// The invoice of an open item kept in step with its balance-day
// difference: with the mikrosaldo kept the entry's type "R" record is
// applied to the mikrosaldo and the invoice refreshed from it (the issued
// pair open around it); without it the difference (MD - DAL) becomes the
// issued invoice's exchange difference, or, when there is no such issued
// invoice, goes with the opposite sign into the received invoice of that
// account and number (the program log names an invoice that is in
// neither).
void KeepBalanceDayInvoice(const closing::TSaldoEntry& entry, double difference);
// The exchange difference of a removed R entry's invoice of that account
// and number set to 0: the issued one, or else the received one; without
// either the program log says so.
void ResetInvoiceExchangeDifference(const TSaldoRecord& entry);

}  // namespace orb::receivables

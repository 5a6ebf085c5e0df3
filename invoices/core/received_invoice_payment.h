// The payment state of stored received invoices and the summary of the
// invoices marked in the received-invoice browse: the refresh of a header
// from the mikrosaldo totals, the exchange-rate difference, the link from a
// received-invoice change to the mikrosaldo, and the browse title that
// shows the count and sum of the marked invoices.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents_services.h"
#include "records/ledger/micro_saldo.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// The mikrosaldo entry (type "D") of a received invoice's header
// (lineNumber 0, the line is not read: the invoice amount on the credit
// side) or of one of its lines (its amount on the debit side, the line's
// own invoice number when it names one).
void MakeMicroSaldoFromReceivedInvoice(const TReceivedInvoiceHeader& h, const TReceivedInvoiceLine* line,
                                       int lineNumber, ledger::TMicroSaldoRecord& out);
// The mikrosaldo totals of one received invoice (number, SuAu) over all its
// entries in the open mikrosaldo: the prescription side, the payment side
// and the latest payment date; false while the mikrosaldo is not open.
struct TMicroSaldoTotals {
  double Prescribed = 0;
  double Paid = 0;
  int32_t LastPaymentDate = 0;
};
bool SumMicroSaldoForInvoice(std::string_view number, std::string_view suau, TMicroSaldoTotals& totals);

// Found: the header of that number and SuAu exists. False, with nothing
// done, while the mikrosaldo is not kept. A header whose totals did not
// change is not written.
bool RefreshReceivedInvoicePayment(std::string_view number, std::string_view suau);
// The paid amounts (in crowns and in the currency) and the payment date of
// the received invoice of that number (key 1), read from the open current
// tables or from the current tables opened for the read; false when there
// is no such invoice.
bool FindReceivedInvoicePayment(std::string_view number, ledger::TInvoicePayment& out);
bool SetReceivedInvoiceExchangeDifference(std::string_view number, std::string_view suau, double amount);
// With the mikrosaldo kept and open: the entries of the old and the new
// state of a header or line (1 insert, 2 update, 3 delete; a delete builds
// the stored state as both) applied to the mikrosaldo, and the invoices
// whose entries changed refreshed from it.
void UpdateReceivedInvoiceMicroSaldo(uint8_t action, const TReceivedInvoiceHeader* oldHeader,
                                     const TReceivedInvoiceHeader* newHeader, const TReceivedInvoiceLine* oldLine,
                                     const TReceivedInvoiceLine* newLine, int lineNumber);

std::string InvoiceCountEnding(int32_t count);
// The title text for a current key and the summary; empty when the plain
// frame line is drawn.
std::string ReceivedInvoiceBrowseTitle(uint16_t currentKey, int32_t count, double sum);

}  // namespace orb::invoices

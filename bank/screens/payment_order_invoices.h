// Payment orders made from marked invoices: the row of a received invoice
// and of an issued document (a credit note pays out its remaining amount),
// the amount ranges of the print and the export runs, the check that an
// invoice already has an unprocessed row, and the work-file keys by which
// the rows are printed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "bank/core/payment_orders.h"
#include "records/invoices/received_invoice.h"

namespace orb::bank {

inline constexpr double kHighestInvoiceAmount = 9999999999.98;

// What an issued document gives its row; the trade module fills it from its
// header (the bank module does not read issued documents itself).
struct TIssuedDocumentSource {
  std::string Number, VariableSymbol, ConstantSymbol, Text, SuAu;
  std::string PayerAccount, PayerBank;          // the firm's account printed on the document
  std::string RecipientAccount, RecipientBank;  // the customer's
  std::string NameLines[4];
  double Total = 0, Remaining = 0;  // as the document keeps them (a credit note negative)
};

// The rows; SOUBOR 1 and 2, the parameters' document number and dates.
void PaymentOrderFromReceivedInvoice(const invoices::TReceivedInvoiceHeader& h, TPaymentOrderRecord& r);
void PaymentOrderFromTradeDocument(const TIssuedDocumentSource& d, TPaymentOrderRecord& r);
// Parts joined by ", ", empty parts left out, cut to 40.
std::string JoinNameParts(const std::vector<std::string>& parts);

// The rows of the runs: for the export one run of 0.01 and more; for the
// print with the split one run up to the split amount and one above it,
// otherwise one run from 0.
std::vector<std::vector<TPaymentOrderRecord>> InvoicePaymentOrderRuns(const std::vector<TPaymentOrderRecord>& rows,
                                                                      bool forExport, bool split, double splitAmount);

// The key of the work file: with the payment-order file or an export by
// due date and banks; otherwise by the sort setting (0 bank account,
// 1 invoice number, 2 invoiced amount).
std::string InvoiceWorkFileKey(const TPaymentOrderRecord& r, bool byDueDate, uint8_t sortSetting);

// False when an invoice already has an unprocessed row in the orders file
// and the user does not want to use it again.
bool CheckInvoicesAlreadyUsed(const std::vector<TPaymentOrderRecord>& rows, recfile::TRecordFile* orders);

// The flow after the invoices were turned into rows: with the setting
// InsEditacePrikazu the rows go to PRIKAZY and the list opens on them;
// otherwise they are exported (forExport) or printed straight away into
// the list file of the payment orders. True when something was made; the
// rows that went into a print or a delivered export in made.
bool PaymentOrdersFromInvoiceRows(const std::vector<TPaymentOrderRecord>& rows, bool forExport,
                                  std::vector<TPaymentOrderRecord>& made);

}  // namespace orb::bank

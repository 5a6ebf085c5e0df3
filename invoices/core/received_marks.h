// The marks of received invoices for the next payment order: the check
// before one invoice is marked by hand, the selection of invoices by due
// date, number and amount limits, and the clearing of the printed-order date.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "invoices/core/received_invoice.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// The criteria of the selection, kept while the program runs.
struct TPaymentOrderCriteria {
  std::string NumberFrom = "         1", NumberTo = "9999999999";
  int32_t DueFrom = 0, DueTo = 0x7FFFFFFF;
  double MaxOne = 0;    // "Maximální částka u jedné faktury"
  double MaxTotal = 0;  // "Celková maximální částka všech faktur"
};
TPaymentOrderCriteria& PaymentOrderCriteria();

// Before the current invoice (the shared header buffer) is marked by hand.
bool SelectInvoiceForPaymentOrder(recfile::TRecordFile* table, int32_t number);
// Whether an unmarked invoice goes into the selection with the sum so far.
bool InvoiceMeetsPaymentOrderCriteria(const TReceivedInvoiceHeader& h, const TPaymentOrderCriteria& c, double sumSoFar);
// The walk of key 5 with the given criteria; escPressed is asked after each
// entry (true stops the walk and removes every mark). The number of
// invoices marked.
int32_t MarkInvoicesForPaymentOrders(recfile::TRecordFile* table, const TPaymentOrderCriteria& c,
                                     const std::function<bool()>& escPressed);
// Clears DATPRIKA of the marked invoices (or the current one).
bool ClearPaymentOrderMarks(recfile::TRecordFile* table);

// The document-protection level of the data protection: the level of the
// user at this station (0 beginner .. 3 expert), as the lock check of the
// documents reads it; at 0 the clearing asks first.
uint8_t DocumentProtectionLevel();

}  // namespace orb::invoices

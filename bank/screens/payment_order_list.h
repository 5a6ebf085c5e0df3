// The payment-order list of menu command 123 and its row editor.
#pragma once
#include <string>

#include "bank/core/payment_orders.h"

namespace orb::bank {

// A new row: zero-filled, the document number, payment date and issue date
// of the list's parameters, the next internal number, normalised.
void InitNewPaymentOrder(TPaymentOrderRecord& r);
// Whether field f of the row editor (numbered as CheckPaymentOrder names
// them) is closed for the row; the remaining amount opens only with its
// access switch.
bool PaymentOrderFieldProtected(const TPaymentOrderRecord& r, int field, bool remainingAccess);
// The kind letter by SOUBOR.
std::string PaymentOrderKindLetter(uint8_t source);
// One list row of the sort order (the file's key), mark character first,
// and the order's heading.
std::string PaymentOrderListRow(const TPaymentOrderRecord& r, int order = 1);
std::string PaymentOrderListHeading(int order = 1);
// The hint line of PRIKAZY or of the archive.
std::string PaymentOrderListHints(bool archive);
// After a change by another module (the VAT payment): the marks cleared and
// every unprocessed row due on the payment date marked.
void MarkPaymentOrdersDueOnPaymentDate(recfile::TRecordFile* file);
bool BrowsePaymentOrders();
// The list, run again on the other file when it ends with the switch request.
void RunPaymentOrderList();

}  // namespace orb::bank

// The payment-order list of menu command 123 and its row editor.
#pragma once
#include <string>

#include "bank/payment_orders.h"

namespace orb::bank {

// A new row: zero-filled, the document number, payment date and issue date
// of the list's parameters, the next internal number, normalised.
void InitNewPaymentOrder(TPaymentOrderRecord& r);
// The kind letter by SOUBOR.
std::string PaymentOrderKindLetter(uint8_t source);
// One list row of the due-date order, mark character first, and its heading.
std::string PaymentOrderListRow(const TPaymentOrderRecord& r);
std::string PaymentOrderListHeading();
// The list's frame: " Vybráno : " + count + " za " + sum + " Kč ".
std::string PaymentOrderSelectionText(int32_t count, double sum);
bool BrowsePaymentOrders();
// The list, run again on the other file when it ends with the switch request.
void RunPaymentOrderList();

}  // namespace orb::bank

// F9 and F6 of the payment-order mode of the received invoices: the marked
// invoices as payment-order rows, printed (F9) or exported to the bank
// (F6) through the payment-order flow; each invoice that went into an
// order gets the date of its payment order (DATPRIKA).
#pragma once
#include "recfile/record_file.h"

namespace orb::bank {

// True when something was made.
bool MakeReceivedInvoicePaymentOrders(recfile::TRecordFile* header, bool forExport);

}  // namespace orb::bank

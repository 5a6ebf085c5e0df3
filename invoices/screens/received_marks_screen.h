// The limits dialog of the selection of received invoices for the next
// payment order, and the command that runs it and then the selection.
#pragma once
#include "invoices/screens/received_marks.h"
#include "recfile/record_file.h"

namespace orb::invoices {

// The limits dialog " Výběr faktur pro tisk příkazu k úhradě " (Start,
// Podmínky, Zpět) over PaymentOrderCriteria(); the invoice numbers are kept
// in the installation record. True when the selection was started.
bool PaymentOrderLimitsDialog();
// The limits dialog, then the walk.
void SelectInvoicesForPaymentOrders(recfile::TRecordFile* table);

}  // namespace orb::invoices

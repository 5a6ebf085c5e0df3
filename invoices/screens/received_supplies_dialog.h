// The dialog "Přijatá plnění" of an accounting or cash document (F11 of its
// header): the document's VAT table edited in the dialog of the received
// supplies and written back when saved; InstallDocumentSuppliesDialog stores
// it into the documents' hook at start-up.
#pragma once
#include "invoices/core/received_invoice.h"
#include "ledger/core/document_services.h"

namespace orb::invoices {

bool EditDocumentReceivedSupplies(ledger::TReceivedSuppliesWork& w);
void InstallDocumentSuppliesDialog();

// The dialog on a received invoice header's classification; true (and the
// header changed) when it was confirmed.
bool EditReceivedInvoiceVatClassification(TReceivedInvoiceHeader& h);

}  // namespace orb::invoices

// The conversion of an accounting document's VAT table for the dialog
// "Přijatá plnění" behind F11 of the document header (the dialog is in
// invoices/screens/received_supplies_dialog.h).
#pragma once
#include "invoices/core/received_supplies.h"
#include "ledger/core/document_services.h"

namespace orb::invoices {

// The document's VAT table as the dialog's data and back: group K is the
// reduced claim (coefficient), group 1 the full claim, group 0 no claim;
// the document's order (reduced base, reduced tax, basic base, basic tax)
// becomes the dialog's (reduced base, basic base, reduced VAT, basic VAT).
TReceivedSuppliesData SuppliesDataFromDocument(const ledger::TReceivedSuppliesWork& w);
void SuppliesDataToDocument(const TReceivedSuppliesData& d, ledger::TReceivedSuppliesWork& w);

}  // namespace orb::invoices

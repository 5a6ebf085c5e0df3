// What the accounting and cash documents take from the invoices: the VAT
// rates valid on a date and the VAT of a base (the VAT settings), the date
// checks of a document, and the conversion of the document's VAT table for
// the dialog "Přijatá plnění" behind F11 of the document header (the dialog
// is in invoices/screens/received_supplies_dialog.h).
// InstallDocumentVatServices stores them into the documents' hooks at
// start-up.
#pragma once
#include "invoices/core/received_supplies.h"
#include "ledger/core/accounting_documents_services.h"
#include "ledger/core/document_services.h"

namespace orb::invoices {

// The rates valid on the date made current (the VAT settings file is left
// as it was found, open or closed) and whether the date lies on or after
// the EU accession, which switches the zero-VAT type texts.
ledger::TVatRateSelection SelectDocumentVatRates(int32_t date);
// The date check of a document of the period: the taxable-supply date is
// checked when the unit is a VAT payer and the document has one.
bool CheckAccountingDocumentDates(std::string_view period, int32_t issueDate, int32_t taxableDate);

// The document's VAT table as the dialog's data and back: group K is the
// reduced claim (coefficient), group 1 the full claim, group 0 no claim;
// the document's order (reduced base, reduced tax, basic base, basic tax)
// becomes the dialog's (reduced base, basic base, reduced VAT, basic VAT).
TReceivedSuppliesData SuppliesDataFromDocument(const ledger::TReceivedSuppliesWork& w);
void SuppliesDataToDocument(const TReceivedSuppliesData& d, ledger::TReceivedSuppliesWork& w);

void InstallDocumentVatServices();

}  // namespace orb::invoices

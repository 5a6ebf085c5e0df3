// The partner pick of the accounting documents' editor: the supplier or the
// customer list in select mode, the chosen partner handed to the document.
#pragma once

#include "ledger/core/document_services.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"

namespace orb::partners {

// The document's view of a chosen supplier or customer.
ledger::TDocumentPartner DocumentPartnerOfSupplier(const TSupplierRecord& r);
ledger::TDocumentPartner DocumentPartnerOfCustomer(const TCustomerRecord& r);

// Stores the pick in the documents' service hooks (at start-up).
void InstallDocumentPartnerPick();

}  // namespace orb::partners

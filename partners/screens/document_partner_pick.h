// The partner pick of the accounting documents' editor: the supplier or the
// customer list in select mode, the chosen partner handed to the document.
#pragma once

#include <string_view>

#include "ledger/core/document_services.h"
#include "print/core/statement_fields.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"

namespace orb::partners {

// The document's view of a chosen supplier or customer.
ledger::TDocumentPartner DocumentPartnerOfSupplier(const TSupplierRecord& r);
ledger::TDocumentPartner DocumentPartnerOfCustomer(const TCustomerRecord& r);

// The name of a part of a multi-key statement's key: a plant (kind 6) from
// the plant list, opened for the look-up while it is closed, trimmed; the
// other kinds from the code lists (codelists::StatementKeyName).
print::TStatementKeyName StatementKeyName(int list, std::string_view code);

// Stores the pick in the documents' service hooks and the key names of the
// statements (at start-up).
void InstallDocumentPartnerPick();

}  // namespace orb::partners

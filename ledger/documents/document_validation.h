// The checks an accounting document passes before it is saved (F2), with
// the date check of the invoices' VAT settings.
#pragma once
#include <string_view>

#include "ledger/core/document_checks.h"

namespace orb::ledger {

// The checks on F2, on the normalised header and the lines, in their order;
// the date check of the document (CheckAccountingDocumentDates) and then the
// two questions (an amount not wholly posted, a VAT difference) follow when
// nothing failed. A refused question answers a failure without message.
TDocumentCheck ValidateDocument(const TAccountingDocumentHeader& h, const TDocumentLines& lines,
                                std::string_view period, const TSaveQuestion& ask);

}  // namespace orb::ledger

/*
 * Passes each header while no document work area exists; otherwise looks for the list's current
 * search text in it.
 */
#include "ledger/screens/accounting_documents_search.h"

#include "ledger/core/accounting_documents.h"
#include "ui/lists/browser_rows.h"

namespace orb::ledger {

bool DocumentHeaderContainsSearchText(const uint8_t* record) {
  if (!IsDocumentWorkAreaAllocated()) return true;
  return DocumentHeaderContainsText(record, ui::BrowseRowsState().TextFilterSearch);
}

}  // namespace orb::ledger

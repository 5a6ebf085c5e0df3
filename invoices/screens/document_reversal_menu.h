// The menu "Zrušení/storno" that the trade documents' list offers for a
// document: its deletion or its reversal (invoices/core/document_reversal.h).
#pragma once
#include <functional>

namespace orb::invoices {

// The menu "Zrušení/storno" of the trade documents' list: item 1 runs the
// deletion of the marked documents (the browser's, with its access check),
// item 2 the reversal; Esc does nothing.
void CancelOrReverseDocument(const std::function<void()>& deleteDocuments,
                             const std::function<void()>& reverseDocuments);

}  // namespace orb::invoices

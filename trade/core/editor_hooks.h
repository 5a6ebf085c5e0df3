// What the document editor asks of the units that stand beside or above it:
// the Intrastat data of a document (the VAT and EU reporting stores its
// routine; while none is stored F6 on a header field does nothing) and the
// print of the saved document through its form file (the printing of trade
// documents stores it).
#pragma once
#include <string_view>

#include "base/hooks.h"
#include "trade/core/document_header.h"

namespace orb::trade {

extern THook<void(TTradeDocumentHeader& header)> IntrastatDocumentHook;

// Prints the current document (the store images' current header and the
// line buffer) by the form file chosen in the print dialog; to the output
// directly unless preview is on. True when it was printed.
extern THook<bool(std::string_view formFile, bool preview)> PrintTradeDocumentByFormNameHook;

}  // namespace orb::trade

/*
 * Holds the starting routines of two hooks the document editor calls; each stands in until another
 * unit stores its own routine.
 */
#include "trade/core/editor_hooks.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"

namespace orb::trade {

THook<void(TTradeDocumentHeader&)> IntrastatDocumentHook{
    [](TTradeDocumentHeader&) {
      WriteProgramLogLine(
          std::string("IntrastatDocumentHook - neprovedeno: tato část programu zatím není k dispozici"_kam));
    },
    TStandIn{"IntrastatDocumentHook", "vat"}};

// The user gets a warning and the log a line; the false answer tells the caller that nothing was
// printed.
THook<bool(std::string_view, bool)> PrintTradeDocumentByFormNameHook{
    [](std::string_view, bool) {
      WarningHook(std::string("Tisk dokladu podle formuláře zatím není v této verzi programu k dispozici."_kam));
      WriteProgramLogLine(
          std::string("PrintTradeDocumentByFormName - neprovedeno: tato část programu zatím není k dispozici"_kam));
      return false;
    },
    TStandIn{"PrintTradeDocumentByFormNameHook", "trade-documents"}};

}  // namespace orb::trade

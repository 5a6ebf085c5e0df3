/*
 * Holds the replaceable routine of the on-line code-list update. Its default shows a warning box
 * and then writes a program log line recording that no update took place, so calling the hook
 * unset changes no list.
 */
#include "vat/core/intrastat_online.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"

namespace orb::vat {

THook<void()> UpdateIntrastatCodeListsOnline{[] { ShowOnlineCodeListsNotice(); },
                                             TStandIn{"UpdateIntrastatCodeListsOnline", "internet"}};

void ShowOnlineCodeListsNotice() {
  WarningHook(BoxedLineHook("Aktualizace číselníků: Internet"_kam) +
              std::string("Import číselníků Intrastatu je dostupný pouze v 32bitové verzi. "_kam) +
              HighlightedLineHook("Informujte se u svého dealera."_kam));
  WriteProgramLogLine("UpdateIntrastatCodeListsOnline - neprovedeno: tato část programu zatím není k dispozici"_kam);
}

}  // namespace orb::vat

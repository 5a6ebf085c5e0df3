// The on-line update of the Intrastat code lists ("0. Import číselníků z
// INTERNETU"): the internet services download the lists into the work-file
// folder and import them unattended. Until they store their routine here the
// item gives the notice of the build without them.
#pragma once
#include "base/hooks.h"

namespace orb::vat {

extern THook<void()> UpdateIntrastatCodeListsOnline;
// The notice: "Import číselníků Intrastatu je dostupný pouze v 32bitové
// verzi. Informujte se u svého dealera."
void ShowOnlineCodeListsNotice();

}  // namespace orb::vat

// The internet services' start-up: the menu's entry for command 837, the
// on-line update of the Intrastat code lists, the service frame's display
// and the browser of the version check.
#pragma once

namespace orb::internet {

void InitInternetModule();
void RegisterInternetModule();

}  // namespace orb::internet

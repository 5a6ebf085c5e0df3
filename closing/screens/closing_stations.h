// Before a period is closed: the stations that work in the program beside
// this one are named, since they may hold documents of the period open.
#pragma once

namespace orb::closing {

// Shows the warning when other stations are logged in (nothing outside a
// network or when this station works alone).
void WarnOfStationsAtClosing();

}  // namespace orb::closing

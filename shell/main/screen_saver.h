// The screen saver of the idle loop: after DobaCekaniMonitor seconds without
// a key (ZhasinatMonitor on) the outside screen-saver program of the
// settings runs (InsExterniStmivacOK, InsExterniStmivacFN; started with an
// argument vector), or the screen is wiped line by line until a key or a
// mouse event and then put back. The key that wakes the wiped screen is
// taken, so it does not also act on what the screen showed.
#pragma once
#include <cstdint>

namespace orb::shell {

// The time of the last activity (a key, the end of a saver run).
void ScreenSaverActivity();
// True when the saver is on and its time has passed since the last activity.
bool ScreenSaverDue();
// Runs the saver now (outside program or the built-in wipe) and counts the
// end as activity.
void RunScreenSaverNow();
// The idle loop's step: runs the saver when it is due.
void ScreenSaverIdleStep();
void ResetScreenSaver();

}  // namespace orb::shell

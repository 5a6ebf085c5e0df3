// The dialog of the disk speed test (50 x 17, "Test", "Podmínky", "Zpět"):
// the five values under test, the measurement shown in rows 8 to 11 of its
// window until a key is pressed, the values settled on stored when the
// dialog closes.
#pragma once

namespace orb::service {

void RunDiskSpeedTest();

}  // namespace orb::service

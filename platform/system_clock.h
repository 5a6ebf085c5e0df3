// Setting the computer's own clock, apart from the clock interface the
// program reads its time through.
#pragma once

#include <cstdint>

namespace orb::platform {

// Sets the computer's clock to the seconds since 1 January 1970 in
// Coordinated Universal Time. False when the system refuses, as it does to
// a program without the right to change the time.
bool SetSystemClockUtc(int64_t secondsSince1970);

}  // namespace orb::platform

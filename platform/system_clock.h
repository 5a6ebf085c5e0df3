// Setting the computer's own clock, apart from the clock interface the
// program reads its time through.
#pragma once

#include "platform/clock.h"

namespace orb::platform {

// Sets the computer's clock to a local date and time (its day of week and
// hundredths are not looked at). False when the system refuses, as it does
// to a program without the right to change the time.
bool SetSystemLocalTime(const TLocalTime& t);

}  // namespace orb::platform

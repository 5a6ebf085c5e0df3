// Deadlines on the timer-tick counter: the 32-bit count of ticks since
// midnight (1675/92, about 18.2 a second), which starts again from 0 at
// midnight. A deadline set before midnight that ends after it is passed only
// once the counter, after its wrap, has gone beyond the end less one day.
#pragma once
#include <cstdint>

#include "base/hooks.h"

namespace orb::common {

inline constexpr int32_t kTicksPerDay = 1573040;

struct TTickDeadline {
  int32_t Start = 0;
  int32_t End = 0;
};

// The current tick count. Tests replace the hook; the default derives it
// from the machine's local time of day.
extern THook<int32_t()> TickCounterHook;

// Start := now; End := Start + ticks, a waiting time above one day counting
// as one day.
void SetTickDeadline(TTickDeadline& deadline, int32_t ticks);
bool TickDeadlinePassed(const TTickDeadline& deadline);

}  // namespace orb::common

// The clock of the run's tests: every reading of the local time is one
// second after the one before, from the given time of day; each reading may
// be watched (e.g. for the period it falls in).
#pragma once
#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace orb::closing::test {

class TSecondsClock : public platform::TManualClock {
 public:
  explicit TSecondsClock(uint32_t seconds) : next(seconds) {}
  platform::TLocalTime Now() override {
    if (onReading) onReading();
    const uint32_t s = next++;
    return platform::TLocalTime{2026, 1, 15, 4, int(s / 3600), int(s / 60 % 60), int(s % 60), 0};
  }
  uint32_t next;  // the seconds since midnight of the next reading
  std::function<void()> onReading;
};

}  // namespace orb::closing::test

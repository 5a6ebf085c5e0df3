/*
 * Turns the local time of day into a tick count and tests deadlines on it, reading TickCounterHook
 * both when a deadline is set and when it is tested.
 */
#include "common/devices/ticks.h"

#include <chrono>
#include <ctime>

namespace orb::common {

namespace {

int32_t TicksOfMachineClock() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  int64_t ms = (int64_t(tm.tm_hour) * 3600 + tm.tm_min * 60 + tm.tm_sec) * 1000 +
               duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  int64_t ticks = ms * 1675 / (92 * 1000);
  // The day's last milliseconds give up to 1573043, so the remainder keeps the count below
  // kTicksPerDay.
  return int32_t(ticks % kTicksPerDay);
}

}  // namespace

THook<int32_t()> TickCounterHook{TicksOfMachineClock};

void SetTickDeadline(TTickDeadline& deadline, int32_t ticks) {
  if (ticks > kTicksPerDay) ticks = kTicksPerDay;
  deadline.Start = TickCounterHook();
  deadline.End = deadline.Start + ticks;
}

bool TickDeadlinePassed(const TTickDeadline& deadline) {
  int32_t now = TickCounterHook();
  if (now > deadline.End) return true;
  if (now >= deadline.Start) return false;
  // With Start 1573000 and End 1573100, now 60 gives 1573100, not passed; 61 passes.
  return now + kTicksPerDay > deadline.End;  // the counter passed midnight
}

}  // namespace orb::common

/*
 * Supplies time and sleeps through one replaceable clock: callers go through Clock(), which
 * answers the system's clock unless SetClock or a TClockScope put another in place. Intervals come
 * from the monotonic clock, which setting the system time does not move, while Now reads the wall
 * clock in local time.
 */
#include "platform/clock.h"
#include "platform/system_clock.h"

#include <time.h>

#include <cerrno>

namespace orb::platform {

namespace {

class TRealClock : public TClock {
 public:
  uint64_t MonotonicMs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
  }
  uint64_t MonotonicUs() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
  }
  void SleepMs(uint32_t ms) override {
    // A sleep of 0 ms does not run the hook.
    if (ms > 0) BeforeBlocking();
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep leaves the remaining time in ts, so the loop
    // sleeps only the rest.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
  }
  void SleepUs(uint32_t us) override {
    timespec ts{time_t(us / 1000000), long(us % 1000000) * 1000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
  }
  TLocalTime Now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    TLocalTime r;
    r.year = t.tm_year + 1900;
    r.month = t.tm_mon + 1;
    r.day = t.tm_mday;
    r.dayOfWeek = t.tm_wday;
    r.hour = t.tm_hour;
    r.minute = t.tm_min;
    r.second = t.tm_sec;
    r.hundredths = int(ts.tv_nsec / 10000000L);
    return r;
  }
};

TRealClock gRealClock;
TClock* gClock = &gRealClock;
void (*gBeforeBlocking)() = nullptr;

}  // namespace

TClock& Clock() { return *gClock; }

// The pointer is kept, not owned: the clock must outlive its use here.
void SetClock(TClock* clock) { gClock = clock ? clock : &gRealClock; }

void SetBeforeBlockingHook(void (*hook)()) { gBeforeBlocking = hook; }
void BeforeBlocking() {
  if (gBeforeBlocking) gBeforeBlocking();
}

bool SetSystemClockUtc(int64_t secondsSince1970) {
  const timespec ts{time_t(secondsSince1970), 0};
  return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

// Milliseconds since midnight, in steps of ten: 01:02:03.45 gives 3723 s, so 3723450.
uint32_t TimeOfDayMs(const TLocalTime& t) {
  return ((uint32_t(t.hour) * 60 + uint32_t(t.minute)) * 60 + uint32_t(t.second)) * 1000 + uint32_t(t.hundredths) * 10;
}

// The previous clock is saved before the switch, so nested scopes must end in reverse order.
TClockScope::TClockScope(TClock& c) : saved_(&Clock()) { SetClock(&c); }
TClockScope::~TClockScope() { SetClock(saved_); }

}  // namespace orb::platform

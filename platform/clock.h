// Clock and sleep behind an interface, so that tests replace them: the lock
// retry loops wait seconds, and a test must neither wait nor depend on time.
#pragma once
#include <cstdint>
#include <vector>

namespace orb::platform {

// Local date and time of day.
struct TLocalTime {
  int year = 0;       // e.g. 2026
  int month = 0;      // 1..12
  int day = 0;        // 1..31
  int dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class TClock {
 public:
  virtual ~TClock() = default;
  // Milliseconds of a steady clock (never goes back; origin undefined).
  virtual uint64_t MonotonicMs() = 0;
  // Microseconds of the same clock.
  virtual uint64_t MonotonicUs() { return MonotonicMs() * 1000; }
  // Waits ms milliseconds.
  virtual void SleepMs(uint32_t ms) = 0;
  // Waits us microseconds (a clock without finer sleeps waits whole
  // milliseconds, rounded up).
  virtual void SleepUs(uint32_t us) { SleepMs((us + 999) / 1000); }
  // The local date and time.
  virtual TLocalTime Now() = 0;
};

// The clock in use (the real one unless a test set another).
TClock& Clock();
// Installs a clock; nullptr puts the real one back.
void SetClock(TClock* clock);

// Run before the program blocks for longer than a moment (it waits for
// input or for another program to end, or the real clock sleeps whole
// milliseconds): a layer that holds something other stations may be
// waiting for gives it back there. None by default.
void SetBeforeBlockingHook(void (*hook)());
void BeforeBlocking();

// Milliseconds since local midnight of a local time.
uint32_t TimeOfDayMs(const TLocalTime& t);

// A clock for tests: time moves only when the test or a sleep moves it; every
// sleep is recorded (millisecond and microsecond sleeps apart).
class TManualClock : public TClock {
 public:
  uint64_t MonotonicMs() override { return nowUs_ / 1000; }
  uint64_t MonotonicUs() override { return nowUs_; }
  void SleepMs(uint32_t ms) override {
    sleeps_.push_back(ms);
    nowUs_ += uint64_t(ms) * 1000;
  }
  void SleepUs(uint32_t us) override {
    microSleeps_.push_back(us);
    nowUs_ += us;
  }
  TLocalTime Now() override { return local_; }

  void Advance(uint64_t ms) { nowUs_ += ms * 1000; }
  void SetLocal(const TLocalTime& t) { local_ = t; }
  const std::vector<uint32_t>& Sleeps() const { return sleeps_; }
  // Everything slept, both kinds together.
  uint64_t TotalSleptUs() const {
    uint64_t s = 0;
    for (auto v : sleeps_) s += uint64_t(v) * 1000;
    for (auto v : microSleeps_) s += v;
    return s;
  }
  uint64_t TotalSleptMs() const { return TotalSleptUs() / 1000; }
  const std::vector<uint32_t>& MicroSleeps() const { return microSleeps_; }
  void ClearSleeps() {
    sleeps_.clear();
    microSleeps_.clear();
  }

 private:
  uint64_t nowUs_ = 1000000000;
  TLocalTime local_{2026, 1, 15, 4, 10, 0, 0, 0};
  std::vector<uint32_t> sleeps_;
  std::vector<uint32_t> microSleeps_;
};

// Installs a clock for one scope and puts the previous one back.
class TClockScope {
 public:
  explicit TClockScope(TClock& c);
  ~TClockScope();
  TClockScope(const TClockScope&) = delete;
  TClockScope& operator=(const TClockScope&) = delete;

 private:
  TClock* saved_;
};

}  // namespace orb::platform

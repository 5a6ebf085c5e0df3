/*
 * Checks tick deadlines against a counter that the tests set by hand, so no test has to wait. A
 * deadline is set from the current tick and then queried as the counter moves, also past midnight,
 * where it restarts at 0.
 */
#include "common/devices/ticks.h"

#include <gtest/gtest.h>

namespace orb::common {
namespace {

class Ticks : public ::testing::Test {
 protected:
  int32_t now = 0;
  THookScope<int32_t()> clock{TickCounterHook, [this] { return now; }};
};

TEST_F(Ticks, OrdinaryWait) {
  now = 1000;
  TTickDeadline d;
  SetTickDeadline(d, 18);
  EXPECT_EQ(d.Start, 1000);
  EXPECT_EQ(d.End, 1018);
  for (int32_t t : {1000, 1010, 1018}) {
    now = t;
    EXPECT_FALSE(TickDeadlinePassed(d)) << t;
  }
  now = 1019;
  EXPECT_TRUE(TickDeadlinePassed(d));
}

TEST_F(Ticks, WaitAcrossMidnight) {
  now = kTicksPerDay - 10;
  TTickDeadline d;
  SetTickDeadline(d, 30);  // ends 20 ticks after midnight
  now = kTicksPerDay - 1;
  EXPECT_FALSE(TickDeadlinePassed(d));
  for (int32_t t : {0, 5, 20}) {
    now = t;
    // The end is kTicksPerDay + 20, so tick 20 of the new day still belongs to the wait.
    EXPECT_FALSE(TickDeadlinePassed(d)) << t;
  }
  now = 21;
  EXPECT_TRUE(TickDeadlinePassed(d));
}

TEST_F(Ticks, ZeroAndOverlongWaits) {
  now = 500;
  TTickDeadline d;
  SetTickDeadline(d, 0);
  // Even a wait of zero lasts until the tick changes.
  EXPECT_FALSE(TickDeadlinePassed(d));
  now = 501;
  EXPECT_TRUE(TickDeadlinePassed(d));

  now = 500;
  SetTickDeadline(d, 5 * kTicksPerDay);
  EXPECT_EQ(d.End - d.Start, kTicksPerDay);  // counts as one day
  // kTicksPerDay - 1 ticks have gone by.
  now = 499;                                 // just before the same time next day
  EXPECT_FALSE(TickDeadlinePassed(d));
}

TEST_F(Ticks, MachineClockStaysInTheDay) {
  int32_t t = TickCounterHook.Default()();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, kTicksPerDay);
}

}  // namespace
}  // namespace orb::common

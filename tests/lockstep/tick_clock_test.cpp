#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/lockstep/tick_clock.h"

namespace {

TEST(TickClock, CountsSixtyTicksASecondWithoutDrift) {
  lockstep::TickClock clock(1000);
  int64_t ticks = 0;
  for (int i = 0; i < 6000; ++i) ticks += clock.Add(1.0 / 600.0);  // ten seconds in small steps
  EXPECT_EQ(ticks, 600);
  lockstep::TickClock uneven(1000);
  ticks = 0;
  for (int i = 0; i < 1000; ++i) ticks += uneven.Add(i % 2 == 0 ? 0.007 : 0.013);  // exactly 10 s
  EXPECT_EQ(ticks, 600);
}

TEST(TickClock, IgnoresNonsenseAndBoundsCatchUp) {
  lockstep::TickClock clock(30);
  EXPECT_EQ(clock.Add(-1.0), 0);
  EXPECT_EQ(clock.Add(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(clock.Add(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(clock.Add(10.0), 30);
  EXPECT_EQ(clock.Add(1.0 / 60.0), 1) << "dropped time does not come back";
}

// A host of many relays wakes each when its clock next yields a tick: the time named must
// be enough, and a millisecond less must not be.
TEST(TickClock, SaysHowLongUntilTheNextTick) {
  lockstep::TickClock clock(1000);
  EXPECT_NEAR(clock.SecondsToNextTick(), 1.0 / 60.0, 1e-9);
  for (const double step : {0.004, 0.003, 0.0095, 0.0001}) {
    ASSERT_EQ(clock.Add(step), 0);
    const double left = clock.SecondsToNextTick();
    lockstep::TickClock early = clock;
    EXPECT_EQ(early.Add(left - 0.001), 0) << step;
    lockstep::TickClock due = clock;
    EXPECT_EQ(due.Add(left + 1e-9), 1) << step;
  }
}

}  // namespace

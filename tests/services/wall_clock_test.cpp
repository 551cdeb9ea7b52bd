/*
 * Checks the conversion between calendar fields and time points, first in UTC, then with a fake
 * clock of fixed offset, then with the system's time zone rules. The cases sit close to day, month
 * and leap year borders, where an offset also changes the date and the weekday.
 */
#include "platform/services/wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace services {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

TEST(WallClock, UtcRoundTripsThroughTheCalendar) {
  // The last field is the weekday, with Monday as 1 and Saturday as 6. 2000 has a 29 February and
  // 2100 has none.
  const std::vector<CivilTime> cases = {
      {1970, 1, 1, 0, 0, 0, 4},   {2000, 2, 29, 23, 59, 59, 2}, {2026, 12, 26, 20, 5, 0, 6},
      {2027, 1, 1, 0, 0, 0, 5},   {2100, 3, 1, 12, 30, 0, 1},
  };
  for (const auto& c : cases) {
    const auto at = WallClock::FromUtc(c);
    EXPECT_EQ(WallClock::ToUtc(at), c) << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_EQ(WallClock::FromUtc({1970, 1, 2, 0, 0, 0}).time_since_epoch(), hours(24));
}

TEST(WallClock, FakeKeepsItsOffsetAndMovesOnlyWhenTold) {
  FakeWallClock clock({2026, 3, 31, 23, 30, 0}, hours(2));
  EXPECT_EQ(clock.UtcNow(), (CivilTime{2026, 3, 31, 23, 30, 0, 2}));
  // 23:30 UTC plus two hours is 01:30 on the next day, here also in the next month.
  EXPECT_EQ(clock.LocalNow(), (CivilTime{2026, 4, 1, 1, 30, 0, 3}));
  const auto before = clock.Now();
  EXPECT_EQ(clock.Now(), before);
  clock.Advance(minutes(45));
  EXPECT_EQ(clock.LocalNow().hour, 2);
  EXPECT_EQ(clock.LocalNow().minute, 15);
  clock.SetLocal({2026, 4, 2, 0, 30, 0});
  // Local 00:30 on 2 April minus two hours is 22:30 UTC on 1 April.
  EXPECT_EQ(clock.UtcNow(), (CivilTime{2026, 4, 1, 22, 30, 0, 3}));
  clock.SetUtcOffset(-hours(5));
  // A new offset leaves the instant alone: 22:30 UTC minus five hours reads 17:30.
  EXPECT_EQ(clock.LocalNow(), (CivilTime{2026, 4, 1, 17, 30, 0, 3}));
}

TEST(WallClock, SystemLocalTimeFollowsTheZone) {
  const char* old = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer from getenv.
  const std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  SystemWallClock clock;
  const auto summer = WallClock::FromUtc({2026, 7, 1, 22, 30, 0});
  // Berlin is two hours ahead of UTC in July and one hour in January.
  EXPECT_EQ(clock.ToLocal(summer), (CivilTime{2026, 7, 2, 0, 30, 0, 4}));
  EXPECT_EQ(clock.FromLocal({2026, 7, 2, 0, 30, 0}), summer);
  const auto winter = WallClock::FromUtc({2026, 1, 1, 12, 0, 0});
  EXPECT_EQ(clock.ToLocal(winter).hour, 13);
  const auto now = clock.Now();
  EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - now), seconds(5));
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace services

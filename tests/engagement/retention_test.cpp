// Attribution at start-up: the open and update events, and the retention events of a
// player who comes back, by the local calendar of a fake wall clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../shell/shell_app.h"
#include "engagement/attribution/attribution_manager.h"
#include "engagement/attribution/long_date.h"

namespace services {
// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// RecordedEvent. A failed comparison then prints the name and the parameters.
void PrintTo(const RecordedEvent& e, std::ostream* out) {
  *out << e.name;
  for (const auto& [k, v] : e.params) *out << " " << k << "=" << v;
}
}  // namespace services

namespace engage_test {
namespace {

using services::CivilTime;
using Events = std::vector<services::RecordedEvent>;

// The events of this manager, without the hub's.
Events Own(const Events& all) {
  // Keeps the order of sending, which the tests compare as well.
  Events own;
  for (const auto& e : all) {
    if (e.name.starts_with("custom_") || e.name.starts_with("RRD")) own.push_back(e);
  }
  return own;
}

// What the device holds when the app starts: the local time and the settings left by earlier runs.
// Empty lists make it a first start.
struct Start {
  CivilTime localNow;
  std::vector<std::pair<std::string, std::string>> texts;  // stored before the start
  std::vector<std::string> ints;                           // stored as 1
};

// The start is captured by value because the callback runs after this function has returned. The
// cast relies on the test app's wall clock being the fake one.
shell_test::AppOptions At(const Start& start) {
  shell_test::AppOptions options;
  options.prepare = [start](ShellContext& context, engine::SettingsStore& store) {
    auto* clock = static_cast<services::FakeWallClock*>(context.services.wall_clock);
    // With local time one hour ahead of UTC, 00:30 on 2 January is still 23:30 on the 1st in UTC.
    // Days counted in UTC would miss that change of date.
    clock->SetUtcOffset(std::chrono::hours(1));
    clock->SetLocal(start.localNow);
    for (const auto& [key, value] : start.texts) store.SetString(key, value);
    for (const auto& key : start.ints) store.SetInt(key, 1);
  };
  return options;
}

const services::RecordedEvent kOpen{"custom_open", {{"value_open", "1"}}};

// The event's name is also its parameter's key. Day 7 carries the value "7", the other days "1".
services::RecordedEvent Rrd(int n) {
  const std::string key = "RRD" + std::to_string(n);
  return {key, {{key, n == 7 ? "7" : "1"}}};
}

struct Case {
  const char* name;
  Start start;
  Events events;
  std::string firstOpenAfter;
};

TEST(Retention, EventsByTheDaysSinceTheFirstStart) {
  // The same version as the running app, so no update event is due. The very first start has no
  // stored version, and it sends no update either.
  const std::pair<std::string, std::string> current{"prevs_version", "1.2.3"};
  // Each limit that the days have reached is sent, the highest first. From 22 December to 1
  // January is 10 days, which gives 7, 3 and 1; from 1 January to 11 April is 31 + 28 + 31 + 10 =
  // 100, which gives all seven. The first start is stored as a date without a time, so half past
  // midnight already counts as one day. An unreadable date is replaced by today's, which makes it
  // day 0.
  const std::vector<Case> cases = {
      {"the very first start", {{2026, 1, 1, 13, 0, 0}, {}, {}}, {kOpen}, "Thursday, 01 January 2026"},
      {"later the same day", {{2026, 1, 1, 23, 59, 0}, {current, {"firstopen1", "Thursday, 01 January 2026"}}, {}},
       {kOpen}, "Thursday, 01 January 2026"},
      {"00:30 the next day", {{2026, 1, 2, 0, 30, 0}, {current, {"firstopen1", "Thursday, 01 January 2026"}}, {}},
       {kOpen, Rrd(1)}, "Thursday, 01 January 2026"},
      {"10 days on", {{2026, 1, 1, 13, 0, 0}, {current, {"firstopen1", "Monday, 22 December 2025"}}, {}},
       {kOpen, Rrd(7), Rrd(3), Rrd(1)}, "Monday, 22 December 2025"},
      {"10 days on, sent before", {{2026, 1, 1, 13, 0, 0}, {current, {"firstopen1", "Monday, 22 December 2025"}}, {"RRD7", "RRD3", "RRD1"}},
       {kOpen}, "Monday, 22 December 2025"},
      {"100 days on", {{2026, 4, 11, 9, 0, 0}, {current, {"firstopen1", "Thursday, 01 January 2026"}}, {}},
       {kOpen, Rrd(90), Rrd(60), Rrd(30), Rrd(14), Rrd(7), Rrd(3), Rrd(1)}, "Thursday, 01 January 2026"},
      {"an update", {{2026, 1, 1, 13, 0, 0}, {{"prevs_version", "1.0.0"}, {"firstopen1", "Thursday, 01 January 2026"}}, {}},
       {kOpen, {"custom_update", {{"value_update", "1.2.3"}}}}, "Thursday, 01 January 2026"},
      {"a damaged date is today, sent events stay sent",
       {{2026, 3, 5, 13, 0, 0}, {current, {"firstopen1", "Blursday, 99 Smarch 2026"}}, {"RRD1"}},
       {kOpen}, "Thursday, 05 March 2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_test::ShellApp app(At(c.start));
    ASSERT_TRUE(app.WaitForMainMenu());
    EXPECT_EQ(Own(app.services.attribution.events), c.events);
    EXPECT_EQ(app.Stored("firstopen1"), c.firstOpenAfter);
    EXPECT_EQ(app.Stored("prevs_version"), "1.2.3");
    // A sent event leaves a 1 under its own name, and this mark keeps a later start from sending
    // it again.
    for (const auto& e : c.events) {
      if (e.name.starts_with("RRD")) {
        EXPECT_EQ(app.Stored(e.name), "1");
      }
    }
    // Marks from earlier runs stay, even when the damaged first date starts the count anew.
    for (const auto& key : c.start.ints) EXPECT_EQ(app.Stored(key), "1");
    // A single entry: each launch starts attribution once.
    EXPECT_EQ(app.services.attribution.started_with, (std::vector<std::string>{""}));
    EXPECT_EQ(app.services.notification_permission.requests, 1);
  }
}

TEST(Retention, AStartAfterTheEventsSendsThemNoMore) {
  auto data = std::make_shared<TempFolder>();
  {
    shell_test::ShellApp first(At({{2026, 1, 1, 13, 0, 0}, {{"prevs_version", "1.0.0"}, {"firstopen1", "Monday, 22 December 2025"}}, {}}), data);
    ASSERT_TRUE(first.WaitForMainMenu());
    // Five events: the open, the update from 1.0.0, and days 7, 3 and 1.
    EXPECT_EQ(Own(first.services.attribution.events).size(), 5u);
  }
  // Stores nothing of its own, so the version and the marks come from the first run. Five hours
  // later on the same day the open event is all that is left to send.
  shell_test::ShellApp again(At({{2026, 1, 1, 18, 0, 0}, {}, {}}), data);
  ASSERT_TRUE(again.WaitForMainMenu());
  EXPECT_EQ(Own(again.services.attribution.events), (Events{kOpen}));
}

TEST(Retention, TheLongDateReadsBackAsWritten) {
  // The last number is the weekday, counted from Sunday as 0: 4 is Thursday and 5 is Friday. The
  // times are 0 because the text has no room for them, and otherwise the days would not compare
  // equal.
  for (const CivilTime& day : {CivilTime{2026, 1, 1, 0, 0, 0, 4}, CivilTime{2024, 2, 29, 0, 0, 0, 4},
                               CivilTime{1999, 12, 31, 0, 0, 0, 5}}) {
    const std::string text = engagement::FormatLongDate(day);
    EXPECT_EQ(engagement::ParseLongDate(text), day) << text;
  }
  // The time of 21:05 is dropped from the text.
  EXPECT_EQ(engagement::FormatLongDate({2026, 12, 26, 21, 5, 0, 6}), "Saturday, 26 December 2026");
  // Reading is strict: one wrong letter case, a missing comma, a sign, a shortened month or a
  // digit too many refuses the text. 31 February has the right form but is no day of the calendar.
  for (const char* bad : {"", "Thursday, 1 January", "Thursday, 31 February 2026", "thursday, 01 January 2026",
                          "Thursday, 01 Januar 2026", "Thursday, 001 January 2026", "Thursday, 01 January 20260",
                          "Thursday 01 January 2026", "Thursday, +1 January 2026"}) {
    EXPECT_EQ(engagement::ParseLongDate(bad), std::nullopt) << bad;
  }
  // A null pointer or an unfit key gives an empty string. The last two keys are both 22 characters
  // long, so it is the semicolon that refuses the second.
  EXPECT_EQ(AttributionManager::DeveloperKey(nullptr), "");
  EXPECT_EQ(AttributionManager::DeveloperKey("short"), "");
  EXPECT_EQ(AttributionManager::DeveloperKey("abcdefghijklmnopqrstu1"), "abcdefghijklmnopqrstu1");
  EXPECT_EQ(AttributionManager::DeveloperKey("abcdefghijklmnopqrst;1"), "");
}

}  // namespace
}  // namespace engage_test

// Statistics, their periods and the leaderboards.
#include <gtest/gtest.h>

#include "tests/server/test_server.h"

namespace {

using test_server::Json;
using test_server::TestServer;

// Checks statistics and leaderboards through a test server whose clock the tests move by hand.
// This helper turns name and value pairs into the body of an update call, and ValueOf picks one
// value out of a returned list. The tests cover which updates are refused, how weekly and monthly
// values fall back to zero in a new period, and how boards are ordered, paged and centred on a
// player.
Json Stats(std::initializer_list<std::pair<const char*, int64_t>> values) {
  Json list = Json::array();
  for (const auto& [name, value] : values) list.push_back({{"name", name}, {"value", value}});
  return {{"statistics", list}};
}

// The -1 for a missing name keeps "not listed" apart from a listed value of 0, which the period
// tests rely on.
int ValueOf(const Json& statistics, const std::string& name) {
  for (const Json& s : statistics) {
    if (s["name"] == name) return s["value"];
  }
  return -1;
}

TEST(StatsOps, UpdatesAreCheckedByName) {
  TestServer server;
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  const struct {
    Json body;
    int code;
  } cases[] = {
      {Stats({{"wins", 1}, {"losses", 2}, {"ties", 0}, {"PointsAlltime", 1}, {"PointsWeekly", 1}, {"PointsMonthly", 1}}), 0},
      {Stats({{"score", 1}}), 1000},
      {Stats({{"wins", 1}, {"wins", 2}}), 1000},
      {Stats({{"wins", 2147483648LL}}), 1000},
      {Stats({}), 1000},
      {{{"statistics", {{{"name", "wins"}, {"value", 1.5}}}}}, 1000},
  };
  // The refused rows are an unknown name, a name given twice, 2147483648 (one above the largest
  // 32-bit signed value), an empty list and a fraction.
  for (const auto& c : cases) EXPECT_EQ(server.Call("stats/update", c.body, anna).code(), c.code) << c.body;
  const Json stats = server.Call("stats/get", Json::object(), anna).body["statistics"];
  // Both values are still those of the first row after the five refused ones.
  EXPECT_EQ(ValueOf(stats, "wins"), 1);
  EXPECT_EQ(ValueOf(stats, "losses"), 2);
}

TEST(StatsOps, WeeklyAndMonthlyReadZeroInANewPeriod) {
  TestServer server;
  std::string anna = server.NewPlayer("device-anna", "Anna");
  server.Call("stats/update", Stats({{"wins", 4}, {"PointsWeekly", 4}, {"PointsMonthly", 4}}), anna);
  // The clock thus starts on Saturday the 26th; two days later the week has changed and the month
  // has not.
  server.clock().Advance(2 * 86400);  // Monday 28th: a new week, the same month
  anna = server.DeviceLogin("device-anna")["session"];  // the old session has expired
  Json stats = server.Call("stats/get", Json::object(), anna).body["statistics"];
  // The value reads 0 rather than being absent, yet the board below has no entry for the player in
  // the new week.
  EXPECT_EQ(ValueOf(stats, "PointsWeekly"), 0);
  EXPECT_EQ(ValueOf(stats, "PointsMonthly"), 4);
  EXPECT_EQ(ValueOf(stats, "wins"), 4);
  EXPECT_EQ(server.Call("leaderboard/top", {{"statistic", "PointsWeekly"}, {"start", 0}, {"max", 10}}, anna).body["entries"],
            Json::array());
  // Five days after the 28th of December is the 2nd of January, so the month has changed as well.
  server.clock().Advance(5 * 86400);  // January
  anna = server.DeviceLogin("device-anna")["session"];
  stats = server.Call("stats/get", Json::object(), anna).body["statistics"];
  EXPECT_EQ(ValueOf(stats, "PointsMonthly"), 0);
  EXPECT_EQ(ValueOf(server.DeviceLogin("device-anna")["info"]["statistics"], "PointsMonthly"), 0);
}

TEST(StatsOps, LeaderboardsListHoldersInOrder) {
  TestServer server;
  std::vector<std::string> sessions;
  for (int i = 0; i < 30; ++i) {
    sessions.push_back(server.NewPlayer("device-" + std::to_string(1000 + i), "P" + std::to_string(i)));
    // Player i has i wins; player 0 holds no statistic at all.
    if (i > 0) server.Call("stats/update", Stats({{"wins", i}}), sessions.back());
  }
  const Json top = server.Call("leaderboard/top", {{"statistic", "wins"}, {"start", 0}, {"max", 100}}, sessions[0]).body["entries"];
  ASSERT_EQ(top.size(), 29u);
  EXPECT_EQ(top[0]["displayName"], "P29");
  EXPECT_EQ(top[0]["position"], 0);
  EXPECT_EQ(top[28]["value"], 1);
  const Json page = server.Call("leaderboard/top", {{"statistic", "wins"}, {"start", 10}, {"max", 5}}, sessions[0]).body["entries"];
  ASSERT_EQ(page.size(), 5u);
  EXPECT_EQ(page[0]["position"], 10);
  // Positions count from 0 and the best player has 29 wins, so position 10 holds 29 - 10 = 19.
  EXPECT_EQ(page[0]["value"], 19);
  const Json around = server.Call("leaderboard/around", {{"statistic", "wins"}, {"max", 5}}, sessions[15]).body["entries"];
  ASSERT_EQ(around.size(), 5u);
  // A window of five puts the asking player in the middle, at index 2, with two rows on each side.
  EXPECT_EQ(around[2]["displayName"], "P15");
  const Json first = server.Call("leaderboard/around", {{"statistic", "wins"}, {"max", 5}}, sessions[29]).body["entries"];
  // Nobody stands above the leader, so the window starts at the leader instead of being centred.
  EXPECT_EQ(first[0]["displayName"], "P29");
  // One who holds nothing sees the bottom of the list.
  const Json none = server.Call("leaderboard/around", {{"statistic", "wins"}, {"max", 3}}, sessions[0]).body["entries"];
  ASSERT_EQ(none.size(), 3u);
  // The last three rows hold 3, 2 and 1 wins, so the final one is 1.
  EXPECT_EQ(none[2]["value"], 1);
  const struct {
    const char* op;
    Json body;
  } bad[] = {
      {"leaderboard/top", {{"statistic", "wins"}, {"start", 0}, {"max", 101}}},
      {"leaderboard/top", {{"statistic", "wins"}, {"start", -1}, {"max", 10}}},
      {"leaderboard/top", {{"statistic", "score"}, {"start", 0}, {"max", 10}}},
      {"leaderboard/around", {{"statistic", "wins"}, {"max", 16}}},
      {"leaderboard/around", {{"statistic", "wins"}, {"max", 0}}},
  };
  for (const auto& c : bad) EXPECT_EQ(server.Call(c.op, c.body, sessions[0]).code(), 1000) << c.body;
}

}  // namespace

// Two games, each in its own process with its own data folder, meet at random on a real
// quintra-server (backend and room service on loopback): each alone presses Start, they
// land in one room, play a whole match and agree on every verified tick.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "platform/testing/client_process.h"
#include "tests/server/server_process.h"
#include "tests/server/test_server.h"

namespace {

// Generous for the sanitizer build on a shared machine.
constexpr double kStep = 60, kMatch = 600;

#define TRY(step) \
  if (auto tried = (step); !tried) return tried

testkit::ClientOptions Player(const test_server::ServerProcess& server, const std::filesystem::path& data) {
  testkit::ClientOptions options;
  options.program = QUINTRA_BIN;
  options.data_dir = data;
  options.backend = "127.0.0.1:" + std::to_string(server.port);
  options.rooms = "127.0.0.1:" + std::to_string(server.rooms_port);
  options.realtime = true;
  // The seat plays as the scripted player does, through the controller's sends.
  options.extra_arguments = {"--self-play"};
  return options;
}

::testing::AssertionResult Until(testkit::ClientProcess& game, double seconds, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return ::testing::AssertionFailure() << "not in time\n" << game.LogTail();
    TRY(game.Frames(10));
  }
  return ::testing::AssertionSuccess();
}

// Logged in, in the lobby, alone in a room of its own.
::testing::AssertionResult InTheLobby(testkit::ClientProcess& game) {
  TRY(game.Wait("ButtonOnline", kStep));
  TRY(Until(game, kStep, [&] { return game.Value("loggedIn") == "yes"; }));
  TRY(game.WaitTap("ButtonOnline", kStep));
  return game.WaitText("ButtonStartAbbruchText", "Start", kStep);
}

// Every verified tick's checksum of the game's last run, a page at a time.
std::vector<std::pair<int32_t, uint64_t>> AllChecksums(testkit::ClientProcess& game) {
  std::vector<std::pair<int32_t, uint64_t>> all;
  for (;;) {
    const auto page = game.Checksums(all.empty() ? 0 : all.back().first, 1000);
    if (page.empty()) return all;
    all.insert(all.end(), page.begin(), page.end());
  }
}

TEST(OnlineMatch, TwoPlayersAtRandomPlayAWholeMatchAndAgreeOnEveryTick) {
  test_server::TempFolder folder;
  test_server::ServerProcess server(folder.path() / "backend.db", QUINTRA_SERVER_BIN, true);
  ASSERT_GT(server.port, 0) << server.first_line;
  ASSERT_GT(server.rooms_port, 0);
  testkit::ClientProcess anna(Player(server, folder.path() / "anna"));
  testkit::ClientProcess bert(Player(server, folder.path() / "bert"));
  ASSERT_TRUE(InTheLobby(anna));
  ASSERT_TRUE(InTheLobby(bert));
  // Each alone presses Start: both go looking and meet in one room.
  ASSERT_TRUE(anna.WaitTap("ButtonStartAbbruch", kStep));
  ASSERT_TRUE(bert.WaitTap("ButtonStartAbbruch", kStep));
  ASSERT_TRUE(anna.Wait("Screen", kStep + 20)) << anna.LogTail(120);
  ASSERT_TRUE(bert.Wait("Screen", kStep)) << bert.LogTail(120);
  // The whole match, to the result screen.
  ASSERT_TRUE(Until(anna, kMatch, [&] { return anna.Shown("ButtonMainMenu"); }));
  ASSERT_TRUE(Until(bert, kStep, [&] { return bert.Shown("ButtonMainMenu"); }));
  const auto a = AllChecksums(anna);
  const auto b = AllChecksums(bert);
  std::map<int32_t, uint64_t> theirs(b.begin(), b.end());
  int common = 0;
  for (const auto& [tick, sum] : a) {
    const auto it = theirs.find(tick);
    if (it == theirs.end()) continue;
    ++common;
    ASSERT_EQ(sum, it->second) << "tick " << tick;
  }
  EXPECT_GT(common, 600) << a.size() << " / " << b.size();
  RecordProperty("common_ticks", common);
  // Both show the same ranking and totals.
  for (const char* node : {"PlayerName1", "PlayerPoints1", "PlayerName2", "PlayerPoints2"}) {
    EXPECT_EQ(anna.Text(node), bert.Text(node)) << node;
  }
  EXPECT_NE(anna.Text("PlayerPoints1").value_or("0"), "0");
  ASSERT_TRUE(anna.WaitTap("ButtonMainMenu", kStep));
  ASSERT_TRUE(bert.WaitTap("ButtonMainMenu", kStep));
  ASSERT_TRUE(anna.Wait("ButtonOnline", kStep));
  ASSERT_TRUE(bert.Wait("ButtonOnline", kStep));
}

}  // namespace

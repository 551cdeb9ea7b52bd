// Two games, each in its own process with its own data folder, meet at random on a real
// quintra-server (backend and room service on loopback): each alone presses Start, they
// land in one room, play a whole match and agree on every verified tick.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>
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

::testing::AssertionResult OpenFromTheHub(testkit::ClientProcess& game, const std::string& button) {
  TRY(game.WaitTap("ButtonMenu Profil", kStep));
  TRY(game.Wait("ButtonFriends", kStep));
  return game.WaitTap(button, kStep);
}

// The records the game-over popup wrote: the winner's history shows the won match, and
// the other's week leaderboard the winner's point (nobody's after a tie).
::testing::AssertionResult TheRecordsShowTheWin(std::vector<std::unique_ptr<testkit::ClientProcess>>& games,
                                                const std::string& top, bool won) {
  testkit::ClientProcess* winner = nullptr;
  testkit::ClientProcess* other = nullptr;
  for (auto& game : games) (game->Value("displayName") == top ? winner : other) = game.get();
  if (!winner || !other) return ::testing::AssertionFailure() << "no game is " << top;
  TRY(OpenFromTheHub(*winner, "ButtonMatches"));
  // The history's rows keep the seats' order too; the star marks the winner's.
  TRY(winner->Wait("Player_Name2", kStep));
  if (winner->Shown("NoGamesPanel")) return ::testing::AssertionFailure() << "an empty history";
  const int row = winner->Text("Player_Name1") == top ? 1 : winner->Text("Player_Name2") == top ? 2 : 0;
  if (row == 0) return ::testing::AssertionFailure() << top << " is not in the history\n" << winner->LogTail();
  if (won && (!winner->Shown("Winner" + std::to_string(row)) || winner->Shown("Winner" + std::to_string(3 - row)))) {
    return ::testing::AssertionFailure() << "the star is not on row " << row << "\n" << winner->LogTail();
  }
  TRY(OpenFromTheHub(*other, "ButtonHighscore"));
  if (!won) return ::testing::AssertionSuccess();
  TRY(other->WaitText("Player_Name", top, kStep));
  return other->WaitText("Player_Score", "1", kStep);
}

// Every player alone presses Start (with four seats chosen when there are four): they
// meet in one room, the match runs to the result screen on every phone, every common
// verified tick has one checksum, and every result screen shows the same ranking. With two,
// the match's records then show on the profile screens.
void PlayAtRandom(size_t count) {
  test_server::TempFolder folder;
  test_server::ServerProcess server(folder.path() / "backend.db", QUINTRA_SERVER_BIN, true);
  ASSERT_GT(server.port, 0) << server.first_line;
  ASSERT_GT(server.rooms_port, 0);
  std::vector<std::unique_ptr<testkit::ClientProcess>> games;
  for (size_t i = 0; i < count; ++i) {
    games.push_back(std::make_unique<testkit::ClientProcess>(Player(server, folder.path() / ("p" + std::to_string(i)))));
  }
  for (auto& game : games) {
    ASSERT_TRUE(InTheLobby(*game));
    if (count == 4) {
      ASSERT_TRUE(game->WaitTap("Toggle4Players", kStep));
      ASSERT_TRUE(game->Frames(10));
    }
  }
  for (auto& game : games) ASSERT_TRUE(game->WaitTap("ButtonStartAbbruch", kStep));
  for (auto& game : games) ASSERT_TRUE(game->Wait("Screen", kStep + 20)) << game->LogTail(120);
  for (auto& game : games) ASSERT_TRUE(Until(*game, kMatch, [&] { return game->Shown("ButtonMainMenu"); }));
  const auto first = AllChecksums(*games.front());
  for (size_t i = 1; i < count; ++i) {
    const auto other = AllChecksums(*games[i]);
    std::map<int32_t, uint64_t> theirs(other.begin(), other.end());
    int common = 0;
    for (const auto& [tick, sum] : first) {
      const auto it = theirs.find(tick);
      if (it == theirs.end()) continue;
      ++common;
      ASSERT_EQ(sum, it->second) << "player " << i << ", tick " << tick;
    }
    EXPECT_GT(common, 600) << first.size() << " / " << other.size();
    ::testing::Test::RecordProperty("common_ticks_" + std::to_string(i), common);
    for (size_t row = 1; row <= count; ++row) {
      for (const std::string& node : {"PlayerName" + std::to_string(row), "PlayerPoints" + std::to_string(row)}) {
        EXPECT_EQ(games.front()->Text(node), games[i]->Text(node)) << node;
      }
    }
  }
  EXPECT_NE(games.front()->Text("PlayerPoints1").value_or("0"), "0");
  // The result rows keep the seats' order: the winner is the row with more points.
  const auto points = [&](const char* row) { return std::stoi(games.front()->Text(row).value_or("0")); };
  const bool won = points("PlayerPoints1") != points("PlayerPoints2");
  const std::string top = games.front()->Text(points("PlayerPoints1") >= points("PlayerPoints2") ? "PlayerName1" : "PlayerName2")
                              .value_or("");
  for (auto& game : games) {
    ASSERT_TRUE(game->WaitTap("ButtonMainMenu", kStep));
    ASSERT_TRUE(game->Wait("ButtonOnline", kStep));
  }
  if (count == 2) {
    ASSERT_TRUE(TheRecordsShowTheWin(games, top, won));
  }
}

TEST(OnlineMatch, TwoPlayersAtRandomPlayAWholeMatchAndAgreeOnEveryTick) { PlayAtRandom(2); }

TEST(OnlineMatch, FourPlayersAtRandomPlayAWholeMatchAndAgreeOnEveryTick) { PlayAtRandom(4); }

}  // namespace

/*
 * Starts the server and the game processes, drives the games by taps and compares what they
 * report. A Rig owns both and brings the games into one match; TapTurns then borrows pointers to
 * those games, so the Rig has to outlive it. Waiting steps poll through Until and hand their
 * result up through TRY, so the first failed step ends the whole chain. The checksum and result
 * checks read games that are still running, except for sums fetched before a kill.
 */
#include "tests/online/online_match_rig.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

namespace online_match {
namespace {

testkit::ClientOptions Player(const test_server::ServerProcess& server, const std::filesystem::path& data) {
  testkit::ClientOptions options;
  options.program = QUINTRA_BIN;
  options.data_dir = data;
  options.backend = "127.0.0.1:" + std::to_string(server.port);
  options.rooms = "127.0.0.1:" + std::to_string(server.rooms_port);
  options.realtime = true;
  return options;
}

// Between polls: every game runs its own frames meanwhile.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

bool AtTheResult(testkit::ClientProcess& game) { return game.Shown("ButtonMainMenu"); }

}  // namespace

std::string English(const std::string& key, const std::string& argument) {
  // Parsed once, at the first call, and shared by the later ones.
  static const nlohmann::json table = [] {
    std::ifstream in(std::filesystem::path(QUINTRA_TEST_ASSETS) / "texts" / "localizedtext_en.json");
    return nlohmann::json::parse(in, nullptr, false);
  }();
  for (const nlohmann::json& item : table.value("items", nlohmann::json::array())) {
    if (item.value("key", "") != key) continue;
    std::string text = item.value("value", "");
    // Only the first "{0}" is replaced: "{0} left" with "Bert" gives "Bert left", with the default
    // empty argument " left".
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
    return text;
  }
  // Marks the test failed but lets it run on, with the key in place of the text.
  ADD_FAILURE() << "no English text for " << key;
  return key;
}

::testing::AssertionResult Until(double seconds, const std::function<bool()>& done, const std::string& what) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // The condition is asked before the clock, so one that already holds passes even with no time
  // left.
  while (!done()) {
    if (Clock::now() > end) return ::testing::AssertionFailure() << what << ": not within " << seconds << " s";
    Pause();
  }
  return ::testing::AssertionSuccess();
}

// The members' order matters: the folder exists before the server puts its database there, and at
// the end the games go first, then the server, then the folder.
Rig::Rig(size_t players)
    : server(folder.path() / "backend.db", QUINTRA_SERVER_BIN, true,
             {"--rooms-silence-ms", std::to_string(kSilenceMs)}) {
  EXPECT_GT(server.port, 0) << server.first_line;
  EXPECT_GT(server.rooms_port, 0);
  for (size_t i = 0; i < players; ++i) {
    games_.push_back(std::make_unique<testkit::ClientProcess>(Player(server, folder.path() / ("p" + std::to_string(i)))));
  }
}

::testing::AssertionResult Rig::LoggedIn(testkit::ClientProcess& game) {
  TRY(game.Wait("ButtonOnline", kStep));
  return Until(kStep, [&] { return game.Value("loggedIn") == "yes"; }, "the login\n" + game.LogTail());
}

::testing::AssertionResult Rig::InTheLobby(testkit::ClientProcess& game) {
  TRY(LoggedIn(game));
  TRY(game.WaitTap("ButtonOnline", kStep));
  return game.WaitText("ButtonStartAbbruchText", English("Matchmaking_Start"), kStep);
}

::testing::AssertionResult Rig::MeetAtRandom() {
  // All are in the lobby before anyone presses Start; otherwise the first one's search could run
  // out while the others still log in.
  for (auto& game : games_) {
    TRY(InTheLobby(*game));
    if (games_.size() == 4) {
      TRY(game->WaitTap("Toggle4Players", kStep));
      TRY(game->Frames(10));
    }
  }
  for (auto& game : games_) TRY(game->WaitTap("ButtonStartAbbruch", kStep));
  // A loop of its own, since a game waited for right after its Start would hold back the others it
  // needs.
  for (auto& game : games_) TRY(game->Wait("Screen", kStep));
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TapTurns::Next(std::optional<Mine>& mine) {
  // Success with an empty `mine` means the match is over, so an old turn must not survive here.
  mine.reset();
  const auto end = Clock::now() + std::chrono::duration<double>(kStep);
  while (Clock::now() < end) {
    bool all_over = true;
    for (testkit::ClientProcess* game : games_) {
      const auto turn = game->CurrentTurn();
      if (turn && turn->mine()) {
        mine = Mine{game, *turn};
        return ::testing::AssertionSuccess();
      }
      // A person confirms the match's end.
      if (!turn && game->Shown("ButtonGameoverOK")) TRY(game->WaitTap("ButtonGameoverOK", kStep));
      // Counted afresh on each pass: one game short of its result screen keeps the wait going.
      all_over = all_over && AtTheResult(*game);
    }
    if (all_over) return ::testing::AssertionSuccess();
    Pause();
  }
  return ::testing::AssertionFailure() << "no player's turn within " << kStep << " s\n" << games_.front()->LogTail();
}

::testing::AssertionResult TapTurns::Roll(testkit::ClientProcess& game, int seat) {
  TRY(game.WaitTap("RollButton", kStep));
  return Until(
      kStep,
      [&] {
        const auto turn = game.CurrentTurn();
        // Three rolls left means not rolled yet; a turn that has gone elsewhere also ends the
        // wait.
        return !turn || turn->seat != seat || turn->rolls_left < 3;
      },
      "seat " + std::to_string(seat) + "'s roll\n" + game.LogTail());
}

::testing::AssertionResult TapTurns::Write(testkit::ClientProcess& game, int seat) {
  // Declared outside the wait so that the poll that succeeds leaves its bubbles for the tap below.
  std::optional<testkit::Turn> turn;
  TRY(Until(
      kStep,
      [&] {
        turn = game.CurrentTurn();
        return turn && turn->seat == seat && turn->rolls_left < 3 && !turn->bubbles.empty();
      },
      "the bubbles of seat " + std::to_string(seat) + "'s roll\n" + game.LogTail()));
  TRY(game.WaitTap(turn->bubbles.front(), kStep));
  return Until(
      kStep,
      [&] {
        // Without this wait Next could return the same turn again and it would be counted twice.
        const auto now = game.CurrentTurn();
        return !now || now->seat != seat;
      },
      "the turn after seat " + std::to_string(seat) + "'s\n" + game.LogTail());
}

::testing::AssertionResult TapTurns::Play(const Mine& mine) {
  if (mine.turn.rolls_left == 3) TRY(Roll(*mine.game, mine.turn.seat));
  return Write(*mine.game, mine.turn.seat);
}

::testing::AssertionResult TapTurns::ToTheEnd(const std::function<bool(const Mine&)>& before) {
  for (;;) {
    std::optional<Mine> mine;
    TRY(Next(mine));
    if (!mine) return ::testing::AssertionSuccess();
    // A turn left alone isn't counted, and Next looks again: four players with 15 rows and two
    // such turns end at 58.
    if (before && !before(*mine)) continue;
    TRY(Play(*mine));
    ++turns_played;
  }
}

void TapTurns::Drop(testkit::ClientProcess& game) {
  // Only the pointer goes; the process stays with its owner. Next no longer asks this game or
  // waits for its result screen.
  games_.erase(std::remove(games_.begin(), games_.end(), &game), games_.end());
}

Checksums AllChecksums(testkit::ClientProcess& game) {
  Checksums all;
  for (;;) {
    // The last tick read is where the next page starts, with -1 before the first; an empty page
    // ends the loop, a short one doesn't.
    const auto page = game.Checksums(all.empty() ? -1 : all.back().first, 1000);
    if (page.empty()) return all;
    all.insert(all.end(), page.begin(), page.end());
  }
}

void ExpectAgreement(const Checksums& a, const Checksums& b, int min_common, const std::string& who) {
  const std::map<int32_t, uint64_t> theirs(b.begin(), b.end());
  int common = 0;
  for (const auto& [tick, sum] : a) {
    const auto it = theirs.find(tick);
    // A game that was lost early has fewer ticks, so those only one side knows are skipped.
    if (it == theirs.end()) continue;
    ++common;
    // Leaves the function at the first difference, so a single tick is reported.
    ASSERT_EQ(sum, it->second) << who << ", tick " << tick;
  }
  // Keeps two empty or barely overlapping lists from passing as agreement.
  EXPECT_GE(common, min_common) << who << ": " << a.size() << " / " << b.size();
  ::testing::Test::RecordProperty("common_ticks_" + who, common);
}

void ExpectSameResults(testkit::ClientProcess& a, testkit::ClientProcess& b, size_t seats) {
  for (size_t row = 1; row <= seats; ++row) {
    for (const std::string& node : {"PlayerName" + std::to_string(row), "PlayerPoints" + std::to_string(row)}) {
      EXPECT_EQ(a.Text(node), b.Text(node)) << node;
    }
  }
  // Two missing texts would compare equal above; here a missing total counts as "0" and fails.
  EXPECT_NE(a.Text("PlayerPoints1").value_or("0"), "0");
}

}  // namespace online_match

#pragma once
// Online matches between games in their own processes (each with its own data folder)
// on a real quintra-server with its room service on loopback. The players act by taps:
// the lobby's buttons, and in a match the one whose turn it is rolls by the roll button
// and writes a bubble the card shows, while the others wait.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/client_process.h"
#include "tests/server/server_process.h"
#include "tests/server/test_server.h"

namespace online_match {

// Generous for the sanitizer build on a shared machine; a healthy run takes a fraction.
constexpr double kStep = 60;
// A silent link is dropped after this long (the service's own bound is longer: the
// SIGSTOP case waits it out).
constexpr int kSilenceMs = 4000;

#define TRY(step) \
  if (auto tried = (step); !tried) return tried

using Clock = std::chrono::steady_clock;

// The English text of a key with its argument, as the screens show it.
std::string English(const std::string& key, const std::string& argument = "");

// Calls `done` (a request or two to the games) until it holds, at most `seconds`.
::testing::AssertionResult Until(double seconds, const std::function<bool()>& done, const std::string& what);

class Rig {
 public:
  explicit Rig(size_t players);

  testkit::ClientProcess& operator[](size_t i) { return *games_.at(i); }
  size_t size() const { return games_.size(); }

  // Logged in, in the lobby, alone in a room of its own.
  static ::testing::AssertionResult LoggedIn(testkit::ClientProcess& game);
  static ::testing::AssertionResult InTheLobby(testkit::ClientProcess& game);

  // Every game alone presses Start (four seats chosen first with four players): they
  // meet in one room and each shows the match.
  ::testing::AssertionResult MeetAtRandom();

  test_server::TempFolder folder;
  test_server::ServerProcess server;

 private:
  std::vector<std::unique_ptr<testkit::ClientProcess>> games_;
};

// Plays the turns of a match by taps among the games still in it.
class TapTurns {
 public:
  explicit TapTurns(std::vector<testkit::ClientProcess*> games) : games_(std::move(games)) {}

  // The game whose turn it is, and that turn, once one game reports its own turn.
  struct Mine {
    testkit::ClientProcess* game = nullptr;
    testkit::Turn turn;
  };
  // Waits for the next turn of a person here; nothing (and success) once every game
  // shows its result screen.
  ::testing::AssertionResult Next(std::optional<Mine>& mine);
  // The roll button, until the roll is taken.
  static ::testing::AssertionResult Roll(testkit::ClientProcess& game, int seat);
  // The first bubble the card shows after the roll, then until the turn moves on.
  static ::testing::AssertionResult Write(testkit::ClientProcess& game, int seat);
  // A whole turn: the roll unless it was made, then the write.
  static ::testing::AssertionResult Play(const Mine& mine);
  // Every turn of a person here by taps until every game shows its result screen;
  // `before` may act first in a turn and tell the player to leave that turn alone.
  ::testing::AssertionResult ToTheEnd(const std::function<bool(const Mine&)>& before = nullptr);

  // Stops taking turns for this game (it was killed or stopped).
  void Drop(testkit::ClientProcess& game);
  const std::vector<testkit::ClientProcess*>& games() const { return games_; }
  int turns_played = 0;

 private:
  std::vector<testkit::ClientProcess*> games_;
};

// Every verified tick's checksum of the game's last run, a page at a time.
using Checksums = std::vector<std::pair<int32_t, uint64_t>>;
Checksums AllChecksums(testkit::ClientProcess& game);

// Two games' checksums agree at every tick both verified, at least `min_common` of them.
void ExpectAgreement(const Checksums& a, const Checksums& b, int min_common, const std::string& who);
// Both result screens show the same names and totals.
void ExpectSameResults(testkit::ClientProcess& a, testkit::ClientProcess& b, size_t seats);

}  // namespace online_match

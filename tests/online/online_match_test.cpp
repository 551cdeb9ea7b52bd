// Online matches played by taps, every game in its own process on a real quintra-server:
// two or four players meeting at random (two then find the match in their records), the lost ones of four taken over, and a friend
// invited into a room of four whose empty seats the computer takes.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <sstream>

#include "tests/online/online_match_rig.h"

namespace {

using namespace online_match;

// The card of a fresh installation: 15 rows to write.
constexpr int kRows = 15;

// The game's own seat from its "seats" lines ("2 me Name"); 0 when it has none.
int OwnSeat(testkit::ClientProcess& game) {
  std::istringstream lines(game.Value("seats").value_or(""));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    int seat = 0;
    std::string who;
    if (words >> seat >> who && who == "me") return seat;
  }
  return 0;
}

// The "seats" lines as another player's game shows them.
std::string SeenFromOutside(std::string seats) {
  for (size_t at = seats.find(" me "); at != std::string::npos; at = seats.find(" me ")) seats.replace(at, 4, " person ");
  return seats;
}

void BackToTheMainMenu(testkit::ClientProcess& game) {
  ASSERT_TRUE(game.WaitTap("ButtonMainMenu", kStep));
  ASSERT_TRUE(game.Wait("ButtonOnline", kStep));
}

::testing::AssertionResult OpenFromTheHub(testkit::ClientProcess& game, const std::string& button) {
  TRY(game.WaitTap("ButtonMenu Profil", kStep));
  TRY(game.Wait("ButtonFriends", kStep));
  return game.WaitTap(button, kStep);
}

// The records the game-over popup wrote: the winner's history shows the won match, and
// the other's week leaderboard the winner's point (nobody's after a tie).
::testing::AssertionResult TheRecordsShowTheWin(testkit::ClientProcess& a, testkit::ClientProcess& b,
                                                const std::string& top, bool won) {
  testkit::ClientProcess* winner = a.Value("displayName") == top ? &a : b.Value("displayName") == top ? &b : nullptr;
  if (!winner) return ::testing::AssertionFailure() << "no game is " << top;
  testkit::ClientProcess& other = winner == &a ? b : a;
  TRY(OpenFromTheHub(*winner, "ButtonMatches"));
  // The history's rows keep the seats' order too; the star marks the winner's.
  TRY(winner->Wait("Player_Name2", kStep));
  if (winner->Shown("NoGamesPanel")) return ::testing::AssertionFailure() << "an empty history";
  const int row = winner->Text("Player_Name1") == top ? 1 : winner->Text("Player_Name2") == top ? 2 : 0;
  if (row == 0) return ::testing::AssertionFailure() << top << " is not in the history\n" << winner->LogTail();
  if (won && (!winner->Shown("Winner" + std::to_string(row)) || winner->Shown("Winner" + std::to_string(3 - row)))) {
    return ::testing::AssertionFailure() << "the star is not on row " << row << "\n" << winner->LogTail();
  }
  TRY(OpenFromTheHub(other, "ButtonHighscore"));
  if (!won) return ::testing::AssertionSuccess();
  TRY(other.WaitText("Player_Name", top, kStep));
  return other.WaitText("Player_Score", "1", kStep);
}

TEST(OnlineMatch, TwoPlayersAtRandomPlayAWholeMatchByTapsAndAgreeOnEveryTick) {
  Rig rig(2);
  ASSERT_TRUE(rig.MeetAtRandom());
  TapTurns turns({&rig[0], &rig[1]});
  ASSERT_TRUE(turns.ToTheEnd());
  EXPECT_EQ(turns.turns_played, 2 * kRows);
  ExpectAgreement(AllChecksums(rig[0]), AllChecksums(rig[1]), 600, "1");
  ExpectSameResults(rig[0], rig[1], 2);
  // The result rows keep the seats' order: the winner is the row with more points.
  const auto points = [&](const char* row) { return std::stoi(rig[0].Text(row).value_or("0")); };
  const bool won = points("PlayerPoints1") != points("PlayerPoints2");
  const std::string top = rig[0].Text(points("PlayerPoints1") >= points("PlayerPoints2") ? "PlayerName1" : "PlayerName2")
                              .value_or("");
  for (size_t i = 0; i < rig.size(); ++i) BackToTheMainMenu(rig[i]);
  ASSERT_TRUE(TheRecordsShowTheWin(rig[0], rig[1], top, won));
}

// Four meet at random and play by taps. In the last round the master is killed in its own
// turn after its roll, and the next player is stopped in his: the others show that each
// left, the computer finishes both turns, the stopped game shows the lost connection when
// it runs again, and the two left play to the end agreeing on every tick.
TEST(OnlineMatch, FourPlayersAtRandomByTapsAndTheLostOnesAreTakenOver) {
  Rig rig(4);
  ASSERT_TRUE(rig.MeetAtRandom());
  std::vector<testkit::ClientProcess*> by_seat(5, nullptr);
  for (size_t i = 0; i < rig.size(); ++i) {
    int seat = 0;
    ASSERT_TRUE(Until(kStep, [&] { return (seat = OwnSeat(rig[i])) > 0; }, "the seat of player " + std::to_string(i)));
    ASSERT_EQ(by_seat.at(static_cast<size_t>(seat)), nullptr) << "seat " << seat;
    by_seat[static_cast<size_t>(seat)] = &rig[i];
  }
  testkit::ClientProcess& master = *by_seat[1];
  testkit::ClientProcess& stopped = *by_seat[2];
  const std::string master_name = master.Value("displayName").value_or("?");
  const std::string stopped_name = stopped.Value("displayName").value_or("?");
  TapTurns turns({by_seat[1], by_seat[2], by_seat[3], by_seat[4]});
  Checksums master_sums;
  bool killed = false, taken_over = false;

  // Every game still playing shows that the player left.
  const auto shows_left = [&](const std::string& name) {
    for (testkit::ClientProcess* game : turns.games()) {
      EXPECT_TRUE(game->WaitText("ToastText", English("ALERT_PLAYER_LEFT_ROOM", name), kStep)) << name;
    }
  };
  const bool last_round_reached = turns.ToTheEnd([&](const TapTurns::Mine& mine) {
    if (turns.turns_played < 4 * (kRows - 1)) return true;
    if (!killed && mine.game == &master) {
      EXPECT_TRUE(TapTurns::Roll(master, 1));
      master_sums = AllChecksums(master);
      master.Signal(SIGKILL);
      turns.Drop(master);
      killed = true;
      shows_left(master_name);
      return false;
    }
    if (killed && !taken_over && mine.game == &stopped) {
      stopped.Signal(SIGSTOP);
      turns.Drop(stopped);
      // Past the silence bound its seat is the computer's on every game left.
      EXPECT_TRUE(Until(
          kStep,
          [&] { return turns.games().front()->Value("seats").value_or("").find("2 computer") != std::string::npos; },
          "the take-over of seat 2"));
      shows_left(stopped_name);
      taken_over = true;
      stopped.Signal(SIGCONT);
      EXPECT_TRUE(stopped.WaitText("AlertText", English("End_Connection_Lost"), kStep)) << stopped.LogTail();
      return false;
    }
    return true;
  });
  ASSERT_TRUE(last_round_reached);
  EXPECT_TRUE(killed);
  EXPECT_TRUE(taken_over);
  EXPECT_EQ(turns.turns_played, 4 * kRows - 2);

  testkit::ClientProcess& third = *by_seat[3];
  testkit::ClientProcess& fourth = *by_seat[4];
  const Checksums third_sums = AllChecksums(third);
  ExpectAgreement(third_sums, AllChecksums(fourth), 600, "4");
  ExpectAgreement(third_sums, master_sums, 600, "1");
  ExpectAgreement(third_sums, AllChecksums(stopped), 600, "2");
  ExpectSameResults(third, fourth, 4);
  for (testkit::ClientProcess* game : {&third, &fourth}) BackToTheMainMenu(*game);
}

// The host adds a friend, opens a room of four, invites him from the friends screen over
// the lobby; the friend's OK brings him in; the host's Start fills the two empty seats with
// computers after the search window, named alike on both games.
TEST(OnlineMatch, AnInvitedFriendAndTwoComputerSeatsFillARoomOfFour) {
  Rig rig(2);
  testkit::ClientProcess& host = rig[0];
  testkit::ClientProcess& guest = rig[1];
  ASSERT_TRUE(Rig::LoggedIn(host));
  ASSERT_TRUE(Rig::LoggedIn(guest));
  const std::string host_name = host.Value("displayName").value_or("?");
  const std::string guest_name = guest.Value("displayName").value_or("?");

  ASSERT_TRUE(host.WaitTap("ButtonMenu Profil", kStep));
  ASSERT_TRUE(host.WaitTap("ButtonFriends", kStep));
  ASSERT_TRUE(host.WaitTap("TabSearch", kStep));
  ASSERT_TRUE(host.TypeOver("SearchField", guest_name));
  ASSERT_TRUE(host.WaitTap("ButtonFindUser", kStep));
  ASSERT_TRUE(host.WaitText("AlertText", English("Friends_FriendAdded", guest_name), kStep));
  ASSERT_TRUE(host.WaitTap("ButtonOK", kStep));
  ASSERT_TRUE(host.WaitTap("ButtonMenu Back", kStep));
  ASSERT_TRUE(host.Wait("ButtonFriends", kStep));  // the hub
  ASSERT_TRUE(host.WaitTap("ButtonMenu Back", kStep));

  ASSERT_TRUE(Rig::InTheLobby(host));
  ASSERT_TRUE(host.WaitTap("Toggle4Players", kStep));
  ASSERT_TRUE(host.WaitTap("Invite1", kStep));
  ASSERT_TRUE(host.WaitText("FriendsList/Content/FriendRow/Player_Name", guest_name, kStep));
  ASSERT_TRUE(host.WaitTap("FriendsList/Content/FriendRow/Button", kStep));
  ASSERT_TRUE(host.WaitText("AlertText", English("Friends_InviteSent"), kStep));
  ASSERT_TRUE(host.WaitTap("ButtonOK", kStep));
  ASSERT_TRUE(host.WaitTap("ButtonMenu Back", kStep));  // the friends screen closes over the lobby

  ASSERT_TRUE(guest.WaitText("AlertText", English("PUSH_MESSAGE") + ": " + host_name, kStep));
  ASSERT_TRUE(guest.WaitTap("ButtonOK", kStep));
  ASSERT_TRUE(host.WaitText("PlayerName1", guest_name, kStep));
  ASSERT_TRUE(guest.WaitText("ButtonStartAbbruchText", English("Matchmaking_Cancel"), kStep));

  ASSERT_TRUE(host.WaitTap("ButtonStartAbbruch", kStep));
  const auto started = Clock::now();
  ASSERT_TRUE(host.Wait("Screen", kStep));
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - started).count(), 10.0);
  ASSERT_TRUE(guest.Wait("Screen", kStep));

  // Both games name the same four seats: the two people, then two computers.
  std::string seats;
  ASSERT_TRUE(Until(
      kStep,
      [&] {
        seats = SeenFromOutside(host.Value("seats").value_or(""));
        const bool named = !seats.empty() && seats.back() != ' ' && seats.find(" \n") == std::string::npos;
        return named && std::count(seats.begin(), seats.end(), '\n') == 3 &&
               seats == SeenFromOutside(guest.Value("seats").value_or(""));
      },
      "the same seats on both games"));
  std::istringstream lines(seats);
  std::vector<std::pair<std::string, std::string>> seen;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string seat, who, name;
    words >> seat >> who;
    std::getline(words >> std::ws, name);
    seen.emplace_back(who, name);
  }
  ASSERT_EQ(seen.size(), 4u) << seats;
  EXPECT_EQ(seen[0], std::make_pair(std::string("person"), host_name)) << seats;
  EXPECT_EQ(seen[1], std::make_pair(std::string("person"), guest_name)) << seats;
  for (size_t seat : {2u, 3u}) {
    EXPECT_EQ(seen[seat].first, "computer") << seats;
    EXPECT_FALSE(seen[seat].second.empty()) << seats;
  }
  EXPECT_NE(seen[2].second, seen[3].second) << seats;

  // The people take their turns by taps; then the third seat's turn is the computer's on both.
  TapTurns turns({&host, &guest});
  for (int turn = 0; turn < 2; ++turn) {
    std::optional<TapTurns::Mine> mine;
    ASSERT_TRUE(turns.Next(mine));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->turn.seat, turn + 1);
    ASSERT_TRUE(TapTurns::Play(*mine));
  }
  for (testkit::ClientProcess* game : {&host, &guest}) {
    EXPECT_TRUE(Until(
        kStep,
        [&] {
          const auto turn = game->CurrentTurn();
          return turn && turn->seat == 3 && turn->who == "computer";
        },
        "the third seat's computer turn"));
  }
}

}  // namespace

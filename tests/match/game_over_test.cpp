/*
 * Drives a match to its end in two ways, by timeout and by the last commit, and then checks that
 * it stays frozen. Each test first asserts the state the match ended in, then hands the rig to
 * ExpectNothingMoves, which keeps sending input and looks at the events and the turn afterwards.
 */
#include <gtest/gtest.h>

#include "tests/match/match_rig.h"

namespace match_test {
namespace {

using Sim::TurnStatus;
using Sim::TurnType;

// Once the match is decided the simulation takes no command and starts no turn, though
// it keeps stepping until the view shuts it down.
void ExpectNothingMoves(MatchRig& rig) {
  const size_t events = rig.Events().size();
  // A copy, because Turn() refers into the verified frame, which the steps below advance.
  const Sim::TurnData turn = rig.Turn();
  for (int i = 0; i < 200; ++i) {
    // A roll, a commit and a report go out before every tick, so each kind of input is tried
    // whatever the turn is waiting for.
    rig.SendFreshRoll(0);
    rig.SendCommit(0, Sim::CategoryType::Chance, 0);
    rig.Report(0);
    rig.Step();
  }
  for (size_t i = events; i < rig.Events().size(); ++i) {
    const int32_t id = rig.Events()[i].Id();
    // A countdown left running may still be reset; nothing else happens.
    EXPECT_TRUE(id != Sim::EventPlayCommandReceived::ID && id != Sim::EventCommitCommandReceived::ID &&
                id != Sim::EventOnPlayerWorkingDone::ID && id != Sim::EventTurnActivated::ID &&
                id != Sim::EventTurnTypeChanged::ID)
        << "event " << id << " at tick " << rig.Events()[i].tick;
  }
  EXPECT_EQ(rig.Turn().Type, turn.Type);
  EXPECT_EQ(rig.Turn().RollCount, turn.RollCount);
  EXPECT_EQ(rig.Turn().Player, turn.Player);
}

TEST(GameOver, AfterATimeoutTheStillActivePlayTurnTakesNoCommands) {
  MatchSpec spec = Solo({SeatKind::Human, SeatKind::Human});
  spec.online = true;
  MatchRig rig(spec);
  ASSERT_TRUE(rig.StartPlay());
  ASSERT_TRUE(rig.StepUntil([&] { return static_cast<bool>(rig.G().GameOver); }, 5000));
  ASSERT_EQ(rig.G().EndReason, Sim::EndReason::Timeout);
  // The turn still looks open for moves, so only the end of the match can be what makes the
  // simulation refuse them.
  ASSERT_EQ(rig.Turn().Type, TurnType::Play);
  ASSERT_EQ(rig.Turn().Status, TurnStatus::Active);
  ExpectNothingMoves(rig);
  // Checked after the extra 200 ticks: the timeout ended the turn once and nothing ended it again.
  EXPECT_EQ(rig.EventsOf<Sim::EventTurnEnded>().size(), 1u);
}

TEST(GameOver, AfterTheLastCommitTheCountdownExpiresWithoutANewTurn) {
  MatchSpec spec = Solo();
  MatchRig rig(spec);
  ASSERT_TRUE(rig.StartPlay());
  // Created after StartPlay, which has already sent the player block and the set-up report by
  // hand.
  Sim::Headless::ScriptedPhone phone(rig.GetRunner(), spec.options, 5);
  for (int i = 0; i < 100000 && !rig.G().GameOver; ++i) {
    rig.Step();
    phone.Poll();
  }
  ASSERT_TRUE(rig.G().GameOver);
  EXPECT_EQ(rig.G().EndReason, Sim::EndReason::Normal);
  EXPECT_TRUE(rig.EventsOf<Sim::EventTurnEnded>().back().second.GameOver);
  // Here the match ends between turns, so a new play turn would show up as a turn-type change in
  // the check below.
  EXPECT_EQ(rig.Turn().Type, TurnType::Countdown);
  EXPECT_EQ(rig.ActorOf(0).EndState, Sim::EndState::Win);
  ExpectNothingMoves(rig);
}

}  // namespace
}  // namespace match_test

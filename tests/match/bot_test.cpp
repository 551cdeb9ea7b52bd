/*
 * Pins down when a computer seat acts and what it sends, by stepping a MatchRig and comparing the
 * ticks of its roll and commit events. Most cases run PlayFirstTurn up to the first commit, read
 * the moves back through MoveTicks and predict the gaps with TicksOf. Others enter a turn halfway
 * through ContinuedBotTurn, or let TakeOver play a whole match in which a human's player leaves.
 * Gaps are compared exactly, so a driver that acts one tick earlier or later fails here.
 */
#include <gtest/gtest.h>

#include "tests/match/match_rig.h"

namespace match_test {
namespace {

using Sim::TurnStatus;
using Sim::TurnType;

// The raw fixed-point amount a wait loses per tick. TicksOf adds one to the quotient because a
// wait of exactly zero is not yet below zero: 21845 / 1092 gives 20 with 5 left over, so the
// driver acts on tick 21.
constexpr int64_t kTick = 1092;

// Steps until the first computer turn has written its row; the phone plays the humans.
bool PlayFirstTurn(MatchRig& rig, Sim::Headless::ScriptedPhone* phone = nullptr) {
  // Sends nothing when every seat is a computer. StepUntil tests its condition before each step,
  // so the phone is polled between ticks and its commands are queued before the next one.
  rig.SendHumanBlocks();
  return rig.StepUntil([&] {
    if (phone) phone->Poll();
    return !rig.EventsOf<Sim::EventCommitCommandReceived>().empty();
  });
}

// The ticks a think time lasts: the driver acts once it has run below zero.
int32_t TicksOf(core::FP wait) { return static_cast<int32_t>(wait.Raw() / kTick) + 1; }

// Does not look at the player, so the result reads as one seat's moves only while no other seat
// has rolled or committed.
std::vector<int32_t> MoveTicks(const MatchRig& rig) {
  std::vector<int32_t> ticks;
  for (const TickEvent& e : rig.Events()) {
    if (e.Id() == Sim::EventPlayCommandReceived::ID || e.Id() == Sim::EventCommitCommandReceived::ID) ticks.push_back(e.tick);
  }
  return ticks;
}

TEST(Bot, LocallyItRollsAtOnceThenThinksAThirdOfASecondAfterEachPresentedRoll) {
  MatchRig rig(Solo({SeatKind::Bot}));
  ASSERT_TRUE(PlayFirstTurn(rig));
  // The second turn-type change is taken as the start of the bot's turn. Its first roll follows
  // one tick later without thinking; two more rolls and the commit come 21 ticks apart, which
  // gives 1, 22, 43 and 64.
  const int32_t activated = rig.EventsOf<Sim::EventTurnTypeChanged>()[1].first;
  EXPECT_EQ(TicksOf(core::FP::FromRaw(21845)), 21);
  EXPECT_EQ(MoveTicks(rig), (std::vector<int32_t>{activated + 1, activated + 22, activated + 43, activated + 64}));
}

TEST(Bot, ItsThinkTimeStartsOnlyWhenEveryViewHasShownTheRoll) {
  MatchSpec spec = Solo({SeatKind::Bot, SeatKind::Human});
  MatchRig rig(spec);
  Sim::Headless::ScriptedPhone phone(rig.GetRunner(), spec.options, 1, /*presentTicks=*/40);
  ASSERT_TRUE(PlayFirstTurn(rig, &phone));
  const auto moves = MoveTicks(rig);
  // Three rolls and the commit. The human has not moved yet, because PlayFirstTurn stops at the
  // first commit.
  ASSERT_EQ(moves.size(), 4u);
  for (size_t i = 1; i < moves.size(); ++i) {
    // The all-done of the roll before, then 21 ticks of thinking.
    int32_t allDone = 0;
    // Keeps the last all-done strictly between the two moves. If there was none, allDone stays 0
    // and the next check fails. With a roll at tick 100, the all-done must come after 140; at 142
    // it would put the next move at 163.
    for (const auto& [tick, e] : rig.EventsOf<Sim::EventOnWorkingDone>()) {
      if (tick > moves[i - 1] && tick < moves[i]) allDone = tick;
    }
    EXPECT_GT(allDone, moves[i - 1] + 40);
    EXPECT_EQ(moves[i], allDone + 21);
  }
}

TEST(Bot, OnlineItThinksOneSecondAfterTheFirstRollAndLongerTheMoreDiceItRolled) {
  MatchSpec spec = Solo({SeatKind::Bot, SeatKind::Bot});
  spec.online = true;
  MatchRig rig(spec);
  std::vector<core::FP> waits;
  std::vector<int32_t> drawn;
  size_t rolls = 0;
  ASSERT_TRUE(rig.StepUntil([&] {
    const auto seen = rig.EventsOf<Sim::EventPlayCommandReceived>();
    // The condition runs after every tick, so a grown count means the newest roll was taken in the
    // tick just verified. BotWait is therefore read before any of it has been used up.
    if (seen.size() > rolls) {
      rolls = seen.size();
      const Sim::Actor& bot = *rig.F().Get<Sim::Actor>(rig.Turn().Entity);
      waits.push_back(bot.BotWait);
      drawn.push_back(rig.Turn().Roll.GetRolledDiceCount(5));
    }
    return !rig.EventsOf<Sim::EventCommitCommandReceived>().empty();
  }));
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(waits[0], core::FP::One());
  for (size_t i = 1; i < waits.size(); ++i) {
    // Half a second for each die drawn, on top of one or two seconds. Three dice give 1.5, so the
    // wait is 2.5 or 3.5 seconds, which the last lines turn into 151 and 211 ticks.
    const core::FP perDice = core::FP::FromRatio(drawn[i], 2);
    EXPECT_TRUE(waits[i] == core::FP::FromInt(1) + perDice || waits[i] == core::FP::FromInt(2) + perDice)
        << waits[i].ToString() << " after drawing " << drawn[i];
  }
  const auto moves = MoveTicks(rig);
  // A wait sampled at roll i - 1 decides the gap up to move i; the third one ends in the commit.
  for (size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(moves[i] - moves[i - 1], TicksOf(waits[i - 1]));
  EXPECT_EQ(TicksOf(core::FP::FromInt(1)), 61);
  EXPECT_EQ(TicksOf(core::FP::FromRatio(5, 2)), 151);
  EXPECT_EQ(TicksOf(core::FP::FromRatio(7, 2)), 211);
}

TEST(Bot, TheDiceItKeepsAreNegativeInTheFrameThatShowsItsNextRoll) {
  MatchRig rig(Solo({SeatKind::Bot}));
  std::array<int32_t, 6> before{};
  size_t rolls = 0;
  ASSERT_TRUE(rig.StepUntil([&] {
    const auto seen = rig.EventsOf<Sim::EventPlayCommandReceived>();
    if (seen.size() > rolls) {
      rolls = seen.size();
      const auto& sent = seen.back().second.Data.dice;
      const auto& now = rig.Turn().Roll.dice;
      for (int32_t i = 0; i < 5; ++i) {
        // A negative entry in the command keeps that die, any other entry draws it. Nothing can be
        // kept on the first roll, so there every die must come out positive.
        if (rolls == 1 || sent[i] >= 0) {
          EXPECT_GT(now[static_cast<size_t>(i)], 0);
        } else {
          EXPECT_EQ(now[static_cast<size_t>(i)], sent[i]);
          // The kept value must also match what the die showed before. Face is applied because
          // that die may already have been negative from an earlier keep: a shown 4 stays -4 from
          // then on.
          EXPECT_EQ(-now[static_cast<size_t>(i)], Sim::Roll::Face(before[static_cast<size_t>(i)]));
        }
      }
      // Updated only after the comparison, so the next roll is checked against the dice the bot
      // chose from.
      before = now;
    }
    return rolls == 3;
  }));
}

// A continued game hands the computer a turn with the given roll count and dice.
MatchRig ContinuedBotTurn(int32_t rollCount, std::array<int32_t, 6> dice) {
  // MatchRig can be neither copied nor moved, since its event subscriptions hold its address. The
  // return has to build the object in place, so do not put it in a named local first.
  return MatchRig(Solo({SeatKind::Bot}), [=](Sim::RuntimeConfig& c) {
    c.ContinueGame = true;
    c.CurrentRoll = rollCount;
    c.Dice = dice;
  });
}

TEST(Bot, KeepingEveryDieStillRollsNothingIsDrawnAndThenItWrites) {
  MatchRig rig = ContinuedBotTurn(2, {5, 5, 5, 5, 5, 1});
  ASSERT_TRUE(PlayFirstTurn(rig));
  const auto rolls = rig.EventsOf<Sim::EventPlayCommandReceived>();
  // Two rolls are already spent, so exactly one is left. The bot sends it with all five dice kept
  // instead of committing early, and the usual 21 ticks of thinking still follow.
  ASSERT_EQ(rolls.size(), 1u);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(rolls[0].second.Data.dice[i], -5);
  EXPECT_EQ(rig.Turn().Roll.GetRolledDiceCount(5), 0);
  const auto commit = rig.EventsOf<Sim::EventCommitCommandReceived>()[0];
  EXPECT_EQ(commit.second.Data.category, static_cast<int32_t>(Sim::CategoryType::Quintra));
  EXPECT_EQ(commit.second.Data.points, 75);
  EXPECT_EQ(commit.first - rolls[0].first, 21);
}

TEST(Bot, ARollCountOfThreeOrMoreMeansWriteARowNeverRollAgain) {
  // 3 is the limit itself; 4 and 7 lie beyond it and show that the bot does not test for equality
  // alone.
  for (int32_t rollCount : {3, 4, 7}) {
    MatchRig rig = ContinuedBotTurn(rollCount, {2, 3, 4, 5, 6, 1});
    ASSERT_TRUE(PlayFirstTurn(rig)) << rollCount;
    EXPECT_TRUE(rig.EventsOf<Sim::EventPlayCommandReceived>().empty()) << rollCount;
    const auto commit = rig.EventsOf<Sim::EventCommitCommandReceived>()[0];
    EXPECT_EQ(commit.second.Data.category, static_cast<int32_t>(Sim::CategoryType::Large_Street)) << rollCount;
    EXPECT_EQ(commit.second.Data.points, 40);
  }
}

// Humans on one phone; the player of slot 0 leaves once its turn has the given rolls.
struct TakeOver {
  // The constructor plays the match to its end, or gives up after 200000 ticks. The phone is
  // created from the rig's runner, so rig must stay declared before it to be built first and
  // destroyed last.
  explicit TakeOver(int32_t rollsBeforeLeaving) : rig(Solo({SeatKind::Human, SeatKind::Human})) {
    phone.emplace(rig.GetRunner(), Sim::RuleOptions{}, 9);
    rig.SendHumanBlocks();
    for (int i = 0; i < 200000 && !rig.G().GameOver; ++i) {
      rig.Step();
      const Sim::TurnData& t = rig.Turn();
      // The test on leftAt makes the player leave only once, although later turns of slot 0 can
      // match the rest of the condition.
      if (leftAt < 0 && t.Type == TurnType::Play && t.Player.Slot() == 0 && t.Status == TurnStatus::Active &&
          t.RollCount == rollsBeforeLeaving) {
        leftAt = rig.Tick();
        // The absence starts with the tick after the one just verified.
        rig.GetRunner().SetPlayerAbsent(0, leftAt + 1);
      }
      phone->Poll();
    }
  }
  MatchRig rig;
  std::optional<Sim::Headless::ScriptedPhone> phone;
  int32_t leftAt = -1;
};

TEST(Bot, ASeatTakenOverMidTurnFinishesThatTurnAndNeverPlaysAgain) {
  for (int32_t rolls : {1, 3}) {
    TakeOver t(rolls);
    ASSERT_TRUE(t.rig.G().GameOver) << rolls;
    // The left seat's moves after its player left: the rolls still due, then its row.
    std::vector<std::pair<int32_t, int32_t>> moves;  // tick, event id
    for (const TickEvent& e : t.rig.Events()) {
      const auto* roll = std::get_if<Sim::EventPlayCommandReceived>(&e.event);
      const auto* commit = std::get_if<Sim::EventCommitCommandReceived>(&e.event);
      const lockstep::PlayerRef player = roll ? roll->Player : (commit ? commit->Player : lockstep::PlayerRef{});
      if (e.tick > t.leftAt && player.Slot() == 0) moves.emplace_back(e.tick, e.Id());
    }
    // Counted over the rest of the match, so a move in any later turn would fail too. Leaving
    // after one roll gives two rolls and a commit, 3 moves; leaving after three gives the commit
    // alone.
    ASSERT_EQ(moves.size(), static_cast<size_t>(3 - rolls + 1)) << rolls;
    for (size_t i = 0; i + 1 < moves.size(); ++i) EXPECT_EQ(moves[i].second, Sim::EventPlayCommandReceived::ID);
    EXPECT_EQ(moves.back().second, Sim::EventCommitCommandReceived::ID);
    // The take-over happens in the tick after the player left; the computer moves in the next.
    EXPECT_EQ(moves.front().first, t.leftAt + 2) << rolls;
    EXPECT_TRUE(t.rig.ActorOf(0).Offline);
    EXPECT_EQ(t.rig.ActorOf(0).EndState, Sim::EndState::Lost);
    EXPECT_EQ(t.rig.ActorOf(1).EndState, Sim::EndState::Win);
  }
}

}  // namespace
}  // namespace match_test

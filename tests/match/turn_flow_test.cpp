/*
 * Drives matches tick by tick and pins the turn cycle: countdown, play turn, roll or commit, the
 * wait for the views, then the next turn. A human's move sets seats Working, and the turn goes on
 * one tick after the last of them has reported or left. Events are compared as lists of short
 * strings, so a wrong order or an extra event fails as well. The tests of who plays next use no
 * rig: they build a frame by hand and ask TurnSystem::HasNextTurn.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim/systems/turn_system.h"
#include "tests/match/match_rig.h"

namespace match_test {
namespace {

using Sim::TurnStatus;
using Sim::TurnType;

// An event as id plus what tells it apart in a sequence.
std::string Describe(const TickEvent& e) {
  // Most of the expected strings are a bare event id. Changes add the old and new value: "2:1>2"
  // is a status going from Active to Rolling, "1:1>0" a type going from Countdown to Play.
  return std::visit(
      [](const auto& ev) -> std::string {
        using E = std::decay_t<decltype(ev)>;
        std::string s = std::to_string(E::ID);
        if constexpr (std::is_same_v<E, Sim::EventTurnStatusChanged>) {
          s += ":" + std::to_string(static_cast<int>(ev.PreviousStatus)) + ">" +
               std::to_string(static_cast<int>(ev.Turn.Status));
        }
        if constexpr (std::is_same_v<E, Sim::EventTurnTypeChanged>) {
          s += ":" + std::to_string(static_cast<int>(ev.PreviousType)) + ">" + std::to_string(static_cast<int>(ev.Turn.Type));
        }
        return s;
      },
      e.event);
}

std::vector<std::string> Sequence(const std::vector<TickEvent>& events) {
  std::vector<std::string> out;
  for (const TickEvent& e : events) out.push_back(Describe(e));
  return out;
}

// Read as 16.16 fixed point, 1092 is slightly less than a sixtieth of a second. After 120 ticks
// the sum is 131040, still short of the 131072 that make two seconds, so the delay passes on step
// 121 and not on step 120.
TEST(TurnFlow, SetupCompletesOnStep121WithA1092RawTick) {
  MatchRig rig(Solo({SeatKind::Human, SeatKind::Bot}));
  ASSERT_TRUE(rig.Started());
  EXPECT_EQ(rig.F().DeltaTime().Raw(), 1092);
  rig.SendHumanBlocks();
  rig.Step(120);
  EXPECT_FALSE(rig.G().FilledRoom);
  EXPECT_EQ(rig.SeatCount(), 1);
  rig.Step();
  EXPECT_TRUE(rig.G().FilledRoom);
  EXPECT_EQ(rig.SeatCount(), 2);
  const auto setups = rig.EventsOf<Sim::EventSetupComplete>();
  ASSERT_EQ(setups.size(), 1u);
  EXPECT_EQ(setups[0].first, 121);
}

TEST(TurnFlow, StartOpensACountdownThatOnlyCountsOnceTheRoomIsFilled) {
  MatchRig rig(Solo());
  EXPECT_EQ(Sequence(rig.EventsIn(0, 0)), (std::vector<std::string>{"1:0>1", "2:0>1", "5", "4"}));
  rig.SendHumanBlocks();
  // The room is filled on step 121, so after 120 steps the countdown is open but has counted
  // nothing.
  rig.Step(120);
  EXPECT_EQ(rig.Turn().Type, TurnType::Countdown);
  EXPECT_EQ(rig.Turn().Ticks, 0);
  // The first countdown expires whether or not the views have reported their set-up.
  rig.Step(30);
  EXPECT_EQ(rig.Turn().Type, TurnType::Play);
  EXPECT_FALSE(rig.G().SetupComplete);
}

// The events one human's roll and commit produce, tick by tick.
TEST(TurnFlow, ExactEventOrderOfOneHumanRollAndCommit) {
  MatchRig rig(Solo());
  ASSERT_TRUE(rig.StartPlay());
  // StartPlay stops on the tick that opened the play turn, so this tick still holds the change
  // from Countdown to Play.
  const int32_t activated = rig.Tick();
  EXPECT_EQ(Sequence(rig.EventsIn(activated, activated)), (std::vector<std::string>{"1:1>0", "4"}));

  rig.SendFreshRoll(0);
  rig.Step();
  const int32_t rolled = rig.Tick();
  // The roll's event, then the seat's and the turn's change to Rolling.
  EXPECT_EQ(Sequence(rig.EventsIn(rolled, rolled)), (std::vector<std::string>{"7", "2:1>2", "2:1>2"}));
  const auto statusChanges = rig.EventsOf<Sim::EventTurnStatusChanged>();
  // The two status events read alike in the list above; this looks at the earlier one, the change
  // of the seat's own record.
  EXPECT_EQ(statusChanges[statusChanges.size() - 2].second.Turn.Entity, rig.SeatOfActor(0));
  EXPECT_EQ(rig.Turn().RollCount, 1);
  EXPECT_TRUE(rig.ActorOf(0).Working);

  rig.Step(5);  // the view presents; the turn waits
  EXPECT_EQ(rig.Turn().Status, TurnStatus::Rolling);
  // A report is taken on one tick and the all-done follows on the next, which is why the two steps
  // are checked separately.
  rig.Report(0);
  rig.Step();
  EXPECT_EQ(Sequence(rig.EventsIn(rig.Tick(), rig.Tick())), (std::vector<std::string>{"14"}));
  rig.Step();
  // All done: the seat's record, then the current turn, back to Active.
  EXPECT_EQ(Sequence(rig.EventsIn(rig.Tick(), rig.Tick())),
            (std::vector<std::string>{"13", "2:2>1", "5", "2:2>1", "5"}));

  rig.SendCommit(0, Sim::CategoryType::Chance, rig.PointsFor(Sim::CategoryType::Chance));
  rig.Step();
  EXPECT_EQ(Sequence(rig.EventsIn(rig.Tick(), rig.Tick())), (std::vector<std::string>{"8", "2:1>3", "2:1>3"}));
  rig.Report(0);
  rig.Step();
  EXPECT_EQ(Sequence(rig.EventsIn(rig.Tick(), rig.Tick())), (std::vector<std::string>{"14"}));
  rig.Step();
  // All done, the turn's reset to a countdown, and the end of the turn.
  EXPECT_EQ(Sequence(rig.EventsIn(rig.Tick(), rig.Tick())),
            (std::vector<std::string>{"13", "1:0>1", "2:3>1", "5", "4", "3"}));
  // The event carries the turn as it was when it ended, so its type is still Play although the
  // current turn has already been reset to a countdown.
  const auto ended = rig.EventsOf<Sim::EventTurnEnded>().back().second;
  EXPECT_FALSE(ended.GameOver);
  EXPECT_EQ(ended.Reason, Sim::TurnEndReason::Resolved);
  EXPECT_EQ(ended.Turn.Type, TurnType::Play);
  const Sim::TurnData& record = rig.F().Get<Sim::RollFields>(rig.SeatOfActor(0))->Turn;
  EXPECT_EQ(record.Number, 1);
  EXPECT_EQ(record.Status, TurnStatus::Inactive);
}

TEST(TurnFlow, KeptDiceStayAndTheOthersAreDrawnInDieOrder) {
  MatchRig rig(Solo());
  ASSERT_TRUE(rig.StartPlay());
  rig.SendFreshRoll(0);
  rig.Step();
  rig.Report(0);
  rig.Step(2);
  ASSERT_EQ(rig.Turn().Status, TurnStatus::Active);
  const auto before = rig.Turn().Roll.dice;
  // A copy of the generator from just before the roll. Drawing from the copy foretells the
  // simulation's faces as long as the roll is the next thing to draw and takes nothing extra.
  core::Random expected = rig.F().Random();
  // Keep dice 0 and 2 with the faces they show; 0 and 6 ask for draws alike.
  rig.SendRoll(0, Sim::DiceList{-before[0], 2, -before[2], 0, 6});
  rig.Step();
  const auto after = rig.Turn().Roll.dice;
  // A kept die stays negative in the turn's dice: the sign is part of the state, not only of the
  // command.
  EXPECT_EQ(after[0], -before[0]);
  EXPECT_EQ(after[2], -before[2]);
  // The order of these three checks matters, as each takes the next draw: dice 1, 3 and 4 get the
  // first, second and third. A draw spent on a kept die would shift all that follow.
  EXPECT_EQ(after[1], expected.Next(1, 7));
  EXPECT_EQ(after[3], expected.Next(1, 7));
  EXPECT_EQ(after[4], expected.Next(1, 7));
  EXPECT_EQ(after[5], before[5]);  // the sixth die of a five-dice match is left alone
  EXPECT_EQ(rig.Turn().RollCount, 2);
}

TEST(TurnFlow, OnlyTheCurrentSlotMovesButAnySeatsViewReports) {
  MatchRig rig(Solo({SeatKind::Human, SeatKind::Human}));
  ASSERT_TRUE(rig.StartPlay());
  ASSERT_EQ(rig.Turn().Player.Slot(), 0);
  rig.SendFreshRoll(1);
  rig.Step();
  EXPECT_EQ(rig.Turn().RollCount, 0);
  EXPECT_TRUE(rig.EventsOf<Sim::EventPlayCommandReceived>().empty());

  rig.SendFreshRoll(0);
  rig.Step();
  // Slot 1 did not roll, but its view shows the roll too, so its seat is Working and has to report
  // as well.
  rig.Report(1);
  rig.Step();
  EXPECT_FALSE(rig.ActorOf(1).Working);
  EXPECT_EQ(rig.EventsOf<Sim::EventOnPlayerWorkingDone>().back().second.id, 1);
  // Both seats' views present the roll: the all-done waits for the second report.
  rig.Step(3);
  EXPECT_EQ(rig.Turn().Status, TurnStatus::Rolling);
  // Compared as a difference, so that all-done events from before this roll do not matter.
  const size_t allDone = rig.EventsOf<Sim::EventOnWorkingDone>().size();
  rig.Report(0);
  rig.Step(2);
  EXPECT_EQ(rig.EventsOf<Sim::EventOnWorkingDone>().size(), allDone + 1);
  EXPECT_EQ(rig.Turn().Status, TurnStatus::Active);

  // The turn is Active again at this point, so it is the slot and not the status that gets this
  // commit refused.
  rig.SendCommit(1, Sim::CategoryType::Chance, rig.PointsFor(Sim::CategoryType::Chance));
  rig.Step();
  EXPECT_TRUE(rig.EventsOf<Sim::EventCommitCommandReceived>().empty());
  EXPECT_EQ(rig.Turn().Status, TurnStatus::Active);
}

// Slot 1 says that seat 0 is done. If that were taken, the turn could go on before slot 0's own
// view had shown the roll, so Working has to stay set and no report event may appear.
TEST(TurnFlow, AReportForAnotherSlotsSeatChangesNothing) {
  MatchRig rig(Solo({SeatKind::Human, SeatKind::Human}));
  ASSERT_TRUE(rig.StartPlay());
  rig.SendFreshRoll(0);
  rig.Step();
  Sim::StatusCommand forged;
  forged.Data = Sim::StatusCommandData{rig.SeatOfActor(0), false};
  rig.Send(1, forged);
  const size_t reports = rig.EventsOf<Sim::EventOnPlayerWorkingDone>().size();
  rig.Step();
  EXPECT_TRUE(rig.ActorOf(0).Working);
  EXPECT_EQ(rig.EventsOf<Sim::EventOnPlayerWorkingDone>().size(), reports);
}

TEST(TurnFlow, AHumanWhoLeavesWhileOthersPresentNoLongerHoldsTheHandshake) {
  MatchRig rig(Solo({SeatKind::Human, SeatKind::Human}));
  ASSERT_TRUE(rig.StartPlay());
  rig.SendFreshRoll(0);
  rig.Step();
  rig.Report(0);
  // Slot 1 is absent from the next tick on and has not reported. Its seat turns into an offline
  // computer seat and is no longer waited for; otherwise the turn would stay in Rolling for good.
  rig.GetRunner().SetPlayerAbsent(1, rig.Tick() + 1);
  rig.Step();
  EXPECT_TRUE(rig.ActorOf(1).Offline);
  EXPECT_TRUE(rig.ActorOf(1).IsBot);
  ASSERT_EQ(rig.EventsOf<Sim::EventOnPlayerLeftGame>().size(), 1u);
  EXPECT_EQ(rig.EventsOf<Sim::EventOnPlayerLeftGame>()[0].second.id, 1);
  // The remaining report took effect at the end of that tick; the next one completes.
  rig.Step();
  EXPECT_EQ(rig.Turn().Status, TurnStatus::Active);
  EXPECT_EQ(rig.Turn().Player.Slot(), 0);
}

// Seats with ids 0, 1, 2 and the finished rows given.
Sim::Frame FrameWithFinished(lockstep::RunContext<Sim::Game>& context, std::array<int32_t, 3> finished) {
  context.config = Sim::Headless::BuildConfig(Solo({SeatKind::Bot, SeatKind::Bot, SeatKind::Bot}));
  Sim::Frame frame(context);
  // A reference to the frame's own rows, so the assignment and the scores set below change the
  // score card itself.
  std::vector<Sim::Category>& rows = frame.Global().ScoreCard.RowsOrAllocate(frame, 0);
  rows = context.config.categories;
  for (int32_t id = 0; id < 3; ++id) {
    const lockstep::EntityRef seat = frame.Create();
    Sim::Actor actor;
    actor.id = id;
    actor.Player = lockstep::PlayerRef::FromSlot(id);
    frame.Add(seat, actor);
    int32_t left = finished[static_cast<size_t>(id)];
    for (Sim::Category& row : rows) {
      // The count goes down only on selectable rows, because the && skips the decrement for the
      // others. With 2 finished rows asked for, the first two selectable rows get 5 points and the
      // rest stay open.
      if (!row.IsNonSelectable() && left-- > 0) row.SetScore(id, 5);
    }
  }
  return frame;
}

TEST(TurnFlow, TheSeatWithFewestFinishedRowsPlaysNextTheLowestIdOnTies) {
  struct Case {
    std::array<int32_t, 3> finished;
    int32_t next;
  };
  // With {5, 4, 4} seats 1 and 2 tie at four rows and the lower id, 1, is next. With {3, 4, 2}
  // seat 2 has the fewest and goes first despite its higher id.
  for (const Case& c : {Case{{5, 4, 4}, 1}, Case{{4, 4, 4}, 0}, Case{{3, 4, 2}, 2}}) {
    lockstep::RunContext<Sim::Game> context;
    Sim::Frame frame = FrameWithFinished(context, c.finished);
    lockstep::EntityRef next;
    ASSERT_TRUE(Sim::TurnSystem::HasNextTurn(frame, next));
    EXPECT_EQ(frame.Get<Sim::Actor>(next)->id, c.next) << c.finished[0] << c.finished[1] << c.finished[2];
  }
}

TEST(TurnFlow, OfflineSeatsAreSkippedAndAMissingIdMeansNoNextSeat) {
  lockstep::RunContext<Sim::Game> context;
  Sim::Frame frame = FrameWithFinished(context, {1, 4, 4});
  // Seat 0 has the fewest rows, one, and would be next if it were not offline. Seats 1 and 2 tie
  // at four, so the answer is 1.
  frame.ForEach<Sim::Actor>([](lockstep::EntityRef, Sim::Actor& a) { a.Offline = a.id == 0; });
  lockstep::EntityRef next;
  ASSERT_TRUE(Sim::TurnSystem::HasNextTurn(frame, next));
  EXPECT_EQ(frame.Get<Sim::Actor>(next)->id, 1);
  // Turning id 2 into 3 leaves a gap. There is then no next seat at all, although seat 1 is still
  // online with rows to play.
  frame.ForEach<Sim::Actor>([](lockstep::EntityRef, Sim::Actor& a) { a.id = a.id == 2 ? 3 : a.id; });
  EXPECT_FALSE(Sim::TurnSystem::HasNextTurn(frame, next));
}

TEST(TurnFlow, OnlineAPlayTurnTimesOutAfter3600ActiveTicksOnly) {
  MatchSpec spec = Solo({SeatKind::Human, SeatKind::Human});
  spec.online = true;
  MatchRig rig(spec);
  ASSERT_TRUE(rig.StartPlay());
  ASSERT_EQ(rig.Turn().Player.Slot(), 0);
  int32_t activeTicks = 0;
  int32_t allTicks = 0;
  const auto step = [&] {
    // The status is read before the step, since the state a tick begins with decides whether it
    // counts towards the limit.
    activeTicks += rig.Turn().Status == TurnStatus::Active ? 1 : 0;
    ++allTicks;
    rig.Step();
  };
  for (int i = 0; i < 100; ++i) step();
  rig.SendFreshRoll(0);
  step();
  rig.Report(0);
  for (int i = 0; i < 1000; ++i) step();  // the other view takes long to present
  EXPECT_EQ(rig.Turn().Status, TurnStatus::Rolling);
  rig.Report(1);
  while (!rig.G().GameOver && allTicks < 10000) step();
  ASSERT_TRUE(rig.G().GameOver);
  EXPECT_EQ(activeTicks, 3600);
  // The clock stands still while the views present. On top of the 3600 active ticks come the 1000
  // waited above and the two that the last report and the all-done take, 4602 in all.
  EXPECT_GT(allTicks, 4600);
  EXPECT_EQ(rig.Turn().Ticks, 3600);
  const auto ended = rig.EventsOf<Sim::EventTurnEnded>().back().second;
  EXPECT_TRUE(ended.GameOver);
  EXPECT_EQ(ended.EndReason, Sim::EndReason::Timeout);
  EXPECT_EQ(ended.Reason, Sim::TurnEndReason::Time);
  EXPECT_EQ(rig.ActorOf(0).EndState, Sim::EndState::Lost);
  EXPECT_EQ(rig.ActorOf(1).EndState, Sim::EndState::Win);
}

// 5000 steps go well past the online limit of 3600. Ticks staying at 0 shows that the turn is not
// counted at all, rather than having a longer limit.
TEST(TurnFlow, LocallyThePlayTurnHasNoTimer) {
  MatchRig rig(Solo());
  ASSERT_TRUE(rig.StartPlay());
  rig.Step(5000);
  EXPECT_FALSE(rig.G().GameOver);
  EXPECT_EQ(rig.Turn().Ticks, 0);
}

}  // namespace
}  // namespace match_test

/*
 * Pins the event ids, their parents and names, and what each raiser stores in the frame. The table
 * tests query FrameEvents by id, including ids outside the table. The raiser tests call the
 * functions on a fresh frame and read Events() back, relying on call order to match an event with
 * its call. The last one changes the source data after raising, to show that a stored event does
 * not follow it.
 */
#include "sim/events.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/sim/test_run.h"

namespace Sim {
namespace {

// A parent of -1 means there is none, as for 0, 6, 9 and 15. Unknown ids such as 16 get the same
// answer, so -1 does not tell a root from an id outside the table.
TEST(FrameEvents, ParentTable) {
  const struct {
    int32_t id;
    int32_t parent;
  } cases[] = {{0, -1},  {1, 0},  {2, 0},   {3, 0},         {4, 0},         {5, 0},  {6, -1},
               {7, 6},   {8, 6},  {9, -1},  {10, 9},        {11, 9},        {12, 9}, {13, 9},
               {14, 9},  {15, -1}, {16, -1}, {-1, -1},      {INT32_MIN, -1}, {INT32_MAX, -1}};
  for (const auto& c : cases) EXPECT_EQ(FrameEvents::GetParentEventID(c.id), c.parent) << "id " << c.id;
}

TEST(FrameEvents, EventTypeOfEveryIdAndNothingOutsideTheTable) {
  const std::string_view names[] = {
      "EventTurnEvent",        "EventTurnTypeChanged",       "EventTurnStatusChanged", "EventTurnEnded",
      "EventTurnTimerReset",   "EventTurnActivated",         "EventCommandEvent",      "EventPlayCommandReceived",
      "EventCommitCommandReceived", "EventEmptyEvent",       "EventSetupComplete",     "EventOnCreatePlayer",
      "EventOnPlayerLeftGame", "EventOnWorkingDone",         "EventOnPlayerWorkingDone", "EventGameplayEnded"};
  // The position in names is the id, and it is read for each id below kEventCount, so a new event
  // needs its name added at its own index.
  for (int32_t id = 0; id < FrameEvents::kEventCount; ++id) {
    const auto type = FrameEvents::GetEventType(id);
    // ASSERT and not EXPECT, because the following lines dereference the result.
    ASSERT_TRUE(type) << id;
    EXPECT_EQ(type->id, id);
    EXPECT_EQ(type->name, names[id]);
    EXPECT_EQ(type->isAbstract, id == 0 || id == 6 || id == 9) << id;
  }
  for (int32_t id : {-1, 16, 1000, INT32_MIN, INT32_MAX}) EXPECT_FALSE(FrameEvents::GetEventType(id)) << id;
}

TEST(FrameEvents, RaisersAppendEventsWithTheirIdsAndFields) {
  testing::TestRun run;
  Frame& frame = run.frame;
  TurnData turn;
  turn.Player = lockstep::PlayerRef::FromSlot(2);
  turn.Type = TurnType::Countdown;
  turn.Status = TurnStatus::Active;
  turn.Roll.dice = {1, 2, 3, 4, 5, 6};
  const lockstep::EntityRef seat{3, 1};

  // The turn already holds the new type, Countdown, so the previous one, Play, is passed
  // separately.
  FrameEvents::TurnTypeChanged(frame, turn, TurnType::Play);
  FrameEvents::TurnStatusChanged(frame, turn, TurnStatus::Inactive);
  FrameEvents::TurnEnded(frame, turn, true, EndReason::Timeout, TurnEndReason::Time);
  FrameEvents::TurnTimerReset(frame, turn);
  FrameEvents::TurnActivated(frame, turn);
  FrameEvents::PlayCommandReceived(frame, turn.Player, PlayCommandData{4, {-1, 2}});
  FrameEvents::CommitCommandReceived(frame, turn.Player, CommitCommandData{15, 0});
  FrameEvents::SetupComplete(frame);
  FrameEvents::OnCreatePlayer(frame, seat);
  FrameEvents::OnPlayerLeftGame(frame, 3);
  FrameEvents::OnWorkingDone(frame);
  FrameEvents::OnPlayerWorkingDone(frame, 1);

  const auto events = frame.Events();
  ASSERT_EQ(events.size(), 12u);
  // Ids in call order. The abstract 0, 6 and 9 are absent, and 15 is not raised here. The sixth
  // call, for example, is the play command, so events[5] has id 7.
  const int32_t ids[] = {1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14};
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(EventId(events[i]), ids[i]) << i;

  EXPECT_EQ(std::get<EventTurnTypeChanged>(events[0]).Turn, turn);
  EXPECT_EQ(std::get<EventTurnTypeChanged>(events[0]).PreviousType, TurnType::Play);
  EXPECT_EQ(std::get<EventTurnStatusChanged>(events[1]).PreviousStatus, TurnStatus::Inactive);
  const auto& ended = std::get<EventTurnEnded>(events[2]);
  EXPECT_TRUE(static_cast<bool>(ended.GameOver));
  EXPECT_EQ(ended.EndReason, EndReason::Timeout);
  EXPECT_EQ(ended.Reason, TurnEndReason::Time);
  EXPECT_EQ(std::get<EventPlayCommandReceived>(events[5]).Player, turn.Player);
  EXPECT_EQ(std::get<EventPlayCommandReceived>(events[5]).Data, (PlayCommandData{4, {-1, 2}}));
  EXPECT_EQ(std::get<EventCommitCommandReceived>(events[6]).Data, (CommitCommandData{15, 0}));
  EXPECT_EQ(std::get<EventOnCreatePlayer>(events[8]).entity, seat);
  EXPECT_EQ(std::get<EventOnPlayerLeftGame>(events[9]).id, 3);
  EXPECT_EQ(std::get<EventOnPlayerWorkingDone>(events[11]).id, 1);
}

TEST(FrameEvents, EventsKeepTheirOwnCopiesOfTheTurnAndTheDice) {
  testing::TestRun run;
  Frame& frame = run.frame;
  // A reference to the frame's live turn, so the refill below changes the very object that was
  // passed to the raiser.
  TurnData& current = frame.Global().CurrentTurn;
  current.Roll.dice = {1, 1, 1, 1, 1, 1};
  PlayCommandData carrier{3, {-5, 0, 0, 0, 0}};

  FrameEvents::TurnActivated(frame, current);
  FrameEvents::PlayCommandReceived(frame, lockstep::PlayerRef::FromSlot(0), carrier);
  // Later steps refill the turn and the driver reuses its carrier.
  current.Roll.dice = {6, 6, 6, 6, 6, 6};
  // Clearing and pushing again overwrites the first die: an event that shared this storage would
  // show -2 where -5 is expected.
  carrier.dice.clear();
  carrier.dice.push_back(-2);

  EXPECT_EQ(std::get<EventTurnActivated>(frame.Events()[0]).Turn.Roll.dice, (std::array<int32_t, 6>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(std::get<EventPlayCommandReceived>(frame.Events()[1]).Data.dice, (DiceList{-5, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace Sim

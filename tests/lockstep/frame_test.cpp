/*
 * Works on the counter game's simulation directly, with no runner, relay or clock in between. The
 * tests take an initial frame from a simulation and either edit it through its entity, component
 * and list calls or advance it with Step and a hand-built TickInput, then read the state back.
 * What a tick changes lives in the frame, so two copies can be stepped apart by one simulation.
 * The checks centre on handles that go stale, frames that copy by value, and inputs and signals
 * that reach only their targets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/lockstep/simulation.h"
#include "tests/lockstep/counter_game.h"

namespace {

using counter::Counter;
using counter::Frame;
using counter::LogEntry;
using counter::Tag;
using lockstep::EntityRef;
using lockstep::PlayerRef;
using Simulation = lockstep::Simulation<counter::Game>;

std::unique_ptr<Simulation> MakeSimulation(int32_t players = 2) {
  std::string error;
  auto simulation = Simulation::Create(counter::Settings::Encode(5, 0), nullptr, players, error);
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so compile
  // only in void functions.
  EXPECT_TRUE(simulation) << error;
  return simulation;
}

lockstep::TickInput WithPlayerData(int32_t slot, std::vector<uint8_t> bytes) {
  lockstep::TickInput input;
  // The cast would turn a negative slot into a huge index, so callers must pass a slot inside the
  // input's array.
  input.slots[static_cast<size_t>(slot)].player_data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return input;
}

lockstep::TickInput WithCommand(const Simulation& simulation, int32_t slot, const lockstep::CommandBase& command) {
  lockstep::TickInput input;
  // The command goes through the command table's encoding and back, so the frame gets a decoded
  // command and not the caller's object. Encode's result is dereferenced, so the command must be
  // one the table can encode.
  input.slots[static_cast<size_t>(slot)].command = simulation.Commands().Decode(*simulation.Commands().Encode(command));
  return input;
}

TEST(Frame, StartsAtTickZeroWithTheFixedTickLength) {
  auto simulation = MakeSimulation();
  const Frame frame = simulation->CreateInitialFrame();
  EXPECT_EQ(frame.Tick(), 0);
  EXPECT_TRUE(frame.IsVerified());
  EXPECT_EQ(frame.DeltaTime().Raw(), 1092);
  EXPECT_TRUE(frame.IsPlayerPresent(0));
  EXPECT_TRUE(frame.IsPlayerPresent(1));
  EXPECT_FALSE(frame.IsPlayerPresent(2));  // outside the run
  EXPECT_FALSE(frame.IsPlayerPresent(-1));
  // ASSERT, because the next check indexes the first event.
  ASSERT_EQ(frame.Events().size(), 1u);  // raised by OnInit
  EXPECT_TRUE(std::holds_alternative<counter::StartedEvent>(frame.Events()[0]));
}

// Raw 0, the default, means no player, so a slot is Raw minus one: slot 0 is stored as 1, slot 5
// as 6, and an empty ref yields -1. Raw 7 would be slot 6, which is out of range.
TEST(Frame, PlayerRefStoresTheSlotPlusOne) {
  EXPECT_EQ(PlayerRef::FromSlot(0).Raw, 1);
  EXPECT_EQ(PlayerRef::FromSlot(5).Slot(), 5);
  EXPECT_TRUE(PlayerRef{}.IsNone());
  EXPECT_EQ(PlayerRef{}.Slot(), -1);
  EXPECT_FALSE(PlayerRef{7}.IsValidSlot());
}

// A ref resolves only while both its index and its version match. Destroying the entity ends the
// ref, and the next entity in that slot gets the same index with the version one higher, so an old
// ref can't reach it.
TEST(Frame, StaleEntityRefsNoLongerResolve) {
  auto simulation = MakeSimulation();
  Frame frame = simulation->CreateInitialFrame();
  const EntityRef first = frame.Create();
  frame.Add(first, Counter{3, {}, false});
  ASSERT_TRUE(frame.Destroy(first));
  EXPECT_FALSE(frame.Exists(first));
  EXPECT_EQ(frame.Get<Counter>(first), nullptr);
  EXPECT_FALSE(frame.Destroy(first));
  // Adding through a stale ref attaches nothing and returns null.
  EXPECT_EQ(frame.Add(first, Counter{4, {}, false}), nullptr);

  const EntityRef reused = frame.Create();
  EXPECT_EQ(reused.Index, first.Index);
  EXPECT_EQ(reused.Version, first.Version + 1);
  // Looked up before anything is added to the new entity, so null shows that the Counter with
  // value 3 did not outlive its owner.
  EXPECT_EQ(frame.Get<Counter>(reused), nullptr) << "a reused slot starts without components";
  EXPECT_EQ(frame.Get<Counter>(first), nullptr);
  EXPECT_FALSE(frame.Exists(EntityRef::None()));
}

TEST(Frame, IteratesEntitiesInCreationOrder) {
  auto simulation = MakeSimulation();
  Frame frame = simulation->CreateInitialFrame();
  std::vector<EntityRef> made;
  for (int i = 0; i < 4; ++i) {
    made.push_back(frame.Create());
    frame.Add(made.back(), Counter{i, {}, false});
  }
  // Frees the index in the middle. Iteration by index would then give 0, 9, 2, 3, while iteration
  // by creation gives 0, 2, 3, 9.
  frame.Destroy(made[1]);
  const EntityRef late = frame.Create();  // reuses slot 1, but is created last
  frame.Add(late, Counter{9, {}, false});
  // This entity now has two components, which lets the end of the test show that removing one
  // leaves the other.
  frame.Add(made[2], Tag{1});
  std::vector<int32_t> order;
  frame.ForEach<Counter>([&](EntityRef, Counter& c) { order.push_back(c.value); });
  EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 3, 9}));
  int tagged = 0;
  frame.ForEach<Tag>([&](EntityRef e, Tag&) {
    EXPECT_EQ(e, made[2]);
    ++tagged;
  });
  EXPECT_EQ(tagged, 1);
  EXPECT_TRUE(frame.Remove<Tag>(made[2]));
  EXPECT_FALSE(frame.Has<Tag>(made[2]));
  EXPECT_TRUE(frame.Has<Counter>(made[2]));
}

TEST(Frame, HeapListsCopyWithTheFrame) {
  auto simulation = MakeSimulation();
  Frame original = simulation->CreateInitialFrame();
  // This is a handle, not a pointer: each frame resolves the same handle to its own storage.
  const auto list = original.Global().log;
  original.ResolveList(list)->push_back(LogEntry{1, PlayerRef::FromSlot(0), 5});

  // From here the frames must part. The copy gains a second entry and changes the first amount
  // from 5 to 50, while the original keeps one entry of 5. Shared storage would show in the size
  // or in the amount.
  Frame copy = original;
  copy.ResolveList(list)->push_back(LogEntry{2, PlayerRef::FromSlot(1), 7});
  copy.ResolveList(list)->front().amount = 50;

  ASSERT_EQ(original.ResolveList(list)->size(), 1u);
  EXPECT_EQ(original.ResolveList(list)->front().amount, 5);
  ASSERT_EQ(copy.ResolveList(list)->size(), 2u);
  EXPECT_EQ(copy.ResolveList(list)->front().amount, 50);

  ASSERT_TRUE(copy.FreeList(list));
  EXPECT_EQ(copy.ResolveList(list), nullptr);
  EXPECT_NE(original.ResolveList(list), nullptr);
  // The freed slot is handed out again, so the index matches, but the handle as a whole differs
  // and the old one stays dead.
  const auto again = copy.AllocateList<LogEntry>();
  EXPECT_EQ(again.Index, list.Index);
  EXPECT_NE(again, list);
  EXPECT_EQ(copy.ResolveList(list), nullptr) << "a stale handle must not reach the reused slot";
  EXPECT_EQ(copy.ResolveList(lockstep::ListRef<LogEntry>{}), nullptr);
}

TEST(Frame, PlayerDataThatDoesNotReadIsDroppedAndTheOldBlockStays) {
  auto simulation = MakeSimulation();
  Frame frame = simulation->CreateInitialFrame();
  simulation->Step(frame, WithPlayerData(1, counter::PlayerBlock::Encode(4)), true);
  ASSERT_NE(frame.GetPlayerData(PlayerRef::FromSlot(1)), nullptr);
  // Step starts the event list anew: the event raised when the frame was created is gone, and only
  // the one from this tick remains.
  ASSERT_EQ(frame.Events().size(), 1u);

  const std::vector<std::vector<uint8_t>> bad = {
      counter::PlayerBlock::Encode(8, /*magic=*/1),  // reads, but is not a player block
      {0x01, 0x02},                                  // too short
      {},
  };
  // Each bad block gets its own tick. The bonus must stay 4 and the event list must be empty after
  // each, so a bad block neither clears the stored one nor announces it again.
  for (const auto& bytes : bad) {
    simulation->Step(frame, WithPlayerData(1, bytes), true);
    EXPECT_EQ(frame.GetPlayerData(PlayerRef::FromSlot(1))->bonus, 4);
    EXPECT_TRUE(frame.Events().empty()) << "no player-data signal for a dropped block";
  }
  // The counter started at 0 and took the bonus of 4 once; the dropped blocks left it alone too.
  EXPECT_EQ(frame.Get<Counter>(frame.Global().counters[1])->value, 4);
  EXPECT_EQ(frame.GetPlayerData(PlayerRef::FromSlot(0)), nullptr);
  EXPECT_EQ(frame.GetPlayerData(PlayerRef{}), nullptr);
}

TEST(Frame, CommandsReachOnlyTheirSlotAndTick) {
  auto simulation = MakeSimulation();
  Frame frame = simulation->CreateInitialFrame();
  simulation->Step(frame, WithCommand(*simulation, 1, counter::AddCommand(3)), true);
  ASSERT_NE(frame.GetCommandAs<counter::AddCommand>(1), nullptr);
  EXPECT_EQ(frame.GetCommandAs<counter::AddCommand>(1)->amount, 3);
  // Asking for another command type gives null, not a wrongly cast command. A slot without a
  // command and a slot outside the range give null as well.
  EXPECT_EQ(frame.GetCommandAs<counter::NoteCommand>(1), nullptr);
  EXPECT_EQ(frame.GetCommand(0), nullptr);
  EXPECT_EQ(frame.GetCommand(6), nullptr);
  // A step with empty input: the command lasted for its own tick only.
  simulation->Step(frame, {}, true);
  EXPECT_EQ(frame.GetCommand(1), nullptr);
}

TEST(Frame, AbsentSlotsLoseTheirCommands) {
  auto simulation = MakeSimulation();
  Frame frame = simulation->CreateInitialFrame();
  auto input = WithCommand(*simulation, 0, counter::AddCommand(3));
  // The slot carries a command and is marked absent in the same input; the absence wins.
  input.slots[0].absent = true;
  simulation->Step(frame, input, true);
  EXPECT_FALSE(frame.IsPlayerPresent(0));
  EXPECT_EQ(frame.GetCommand(0), nullptr);
}

// The same command of 5 is sent under three sets of enabled systems. The total goes to 5 with
// DoublerSystem off, rises by 10 to 15 with both on, and by 5 to 20 once TotalSystem is off. The
// phase moves to Playing only in the step where DoublerSystem runs.
TEST(Frame, SignalsReachOnlyEnabledSystemsInOrder) {
  auto simulation = MakeSimulation(1);
  Frame frame = simulation->CreateInitialFrame();
  EXPECT_FALSE(frame.IsSystemEnabled<counter::DoublerSystem>());
  simulation->Step(frame, WithPlayerData(0, counter::PlayerBlock::Encode(0)), true);
  simulation->Step(frame, WithCommand(*simulation, 0, counter::AddCommand(5)), true);
  EXPECT_EQ(frame.Global().total, 5);
  EXPECT_EQ(frame.Global().phase, counter::Phase::Setup) << "a disabled system gets no update";

  frame.SetSystemEnabled<counter::DoublerSystem>(true);
  simulation->Step(frame, WithCommand(*simulation, 0, counter::AddCommand(5)), true);
  EXPECT_EQ(frame.Global().total, 5 + 10);
  EXPECT_EQ(frame.Global().phase, counter::Phase::Playing);

  frame.SetSystemEnabled<counter::TotalSystem>(false);
  simulation->Step(frame, WithCommand(*simulation, 0, counter::AddCommand(5)), true);
  EXPECT_EQ(frame.Global().total, 15 + 5);
}

TEST(Frame, TheRandomSourceIsPartOfTheFrame) {
  auto simulation = MakeSimulation();
  Frame a = simulation->CreateInitialFrame();
  Frame b = a;
  for (int i = 0; i < 10; ++i) {
    simulation->Step(a, {}, true);
    // One copy steps as verified and the other as unverified. The flag must not influence the game
    // state, or predictions would drift from the verified frames even with equal input.
    simulation->Step(b, {}, false);
  }
  EXPECT_EQ(a.Global().noise, b.Global().noise);
  EXPECT_EQ(a.Random(), b.Random());
  EXPECT_FALSE(b.IsVerified());
}

TEST(Simulation, RejectsUnreadableSettingsAndImpossiblePlayerCounts) {
  std::string error;
  EXPECT_EQ(Simulation::Create(std::vector<uint8_t>{1}, nullptr, 2, error), nullptr);
  EXPECT_FALSE(error.empty());
  for (int32_t players : {0, 7, -1}) {
    // Cleared on each turn, so that a message left by the turn before can't pass for a new one.
    error.clear();
    EXPECT_EQ(Simulation::Create(counter::Settings::Encode(1, 0), nullptr, players, error), nullptr) << players;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace

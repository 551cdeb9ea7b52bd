/*
 * Runs the counter game in a runner without a relay, where ticks are verified as soon as they are
 * simulated. SendPlayerData and SendCommand queue input by local player index; Update turns
 * elapsed seconds into whole ticks and FastForward runs a given number, and both take input from
 * the queues and advance the verified frame. Event handlers are subscribed before Start, so they
 * also receive what the initial frame raises. The tests read results from the verified frame, the
 * callbacks and the event handlers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/lockstep/checksum.h"
#include "platform/lockstep/runner.h"
#include "tests/lockstep/counter_game.h"

namespace {

using counter::AddCommand;
using counter::Counter;
using Runner = lockstep::Runner<counter::Game>;

// The local players hold the slots from 0 up. With 3 players and 2 local ones, slot 2 has nobody
// and is absent from the start. Mode and transport keep their defaults.
lockstep::RunnerOptions LocalOptions(int32_t players, int32_t local_players) {
  lockstep::RunnerOptions options;
  options.player_count = players;
  options.local_player_count = local_players;
  return options;
}

// The pointer leads into the given frame, so read it before the runner advances.
const Counter* CounterOf(const counter::Frame& frame, int32_t slot) {
  return frame.Get<Counter>(frame.Global().counters[static_cast<size_t>(slot)]);
}

TEST(LocalRunner, StartsVerifiedAndAppliesCommandsInTickOrder) {
  bool started = false;
  lockstep::RunnerCallbacks callbacks;
  callbacks.started = [&] { started = true; };
  Runner runner(LocalOptions(2, 2), callbacks);
  ASSERT_TRUE(runner.Start(counter::Settings::Encode(7, 10)));
  EXPECT_TRUE(started);
  ASSERT_NE(runner.VerifiedFrame(), nullptr);
  EXPECT_EQ(runner.VerifiedFrame()->Tick(), 0);
  // The pointers themselves are equal: there is nothing to predict, so both names lead to one
  // frame.
  EXPECT_EQ(runner.PredictedFrame(), runner.VerifiedFrame());
  ASSERT_EQ(runner.LocalPlayers().size(), 2u);
  EXPECT_EQ(runner.LocalPlayers()[1].Raw, 2);

  ASSERT_TRUE(runner.SendPlayerData(0, counter::PlayerBlock::Encode(1)));
  ASSERT_TRUE(runner.SendPlayerData(1, counter::PlayerBlock::Encode(2)));
  // Tick 1 takes both player blocks, so the commands below start at tick 2.
  runner.FastForward(1);
  ASSERT_TRUE(runner.SendCommand(0, AddCommand(5)));
  ASSERT_TRUE(runner.SendCommand(0, AddCommand(6)));
  ASSERT_TRUE(runner.SendCommand(1, AddCommand(100)));
  // One sixtieth of a second is exactly one tick, and a tick takes one command per player. Slot 0
  // therefore gets its 5 now, and its 6 stays queued until the tick after.
  runner.Update(1.0 / 60.0);
  const counter::Frame* frame = runner.VerifiedFrame();
  EXPECT_TRUE(frame->IsVerified());
  EXPECT_EQ(frame->Tick(), 2);
  EXPECT_EQ(CounterOf(*frame, 0)->value, 10 + 1 + 5);
  EXPECT_EQ(CounterOf(*frame, 1)->value, 10 + 2 + 100);
  EXPECT_EQ(runner.QueuedCommands(0), 1u);
  runner.FastForward(1);
  EXPECT_EQ(CounterOf(*runner.VerifiedFrame(), 0)->value, 10 + 1 + 5 + 6);
  // The total counts command amounts alone, 5 + 6 + 100, without the starting value of 10 or the
  // bonuses.
  EXPECT_EQ(runner.VerifiedFrame()->Global().total, 111);
}

// Two runners get the same seed and the same commands before the same ticks. Comparing after every
// tick, with an ASSERT, stops at the first tick where the states part, which is where the cause
// has to be sought.
TEST(LocalRunner, SameSettingsAndInputsGiveSameChecksumsEveryTick) {
  Runner a(LocalOptions(1, 1));
  Runner b(LocalOptions(1, 1));
  ASSERT_TRUE(a.Start(counter::Settings::Encode(42, 0)));
  ASSERT_TRUE(b.Start(counter::Settings::Encode(42, 0)));
  for (Runner* r : {&a, &b}) r->SendPlayerData(0, counter::PlayerBlock::Encode(3));
  for (int tick = 0; tick < 120; ++tick) {
    if (tick % 7 == 0) {
      for (Runner* r : {&a, &b}) r->SendCommand(0, AddCommand(tick));
    }
    a.FastForward(1);
    b.FastForward(1);
    ASSERT_EQ(lockstep::Checksum(*a.VerifiedFrame()), lockstep::Checksum(*b.VerifiedFrame())) << "tick " << tick;
  }
}

}  // namespace

namespace {

TEST(LocalRunner, TheCommandQueueHandsOutOnePerTickAndNeverDrops) {
  Runner runner(LocalOptions(1, 1));
  ASSERT_TRUE(runner.Start(counter::Settings::Encode(1, 0)));
  runner.SendPlayerData(0, counter::PlayerBlock::Encode(0));
  runner.FastForward(1);
  for (int32_t i = 1; i <= 50; ++i) ASSERT_TRUE(runner.SendCommand(0, AddCommand(i)));
  // Half a second is 30 ticks and uses 30 of the 50 commands. The 40 ticks that follow take the
  // remaining 20 and then run on an empty queue.
  runner.Update(0.5);  // 30 ticks
  EXPECT_EQ(runner.QueuedCommands(0), 20u);
  runner.FastForward(40);
  const auto& log = *runner.VerifiedFrame()->ResolveList(runner.VerifiedFrame()->Global().log);
  ASSERT_EQ(log.size(), 50u);
  for (int32_t i = 0; i < 50; ++i) {
    EXPECT_EQ(log[static_cast<size_t>(i)].amount, i + 1);
    // Tick 1 went to the player block, so the first command, at index 0, ran on tick 2 and the
    // last, at index 49, on tick 51.
    EXPECT_EQ(log[static_cast<size_t>(i)].tick, i + 2);
  }
}

TEST(LocalRunner, RealTimeBecomesWholeTicks) {
  lockstep::RunnerOptions options = LocalOptions(1, 1);
  options.max_ticks_per_update = 10;
  Runner runner(options);
  ASSERT_TRUE(runner.Start(counter::Settings::Encode(1, 0)));
  // Each call brings only 0.3 of a tick, so the runner has to carry the remainder over. Rounding
  // each call down on its own would leave the run at tick 0 instead of 30.
  for (int i = 0; i < 100; ++i) runner.Update(0.005);  // half a second
  EXPECT_EQ(runner.VerifiedFrame()->Tick(), 30);
  // Five seconds would be 300 ticks, but the limit allows 10, so the run goes from 30 to 40.
  runner.Update(5.0);
  EXPECT_EQ(runner.VerifiedFrame()->Tick(), 40) << "a stall catches up at most max_ticks_per_update";
}

TEST(LocalRunner, EveryEventReachesTheViewOnce) {
  Runner runner(LocalOptions(2, 2));
  std::vector<int32_t> added;
  int joined = 0;
  int started = 0;
  int owner = 0;
  runner.Events().Subscribe<counter::AddedEvent>(&owner, [&](const counter::AddedEvent& e) {
    EXPECT_EQ(runner.VerifiedFrame()->Tick(), e.tick) << "handlers see the frame that raised the event";
    added.push_back(e.amount);
  });
  runner.Events().Subscribe<counter::JoinedEvent>(&owner, [&](const counter::JoinedEvent&) { ++joined; });
  runner.Events().Subscribe<counter::StartedEvent>(&owner, [&](const counter::StartedEvent&) { ++started; });
  ASSERT_TRUE(runner.Start(counter::Settings::Encode(1, 0)));
  runner.SendPlayerData(0, counter::PlayerBlock::Encode(0));
  runner.SendPlayerData(1, counter::PlayerBlock::Encode(0));
  runner.SendCommand(0, AddCommand(1));
  runner.SendCommand(1, AddCommand(2));
  runner.SendCommand(0, AddCommand(3));
  runner.FastForward(10);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(joined, 2);
  // Amounts 1 and 2 come from slots 0 and 1 in the same tick and arrive in slot order. Amount 3 is
  // second in slot 0's queue and comes a tick later.
  EXPECT_EQ(added, (std::vector<int32_t>{1, 2, 3}));
}

TEST(LocalRunner, ShuttingDownInAHandlerStopsTicksAndEvents) {
  Runner runner(LocalOptions(1, 1));
  int calls = 0;
  int owner = 0;
  runner.Events().Subscribe<counter::AddedEvent>(&owner, [&](const counter::AddedEvent&) {
    ++calls;
    // The shutdown comes from inside a handler, while Update still has ticks to run. The second
    // command would be due on tick 2, so a second call would mean that the loop went on.
    runner.Shutdown();
  });
  ASSERT_TRUE(runner.Start(counter::Settings::Encode(1, 0)));
  runner.SendPlayerData(0, counter::PlayerBlock::Encode(0));
  runner.SendCommand(0, AddCommand(1));
  runner.SendCommand(0, AddCommand(2));
  runner.Update(1.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(runner.State(), lockstep::RunState::Stopped);
  EXPECT_EQ(runner.VerifiedFrame()->Tick(), 1) << "the frame stays readable";
  // FastForward returns the number of ticks it ran, here none.
  EXPECT_EQ(runner.FastForward(5), 0);
  EXPECT_FALSE(runner.SendCommand(0, AddCommand(3)));
}

TEST(LocalRunner, APlayerWhoLeavesIsAbsentFromTheirTickOn) {
  std::vector<int32_t> absent;
  lockstep::RunnerCallbacks callbacks;
  callbacks.player_absent = [&](lockstep::PlayerRef p) { absent.push_back(p.Slot()); };
  Runner runner(LocalOptions(3, 2), callbacks);
  ASSERT_TRUE(runner.Start(counter::Settings::Encode(1, 0)));
  EXPECT_FALSE(runner.VerifiedFrame()->IsPlayerPresent(2)) << "no local player holds slot 2";
  runner.SendPlayerData(1, counter::PlayerBlock::Encode(0));
  // Slot 1 is absent from tick 5 on: still present after 4 ticks, and gone after 3 more, at tick
  // 7. The callback reports it once, not once per tick.
  runner.SetPlayerAbsent(1, 5);
  runner.FastForward(4);
  EXPECT_TRUE(runner.VerifiedFrame()->IsPlayerPresent(1));
  EXPECT_TRUE(absent.empty());
  // Sent after tick 4, so it would be due on tick 5, the first absent one. It is dropped, and the
  // total stays 0.
  runner.SendCommand(1, AddCommand(1));
  runner.FastForward(3);
  EXPECT_FALSE(runner.VerifiedFrame()->IsPlayerPresent(1));
  EXPECT_EQ(absent, std::vector<int32_t>{1});
  EXPECT_TRUE(runner.VerifiedFrame()->Get<Counter>(runner.VerifiedFrame()->Global().counters[1])->left);
  EXPECT_EQ(runner.VerifiedFrame()->Global().total, 0);
}

TEST(LocalRunner, RefusesWhatItCannotRun) {
  Runner bad_settings(LocalOptions(1, 1));
  EXPECT_FALSE(bad_settings.Start(std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(bad_settings.State(), lockstep::RunState::Failed);
  EXPECT_FALSE(bad_settings.Error().empty());

  // Three local players can't fit into two slots, so Start refuses.
  Runner too_many(LocalOptions(2, 3));
  EXPECT_FALSE(too_many.Start(counter::Settings::Encode(1, 0)));

  // Two slots but one local player: the index given to the send calls counts local players, so
  // only 0 is valid here.
  Runner runner(LocalOptions(2, 1));
  ASSERT_TRUE(runner.Start(counter::Settings::Encode(1, 0)));
  EXPECT_FALSE(runner.Start(counter::Settings::Encode(1, 0)));
  EXPECT_TRUE(runner.IsRunning()) << "a second start leaves the run alone";
  EXPECT_FALSE(runner.SendCommand(1, AddCommand(1))) << "local index 1 does not exist";
  EXPECT_FALSE(runner.SendCommand(0, counter::StrayCommand{})) << "not in the command table";
  EXPECT_FALSE(runner.SendPlayerData(-1, {}));
}

}  // namespace

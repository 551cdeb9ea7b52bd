#include <gtest/gtest.h>

#include <vector>

#include "platform/lockstep/checksum.h"
#include "platform/lockstep/runner.h"
#include "tests/lockstep/counter_game.h"

namespace {

using counter::AddCommand;
using counter::Counter;
using Runner = lockstep::Runner<counter::Game>;

lockstep::RunnerOptions LocalOptions(int32_t players, int32_t local_players) {
  lockstep::RunnerOptions options;
  options.player_count = players;
  options.local_player_count = local_players;
  return options;
}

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
  EXPECT_EQ(runner.PredictedFrame(), runner.VerifiedFrame());
  ASSERT_EQ(runner.LocalPlayers().size(), 2u);
  EXPECT_EQ(runner.LocalPlayers()[1].Raw, 2);

  ASSERT_TRUE(runner.SendPlayerData(0, counter::PlayerBlock::Encode(1)));
  ASSERT_TRUE(runner.SendPlayerData(1, counter::PlayerBlock::Encode(2)));
  runner.FastForward(1);
  ASSERT_TRUE(runner.SendCommand(0, AddCommand(5)));
  ASSERT_TRUE(runner.SendCommand(0, AddCommand(6)));
  ASSERT_TRUE(runner.SendCommand(1, AddCommand(100)));
  runner.Update(1.0 / 60.0);
  const counter::Frame* frame = runner.VerifiedFrame();
  EXPECT_TRUE(frame->IsVerified());
  EXPECT_EQ(frame->Tick(), 2);
  EXPECT_EQ(CounterOf(*frame, 0)->value, 10 + 1 + 5);
  EXPECT_EQ(CounterOf(*frame, 1)->value, 10 + 2 + 100);
  EXPECT_EQ(runner.QueuedCommands(0), 1u);
  runner.FastForward(1);
  EXPECT_EQ(CounterOf(*runner.VerifiedFrame(), 0)->value, 10 + 1 + 5 + 6);
  EXPECT_EQ(runner.VerifiedFrame()->Global().total, 111);
}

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

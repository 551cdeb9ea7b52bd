// The simulation evaluator on a frame: it reads the frame's card, the seat of the player
// slot, the match settings, and draws its level-1 coin from the frame's random source.
#include <gtest/gtest.h>

#include "eva_fixture.h"
#include "sim/game.h"
#include "tests/sim/test_run.h"

namespace {

using namespace evatest;

constexpr int32_t kActorId = 2;
const lockstep::PlayerRef kPlayer = lockstep::PlayerRef::FromSlot(1);

struct FrameMatch {
  explicit FrameMatch(int32_t level) : run(Config(level)) {
    SimCard& rows = run.frame.Global().ScoreCard.RowsOrAllocate(run.frame, 0);
    rows = MakeSimCard(Preset(0));
    // Only Aces, Twos and Threes open for the seat: rated 5111, 10222, 15333 with no low die.
    for (Sim::Category& row : rows)
      if (!row.IsNonSelectable() && row.Type != T::Aces && row.Type != T::Twos && row.Type != T::Threes)
        row.SetScore(kActorId, 0);
    const lockstep::EntityRef seat = run.frame.Create();
    Sim::Actor actor;
    actor.id = kActorId;
    actor.Player = kPlayer;
    run.frame.Add<Sim::Actor>(seat, actor);
  }
  static Sim::RuntimeConfig Config(int32_t level) {
    Sim::RuntimeConfig config;
    Sim::CopyRuleOptions(config, Preset(0));
    config.KILevel = level;
    return config;
  }
  SimCard& Rows() { return *run.frame.Global().ScoreCard.Rows(run.frame); }

  Sim::testing::TestRun run;
};

TEST(EvaOnFrame, PlaysAtTheSettingsLevelForTheSlotsActor) {
  FrameMatch hard(2);
  EXPECT_EQ(Sim::Eva::Evaluate(hard.run.frame, 1, MakeRoll({4, 5, 6, 4, 5}), kPlayer).Type, T::Threes);
  EXPECT_EQ(RowOf(hard.Rows(), T::Twos).Rating.score.Raw(), 10222);
  FrameMatch easy(0);
  EXPECT_EQ(Sim::Eva::Evaluate(easy.run.frame, 1, MakeRoll({4, 5, 6, 4, 5}), kPlayer).Type, T::Twos);
}

TEST(EvaOnFrame, LevelOneCoinComesFromTheFrameRandomSource) {
  FrameMatch medium(1);
  core::Random expected = medium.run.frame.Random();
  const int32_t coin = expected.Next(1, 101);
  const T aim = Sim::Eva::Evaluate(medium.run.frame, 1, MakeRoll({4, 5, 6, 4, 5}), kPlayer).Type;
  EXPECT_EQ(aim, coin > 50 ? T::Threes : T::Twos);
  EXPECT_EQ(medium.run.frame.Random(), expected) << "exactly one draw";
}

TEST(EvaOnFrame, SlotWithoutSeatGetsNoRowAndLeavesTheCard) {
  FrameMatch match(2);
  const SimCard before = match.Rows();
  const Sim::Category none = Sim::Eva::Evaluate(match.run.frame, 1, MakeRoll({4, 5, 6, 4, 5}),
                                                lockstep::PlayerRef::FromSlot(3));
  EXPECT_EQ(none, Sim::Category{});
  EXPECT_EQ(match.Rows(), before);
}

}  // namespace

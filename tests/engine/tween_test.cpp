/*
 * Steps tweens by hand and compares node positions, scales and rotations with values worked out
 * for chosen moments. The fixture makes a target node and sets a linear default ease, so progress
 * is proportional to time unless a test changes it. Most tests advance only the tween system
 * through Step, without running engine frames. The closing tests check easing curves and their
 * names directly.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/fadeable.h"
#include "platform/engine/tweens.h"
#include "tests/engine/probe.h"

namespace engine_test {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.scenes().Load("Main");
    e.Frame();
    node = &e.CreateNode("Target");
    tweens.SetDefaultEase(engine::Ease::Linear);
  }
  // Advances the given total in equal parts: Step(0.5, 5) makes five updates of 0.1 s.
  void Step(float seconds, int steps) {
    for (int i = 0; i < steps; ++i) tweens.Update(seconds / static_cast<float>(steps));
  }
  engine::Engine e{FixtureOptions()};
  // Bound to a member of the engine, so it must stay declared after it.
  engine::Tweens& tweens = e.tweens();
  engine::Node* node = nullptr;
};

TEST_F(TweenTest, JumpPeaksHalfWayAndLandsOnTarget) {
  node->transform().position = {0, 0, 0};
  tweens.Jump(*node, {2, 0, 0}, 0.2f, 1, 1.0f);
  Step(0.5f, 5);
  EXPECT_NEAR(node->WorldPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(node->WorldPosition().y, 0.2f, 1e-5f);
  Step(0.5f, 5);
  EXPECT_NEAR(glm::distance(node->WorldPosition(), glm::vec3(2, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, TwoJumpsTouchDownBetween) {
  tweens.Jump(*node, {0, 0, 4}, 1.0f, 2, 1.0f);
  // Two jumps in 1 s take 0.5 s each: the first peaks at 0.25 s and touches down at 0.5 s.
  Step(0.25f, 1);
  EXPECT_NEAR(node->WorldPosition().y, 1.0f, 1e-5f);
  Step(0.25f, 1);
  EXPECT_NEAR(node->WorldPosition().y, 0.0f, 1e-5f);
}

TEST_F(TweenTest, ShakeEndsExactlyAtItsStartRotation) {
  node->transform().SetEuler({10, 20, 30});
  const glm::quat start = node->transform().rotation;
  auto t = tweens.ShakeRotation(*node, {360, 360, 360}, 0.5f);
  Step(0.2f, 12);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared;
  // 1 means no difference.
  EXPECT_GT(1.0f - std::abs(glm::dot(node->transform().rotation, start)), 1e-4f) << "it moves while shaking";
  Step(0.3f, 18);
  EXPECT_FALSE(t.IsActive());
  EXPECT_NEAR(std::abs(glm::dot(node->transform().rotation, start)), 1.0f, 1e-6f);
}

TEST_F(TweenTest, PunchSwingsOutAndSpringsBack) {
  // Vibrato 3 over 1 s: out to the full punch at 1/3, back to the start (elasticity 0), rest.
  tweens.PunchScale(*node, {0.3f, 0.3f, 0.3f}, 1.0f, 3, 0.0f);
  Step(1.0f / 3.0f, 4);
  EXPECT_NEAR(node->transform().scale.x, 1.3f, 1e-4f);
  Step(1.0f / 3.0f, 4);
  EXPECT_NEAR(node->transform().scale.x, 1.0f, 1e-4f);
  Step(1.0f / 3.0f, 4);
  EXPECT_NEAR(node->transform().scale.y, 1.0f, 1e-5f);
}

TEST_F(TweenTest, ElasticPunchOvershootsTheStart) {
  tweens.PunchScale(*node, {1, 1, 1}, 1.0f, 4, 1.0f);  // out +1, back -0.75, out +0.5, rest
  // Four swings over 1 s end 0.25 s apart, so 0.5 s is the end of the second, at 1 - 0.75 = 0.25.
  Step(0.5f, 2);
  EXPECT_NEAR(node->transform().scale.x, 1.0f - 0.75f, 1e-4f);
}

TEST_F(TweenTest, SequenceWaitsThenRunsJoinedPartsTogether) {
  node->transform().position = {0, 0, 0};
  auto seq = tweens.NewSequence();
  seq.AppendInterval(0.5f);
  seq.Append(tweens.MoveTo(*node, {1, 0, 0}, 1.0f));
  // Joined to the move, so both start after the 0.5 s interval and the whole sequence lasts 1.5 s.
  seq.Join(tweens.RotateTo(*node, {0, 90, 0}, 1.0f));
  int done = 0;
  seq.OnComplete([&] { ++done; });
  // Start values are taken when the sequence reaches a part, not when it is made.
  node->transform().position = {-1, 0, 0};
  Step(0.5f, 5);
  EXPECT_NEAR(node->WorldPosition().x, -1.0f, 1e-5f);
  Step(0.5f, 5);
  // Half of the move from -1 to 1. A start value taken when the sequence was made would give 0.5
  // instead.
  EXPECT_NEAR(node->WorldPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(node->WorldEuler().y, 45.0f, 1e-3f);
  EXPECT_TRUE(seq.IsPlaying());
  Step(0.5f, 5);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(node->WorldEuler().y, 90.0f, 1e-3f);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  int done = 0;
  auto a = tweens.MoveTo(*node, {4, 0, 0}, 1.0f);
  a.OnComplete([&] { ++done; });
  Step(0.25f, 1);
  a.Kill();
  Step(1.0f, 1);
  // A plain kill leaves the node where it was, a quarter of the way to 4, and skips the completion
  // callback.
  EXPECT_NEAR(node->WorldPosition().x, 1.0f, 1e-5f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(a.IsActive());

  auto b = tweens.MoveTo(*node, {8, 0, 0}, 1.0f);
  b.OnComplete([&] { ++done; });
  // Killing with completion jumps to the end value and calls back at once, with no update needed.
  // A second kill finds the tween finished and does nothing.
  b.Kill(true);
  EXPECT_NEAR(node->WorldPosition().x, 8.0f, 1e-5f);
  EXPECT_EQ(done, 1);
  b.Kill(true);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DefaultEaseIsTakenWhenATweenIsMade) {
  tweens.SetDefaultEase(engine::Ease::OutSine);
  auto t = tweens.MoveTo(*node, {1, 0, 0}, 1.0f);
  tweens.SetDefaultEase(engine::Ease::Linear);
  Step(0.5f, 1);
  // Half way, OutSine gives sin(45 degrees), about 0.707; had the later Linear default applied, x
  // would be 0.5.
  EXPECT_NEAR(node->WorldPosition().x, std::sin(0.25 * 3.14159265), 1e-4);
}

TEST_F(TweenTest, DestroyingTheTargetKillsItsTweens) {
  auto t = tweens.MoveTo(*node, {1, 0, 0}, 1.0f);
  e.Destroy(*node);
  // Destruction is carried out by the frame; the node pointer must not be used after it.
  e.Frame();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens.active_count(), 0);
}

struct EaseCase {
  engine::Ease ease;
  float t, expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, KnownPoints) {
  EXPECT_NEAR(engine::Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-4f);
}

// In and Out forms mirror each other: at 0.5, InSine is 1 - 0.70711 and InBounce is 1 - 0.765625.
// OutBack and OutBounce are also checked at 1, where they must land on the target despite
// overshooting or bouncing on the way.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTest,
    ::testing::Values(EaseCase{engine::Ease::Linear, 0.3f, 0.3f}, EaseCase{engine::Ease::OutSine, 0.5f, 0.70711f},
                      EaseCase{engine::Ease::InSine, 0.5f, 0.29289f}, EaseCase{engine::Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{engine::Ease::InCubic, 0.5f, 0.125f}, EaseCase{engine::Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{engine::Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{engine::Ease::OutBounce, 1.0f, 1.0f},
                      EaseCase{engine::Ease::InBounce, 0.5f, 0.234375f}, EaseCase{engine::Ease::OutBack, 1.0f, 1.0f},
                      EaseCase{engine::Ease::OutElastic, 0.0f, 0.0f}, EaseCase{engine::Ease::OutExpo, 1.0f, 1.0f},
                      EaseCase{engine::Ease::InOutCirc, 0.5f, 0.5f}));

TEST(EaseNames, RoundTripAndUnknown) {
  EXPECT_EQ(engine::EaseByName("out_bounce"), engine::Ease::OutBounce);
  EXPECT_EQ(engine::EaseByName("in_out_sine"), engine::Ease::InOutSine);
  // An unknown name yields an empty result instead of falling back to some ease.
  EXPECT_FALSE(engine::EaseByName("bouncy"));
}

}  // namespace
}  // namespace engine_test

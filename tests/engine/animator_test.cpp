/*
 * Plays clips on a small scene and checks when they move nodes, raise events and hand over to each
 * other. The fixture registers the scene text, loads it and runs one frame before each test. Clip
 * events call Ping on the Probe beside the animator, which writes to a shared journal, and the
 * tests count frames until a line appears there. Frames last 1/60 second, so clip times turn into
 * exact frame counts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "tests/engine/probe.h"

namespace engine_test {
namespace {

// The events of Fade_Out stand out of time order, and "end" means its duration of 0.5 seconds.
// Pulse gives no duration, so its last key at 1 second sets the length of a loop.
constexpr const char* kScene = R"({"nodes": [{"name": "Panel", "components": [
  {"type": "Probe"},
  {"type": "animator", "default": "Idle",
   "clips": {
     "Idle": {"duration": 0},
     "Fade_Out": {"duration": 0.5, "tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.5, [100, 0]]]}],
                  "events": [{"time": "end", "method": "Ping", "arg": 4}, {"time": 0.25, "method": "Ping", "arg": 2}]},
     "Pulse": {"loop": true, "tracks": [{"node": "Child", "property": "scale", "keys": [[0, 1], [1, 2]]}]},
     "Chain": {"duration": 0.1, "next": "Fade_Out"}
   },
   "triggers": {"OUT": "Fade_Out"}}],
  "children": [{"name": "Child"}]}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The journal outlives each test and must be cleared. Probe has to be registered before the
  // load, because the scene names it as a component type.
  void SetUp() override {
    Journal().clear();
    RegisterProbe(e);
    e.scenes().RegisterText("Anim", kScene);
    e.scenes().Load("Anim");
    e.Frame();
    panel = e.Find("Panel");
    anim = panel->Get<engine::Animator>();
    ASSERT_NE(anim, nullptr);
  }
  // Returns how many frames it took, counted from 1, or -1 after max frames. Only the newest
  // journal line is compared, so a line followed by another in the same frame is missed.
  int FramesUntil(const std::string& line, int max = 200) {
    for (int i = 1; i <= max; ++i) {
      e.Frame();
      if (!Journal().empty() && Journal().back() == line) return i;
    }
    return -1;
  }
  engine::Engine e{FixtureOptions()};
  engine::Node* panel = nullptr;
  engine::Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsItsClipAndTheEndEventFiresOnTheLastFrame) {
  EXPECT_EQ(anim->current(), "Idle");
  anim->SetTrigger("OUT");
  e.Frame();  // the clip starts at 0 in the animation step of this frame
  EXPECT_EQ(anim->current(), "Fade_Out");
  EXPECT_TRUE(anim->IsPlaying());
  // 0.25 seconds at 60 frames a second is 15 frames, and half of the way from 0 to 100 is 50.
  EXPECT_EQ(FramesUntil("Panel:Ping 2"), 15);
  EXPECT_NEAR(panel->transform().position.x, 50.0f, 1e-3f);
  EXPECT_EQ(FramesUntil("Panel:Ping 4"), 15);  // 30 steps of 1/60 s in all
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(anim->normalized_time(), 1.0f);
  EXPECT_FLOAT_EQ(panel->transform().position.x, 100.0f);
}

TEST_F(AnimatorTest, ACutClipRaisesNoneOfItsRemainingEvents) {
  std::vector<std::string> ended;
  anim->clip_ended.Subscribe([&](const std::string& clip) { ended.push_back(clip); });
  anim->Play("Chain");  // would go on to Fade_Out at its end
  anim->SetTrigger("OUT");
  for (int i = 0; i < 10; ++i) e.Frame();  // Fade_Out, cut at 0.15 s before its 0.25 s event
  anim->Play("Idle");
  for (int i = 0; i < 60; ++i) e.Frame();
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Panel:Ping 2"), 0);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Panel:Ping 4"), 0);
  // Chain and Fade_Out were both cut and report no end. Idle has a duration of 0, so it ends as
  // soon as it is played.
  EXPECT_EQ(ended, (std::vector<std::string>{"Idle"})) << "only the clip that ran to its end";
  EXPECT_EQ(anim->current(), "Idle");
}

TEST_F(AnimatorTest, SpeedShortensTheClip) {
  anim->SetSpeed(2.0f);
  anim->SetTrigger("Fade_Out");  // a clip's own name works as a trigger
  e.Frame();
  // At double speed the 0.5 seconds pass in 0.25, which is 15 frames instead of 30.
  EXPECT_EQ(FramesUntil("Panel:Ping 4"), 15);
}

TEST_F(AnimatorTest, LoopsAndChainsToTheNextClip) {
  anim->Play("Pulse");
  for (int i = 0; i < 90; ++i) e.Frame();
  // 90 frames are 1.5 seconds. The clip wraps after 1 second, and at 0.5 the scale is halfway from
  // 1 to 2.
  EXPECT_NEAR(panel->FindChild("Child")->transform().scale.x, 1.5f, 1e-3f);
  EXPECT_TRUE(anim->IsPlaying());
  std::string ended;
  anim->clip_ended.Subscribe([&](const std::string& n) { ended = n; });
  anim->Play("Chain");
  // Six frames make up the 0.1 seconds of Chain, and its "next" clip is current in the same frame
  // as the end is reported.
  for (int i = 0; i < 6; ++i) e.Frame();
  EXPECT_EQ(ended, "Chain");
  EXPECT_EQ(anim->current(), "Fade_Out");
}

// Loading gathers the faults instead of stopping at the first one, so a single error text must
// name the unknown property, the keys that run back in time and the trigger without a clip.
TEST(AnimatorFiles, BadClipsAreReported) {
  engine::Engine e(FixtureOptions());
  e.scenes().RegisterText("Bad", R"({"nodes": [{"name": "A", "components": [{"type": "animator",
    "clips": {"X": {"tracks": [{"property": "spin", "keys": [[0, 1]]}]},
              "Y": {"tracks": [{"property": "alpha", "keys": [[1, 1], [0, 0]]}]}},
    "triggers": {"GO": "Z"}}]}]})");
  auto op = e.scenes().Load("Bad");
  e.Frame();
  EXPECT_NE(op->error().find("needs a \"property\""), std::string::npos) << op->error();
  EXPECT_NE(op->error().find("bad key"), std::string::npos) << op->error();
  EXPECT_NE(op->error().find("trigger \"GO\" names no clip"), std::string::npos) << op->error();
}

}  // namespace
}  // namespace engine_test

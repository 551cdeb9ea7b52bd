// Tapping dice on the table: through the driver's tap on a 3D node, delivered as a touch
// and read the way the match controller reads it (FindTappedDice on a began touch).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/devices.h"
#include "platform/audio/silent_audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/view3d/table_view.h"
#include "shell/world.h"
#include "tests/dice/dice_table.h"

namespace dice_test {
namespace {

// What the controller's poll does with a touch while keeping is allowed.
class TapToKeep : public engine::Behaviour {
 public:
  void Update() override {
    // Acts on the began phase alone, so a finger held down over several frames toggles a die once
    // and not once per frame. A touch that finds no die does nothing.
    const engine::Input& in = engine().input();
    if (in.phase() != engine::PointerPhase::Began) return;
    if (::Dice* d = FindTappedDice(engine(), in.pointer_position(), World::getInstance()->diceLayerMask)) d->Toggle();
  }
};

// Pairs a dice table with the tap behaviour in the same engine, since the bare table has nothing
// here that turns a touch into a toggle.
struct Tapping {
  explicit Tapping(TableOptions options = {}) : t(options) { t.engine().CreateNode("TapToKeep").Add<TapToKeep>(); }
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    // The cast is unchecked: it relies on the table's engine running with the silent audio device,
    // which records what was played.
    for (const auto& p : static_cast<audio::SilentAudio&>(*t.engine().Service<audio::Devices>().sound).Played()) {
      // Other clips are left out, so the lists compared in the tests hold just the toggle sounds,
      // in the order played.
      if (p.clip.find("Bubble") != std::string::npos) out.push_back(p.clip);
    }
    return out;
  }
  DiceTable t;
};

TEST(DiceTaps, ADieInItsSlotTogglesWithSoundAndMarkerAndTheNextRollKeepsIt) {
  Tapping k({.dice = 5});
  DiceTable& t = k.t;
  t.Roll({2, 4, 6, 1, 3}, 5);
  ASSERT_TRUE(t.Land());
  ASSERT_TRUE(t.StackAll());
  ASSERT_TRUE(t.driver().TapOnTable("Dice2"));
  EXPECT_TRUE(t.die(2).kept);
  EXPECT_TRUE(t.die(2).stackPosition->MarkerShown());
  EXPECT_EQ(k.Sounds(), std::vector<std::string>{"sounds/BubbleOn"});
  // Two taps bring die 4 back to not kept, adding one BubbleOn and one BubbleOff after the
  // BubbleOn of die 2.
  ASSERT_TRUE(t.driver().TapOnTable("Dice4"));
  ASSERT_TRUE(t.driver().TapOnTable("Dice4"));
  EXPECT_FALSE(t.die(4).kept);
  EXPECT_FALSE(t.die(4).stackPosition->MarkerShown());
  EXPECT_EQ(k.Sounds(), (std::vector<std::string>{"sounds/BubbleOn", "sounds/BubbleOn", "sounds/BubbleOff"}));
  const Sim::PlayCommand command = t.cup().CreatePlayCommand();
  // A kept die goes into the command as its negated value: die 2 was rolled as 6 and kept, so -6.
  // Die 4 was released and stays positive.
  EXPECT_EQ(command.Data.dice[2], -6);
  EXPECT_GT(command.Data.dice[4], 0);
}

TEST(DiceTaps, ADieOnTheBoardOrInFlightDoesNotToggle) {
  Tapping k({.dice = 6});
  DiceTable& t = k.t;
  t.Roll({1, 1, 1, 1, 1, 1}, 2);
  t.driver().Frames(6);
  ASSERT_TRUE(t.die(3).samplePlaying);
  (void)t.driver().TapOnTable("Dice3");  // it may move out from under the touch: either way
  EXPECT_FALSE(t.die(3).kept);
  ASSERT_TRUE(t.Land());
  // The tap itself must succeed here, so the unchanged die shows that the toggle was refused and
  // not that the touch missed.
  ASSERT_TRUE(t.driver().TapOnTable("Dice3"));
  EXPECT_FALSE(t.die(3).kept) << "landed on the board, not yet in its slot";
  EXPECT_TRUE(k.Sounds().empty());
}

TEST(DiceTaps, TheDriverRefusesTapsAPersonCouldNotMake) {
  Tapping k({.dice = 5});
  DiceTable& t = k.t;
  t.Roll({1, 2, 3, 4, 5}, 1);
  ASSERT_TRUE(t.Land());
  ASSERT_TRUE(t.StackAll());
  // With five dice the indices run from 0 to 4, so Dice5 is the hidden sixth die.
  const auto hidden = t.driver().TapOnTable("Dice5");
  EXPECT_FALSE(hidden);
  EXPECT_NE(std::string(hidden.message()).find("not shown"), std::string::npos) << hidden.message();

  // Die 1 straight behind die 0 as the camera looks.
  const gfx::space3d::Camera camera = t.engine().FindComponent<view3d::TableView>()->ViewCamera();
  const glm::vec3 front = t.die(0).node().WorldPosition();
  // Moves die 1 two units further along the line from the camera through die 0, which puts die 0
  // in front of it on screen.
  t.die(1).node().SetWorldPosition(front + glm::normalize(front - camera.position) * 2.0f);
  const auto covered = t.driver().TapOnTable("Dice1");
  EXPECT_FALSE(covered);
  EXPECT_NE(std::string(covered.message()).find("behind \"Screen/GameTable/Dice/Dice0\""), std::string::npos)
      << covered.message();

  // Far enough to the side to leave the camera's view.
  t.die(2).node().SetWorldPosition({40, 0.5f, 0});
  const auto off = t.driver().TapOnTable("Dice2");
  EXPECT_FALSE(off);
  EXPECT_NE(std::string(off.message()).find("off the view"), std::string::npos) << off.message();
  EXPECT_TRUE(k.Sounds().empty());
}

// Measures from the real camera to each slot and to each die's orgPos, so moving either in the
// scene, or the camera, is caught.
TEST(DiceTaps, EveryKeepSlotLiesWellWithinReachOfTheCamera) {
  DiceTable t({.dice = 6});
  const glm::vec3 camera = t.engine().FindComponent<view3d::TableView>()->ViewCamera().position;
  for (int i = 0; i < 6; ++i) EXPECT_LT(glm::distance(camera, t.slot(i).node().WorldPosition()), 16.0f) << i;
  for (int i = 0; i < 6; ++i) EXPECT_LT(glm::distance(camera, t.die(i).orgPos), 16.0f) << i;
}

}  // namespace
}  // namespace dice_test

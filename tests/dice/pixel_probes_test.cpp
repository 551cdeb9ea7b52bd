// What the player reads off the table, read from the drawn pixels: each landed die's top
// face by its pips, the keep markers, and no sixth die with five.
#include <gtest/gtest.h>

#include "platform/gfx/offscreen_screen.h"
#include "platform/gfx/space3d/die_faces.h"
#include "platform/view3d/table_view.h"
#include "tests/dice/dice_table.h"

namespace dice_test {
namespace {

int Luma(gfx::Color c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

class Probe {
 public:
  explicit Probe(DiceTable& t) : t_(t), camera_(t.engine().FindComponent<view3d::TableView>()->ViewCamera()) {}

  gfx::Color At(const glm::vec3& world) const {
    const auto p = camera_.WorldToScreen(world);
    EXPECT_TRUE(p);
    return p ? t_.driver().offscreen()->PixelAt(static_cast<int>(p->x), static_cast<int>(p->y)) : gfx::Color{};
  }

  // The pips of the face on top: dark centre, dark corners, dark edge middles, read
  // from the picture at the pip places; -1 when the pattern is no face.
  int TopFace(const ::Dice& die) const {
    const glm::mat4 world = die.model()->WorldMatrix();
    const glm::quat turn = die.model()->WorldRotation();
    for (const gfx::space3d::DieFace& face : gfx::space3d::DieFaces()) {
      if (glm::dot(turn * face.normal, glm::vec3(0, 1, 0)) < 0.9f) continue;
      const glm::vec3 right = glm::cross(face.up, face.normal);
      const auto dark = [&](float a, float b) {
        // Pips sit 60 of the image's 256 pixels off the centre.
        const glm::vec3 local = face.normal * 0.5f + (right * a + face.up * b) * (60.0f / 256.0f);
        return Luma(At(glm::vec3(world * glm::vec4(local, 1)))) < 100;
      };
      const int centre = dark(0, 0);
      const int corners = dark(-1, -1) + dark(1, -1) + dark(1, 1) + dark(-1, 1);
      const int sides = dark(-1, 0) + dark(1, 0) + dark(0, -1) + dark(0, 1);
      const int signature = centre * 100 + corners * 10 + sides;
      switch (signature) {
        case 100: return 1;
        case 20: return 2;
        case 120: return 3;
        case 40: return 4;
        case 140: return 5;
        case 42: return 6;
        default: return -signature;
      }
    }
    return 0;
  }

 private:
  DiceTable& t_;
  gfx::space3d::Camera camera_;
};

TEST(DicePixels, EachLandedDieShowsTheSimulationsFaceInItsPips) {
  DiceTable t({.dice = 6, .drawing = testkit::DriverOptions::Drawing::Offscreen, .step_seconds = 0.1});
  const std::vector<std::vector<int>> rolls{{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {3, 3, 6, 1, 4, 2}};
  int sample = 2;
  for (const std::vector<int>& roll : rolls) {
    t.cup().ResetDices(nullptr);
    t.Roll(roll, sample++);
    ASSERT_TRUE(t.Land());
    t.driver().Frames(1);
    const Probe probe(t);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(probe.TopFace(t.die(i)), roll[static_cast<size_t>(i)]) << "die " << i;
  }
}

TEST(DicePixels, MarkersShowAtKeptSlotsAndNoSixthDieIsDrawnWithFive) {
  DiceTable t({.dice = 5, .drawing = testkit::DriverOptions::Drawing::Offscreen, .step_seconds = 0.1});
  const glm::vec3 sixth_start = t.die(5).orgPos;
  t.driver().Frames(1);
  const Probe before(t);
  EXPECT_LT(Luma(before.At(sixth_start)), 150) << "the sixth die is drawn at its start pose";
  t.Roll({4, 1, 5, 2, 6}, 6);
  ASSERT_TRUE(t.Land());
  ASSERT_TRUE(t.StackAll());
  ASSERT_TRUE(t.die(0).Toggle());
  ASSERT_TRUE(t.die(4).Toggle());
  t.driver().Frames(1);
  const Probe probe(t);
  for (int i = 0; i < 5; ++i) {
    const StackPosition& slot = *t.die(i).stackPosition;
    // The check's corner, (54, 96) of its 128 pixels, on the marker 0.6 wide.
    const glm::vec3 marker = slot.node().WorldPosition() + glm::vec3(0, -0.49f, 0.9f);
    const gfx::Color c = probe.At(marker + glm::vec3(-10.0f / 128 * 0.6f, 0, 32.0f / 128 * 0.6f));
    const bool green = c.g > c.r + 40 && c.g > c.b + 20;
    EXPECT_EQ(green, t.die(i).kept) << "slot of die " << i;
    EXPECT_EQ(probe.TopFace(t.die(i)), (std::vector<int>{4, 1, 5, 2, 6})[static_cast<size_t>(i)]) << "die " << i;
  }
  EXPECT_LT(Luma(probe.At(t.slot(5).node().WorldPosition())), 150) << "a die in the sixth slot";
  EXPECT_LT(Luma(probe.At(sixth_start)), 150) << "the sixth die is drawn at its start pose";
}

}  // namespace
}  // namespace dice_test

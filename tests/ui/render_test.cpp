/*
 * Draws the table scene into an offscreen image and checks what can be seen and what can be hit.
 * One test samples single pixels for flat colours and counts matching pixels in boxes for text and
 * dice, whose exact shapes may vary. The other projects a die to the screen and casts a ray back
 * through that point. Both need at least one frame before they look at anything.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/atomic_file.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/testing/driver.h"
#include "platform/view3d/table_view.h"

namespace ui_test {
namespace {

// Compares each colour channel on its own and ignores alpha. With a tolerance of 4, 0x8F matches
// 0x93 but not 0x94.
bool Near(gfx::Color a, gfx::Color b, int tolerance = 4) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The table scene drawn for real, offscreen at half the reference size.
class RenderTest : public ::testing::Test {
 protected:
  static testkit::DriverOptions Make() {
    testkit::DriverOptions o;
    o.assets_dir = QUINTRA_TEST_ASSETS;
    o.size = {540, 960};
    o.drawing = testkit::DriverOptions::Drawing::Offscreen;
    // A failed ASSERT_TRUE leaves only this lambda: the scene is then not loaded, but the test
    // body still runs.
    o.setup = [](engine::Engine& e) {
      auto text = core::ReadWholeFile(std::filesystem::path(QUINTRA_UI_FIXTURES) / "scenes/Table.json");
      ASSERT_TRUE(text);
      // The text must be registered under the name before Load can ask for it.
      e.scenes().RegisterText("Table", *text);
      e.scenes().Load("Table");
    };
    return o;
  }
  gfx::Color At(int x, int y) { return d.offscreen()->PixelAt(x, y); }
  // The right and bottom edges are left out, so a box 10 wide covers 10 columns.
  int CountInBox(const gfx::Rect& r, const std::function<bool(gfx::Color)>& want) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) n += want(At(x, y));
    return n;
  }
  testkit::Driver d{Make()};
};

TEST_F(RenderTest, FixtureSceneShowsItsColoursTextAndDice) {
  ASSERT_NE(d.offscreen(), nullptr);
  d.Frames(2);
  const auto out = std::filesystem::path(QUINTRA_SCREENSHOT_DIR) / "engine_fixture_table.png";
  std::filesystem::create_directories(out.parent_path());
  ASSERT_TRUE(d.SaveScreenshot(out));
  EXPECT_GT(std::filesystem::file_size(out), 1000u);

  EXPECT_TRUE(Near(At(20, 20), {0xC0, 0x30, 0x30, 255})) << "banner";
  // The panel checked next lies over this green. Half white and half 0x1E gives (255 + 30) / 2 =
  // 142.5, hence the red value 0x8F.
  EXPECT_TRUE(Near(At(20, 400), {0x1E, 0x5A, 0x32, 255})) << "background";
  // A white panel at half opacity over the green background.
  EXPECT_TRUE(Near(At(270, 530), {0x8F, 0xAD, 0x99, 255}, 6));
  // The title's white letters inside the banner.
  EXPECT_GT(CountInBox({45, 25, 450, 100}, [](gfx::Color c) { return c.r > 230 && c.g > 230; }), 200);
  // The button's dark label on its light image.
  EXPECT_GT(CountInBox({145, 360, 250, 80}, [](gfx::Color c) { return c.r < 80 && c.g < 80; }), 50);
  // The dice are light cubes on the green table in the lower half.
  EXPECT_GT(CountInBox({0, 480, 540, 480}, [](gfx::Color c) { return c.r > 170 && c.g > 170 && c.b > 170; }), 2000);
}

TEST_F(RenderTest, TapsOnTheTableHitTheDieUnderThem) {
  d.Frames(1);
  const auto* view = d.Find("Table")->Get<view3d::TableView>();
  ASSERT_NE(view, nullptr);
  // Taking the point from the camera keeps the test valid when the die or the camera is moved in
  // the scene.
  const auto at = view->ViewCamera().WorldToScreen(d.Find("Die4")->WorldPosition());
  ASSERT_TRUE(at);
  auto hit = view3d::Raycast(d.engine(), {at->x, at->y}, 20.0f, gfx::space3d::LayerBit(3));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node->name(), "Die4");
  EXPECT_EQ(hit->node->tag(), "dice");
  // The same ray with another layer finds nothing, so the hit above depended on the layer mask.
  EXPECT_FALSE(view3d::Raycast(d.engine(), {at->x, at->y}, 20.0f, gfx::space3d::LayerBit(4)));
  EXPECT_FALSE(view3d::Raycast(d.engine(), {5, 700}, 20.0f));
}

}  // namespace
}  // namespace ui_test

// The play table as a person sees it, drawn offscreen; the pictures stay in
// build/<preset>/screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/dice/dice_table.h"

namespace dice_test {
namespace {

const std::filesystem::path kShots(QUINTRA_SCREENSHOT_DIR);

TEST(DiceScreenshots, SixDiceMidFlightAndLanded) {
  std::filesystem::create_directories(kShots);
  DiceTable t({.dice = 6, .drawing = testkit::DriverOptions::Drawing::Offscreen, .step_seconds = 0.05});
  t.Roll({1, 2, 3, 4, 5, 6}, 3);
  // At 0.05 seconds a step, 0.3 seconds is about six steps, early enough that the dice are still
  // in the air.
  t.driver().Seconds(0.3);
  EXPECT_TRUE(t.driver().SaveScreenshot(kShots / "dice_six_mid_flight.png"));
  ASSERT_TRUE(t.Land());
  t.driver().Frames(1);
  EXPECT_TRUE(t.driver().SaveScreenshot(kShots / "dice_six_landed.png"));
}

TEST(DiceScreenshots, FiveDiceInTheKeepRowTwoKept) {
  std::filesystem::create_directories(kShots);
  DiceTable t({.dice = 5, .drawing = testkit::DriverOptions::Drawing::Offscreen, .step_seconds = 0.05});
  t.Roll({3, 5, 1, 6, 2}, 8);
  ASSERT_TRUE(t.Land());
  ASSERT_TRUE(t.StackAll());
  // Toggling comes after StackAll because a die is kept from its slot in the row. Dice 1 and 3
  // were rolled as 5 and 6, so those are the two faces the picture shows as kept.
  ASSERT_TRUE(t.die(1).Toggle());
  ASSERT_TRUE(t.die(3).Toggle());
  t.driver().Frames(1);
  EXPECT_TRUE(t.driver().SaveScreenshot(kShots / "dice_five_keep_row.png"));
}

}  // namespace
}  // namespace dice_test

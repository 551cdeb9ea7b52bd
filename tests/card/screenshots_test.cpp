// Pictures of the play screen mid-match, four seats, the person's third roll with its
// bubbles: English and German with text labels, and the 21-row six-dice card.
#include <gtest/gtest.h>

#include "tap_player.h"

namespace card_test {
namespace {

// The build has to define the macro as a string literal; the folder itself is created just before
// the picture is saved.
const std::filesystem::path kShots(QUINTRA_SCREENSHOT_DIR);

// One picture to take. The file name without its extension also names the test, so it has to be
// unique.
struct Shot {
  const char* file;
  const char* language;
  int32_t mode;
};

class CardScreenshots : public ::testing::TestWithParam<Shot> {};

TEST_P(CardScreenshots, MidMatchWithBubbles) {
  const Shot s = GetParam();
  play_test::MatchAppOptions options;
  options.selfPlay = 0;
  options.language = s.language;
  // The test ends by saving what was drawn, so the driver needs a real drawing target.
  options.drawing = testkit::DriverOptions::Drawing::Offscreen;
  play_test::MatchApp m(options);
  ASSERT_TRUE(m.app.WaitForMainMenu());
  Prefs::autoRoll = 0;
  Prefs::catIcons = 0;
  Prefs::diceanimation = Prefs::ANIMATION_AUS;
  if (s.mode == Prefs::MODUS_USER) {
    Prefs::usersettings_diceCount = 6;
    Prefs::usersettings_waterfall = 1;
    Prefs::useronepair = Prefs::usertwopair = Prefs::userthreepair = Prefs::usertwotripple = 1;
    Prefs::usersettings_poker = Prefs::userpoker = 1;
  }
  m.StartMatch({"human", "bot1", "bot1", "bot1"}, s.mode);
  ASSERT_TRUE(m.RunUntilSetUp());
  TapPlayer player(m);
  // Some turns in, then the person's third roll with its bubbles.
  bool ready = false;
  {
    // The turns leading up to the picture run without a canvas; the end of this scope restores it.
    Undrawn fast(m.app.driver());
    for (int i = 0; i < play_test::kMatchFrames && !ready; ++i) {
      const Sim::Frame* f = m.Frame();
      // Tested before Step, because on a third roll Step would tap a bubble and the moment would
      // be gone. Two commits beforehand put some points on the card.
      ready = player.commitTaps >= 2 && f && f->Global().CurrentTurn.RollCount == 3 && m.game().PersonMayAct() &&
              m.game().BubblesInteractable;
      if (!ready) player.Step();
    }
  }
  ASSERT_TRUE(ready);
  // Draws again with the canvas back in place, since the last frames were run without one.
  m.app.driver().Frames(2);
  EXPECT_TRUE(player.faults.empty());
  std::filesystem::create_directories(kShots);
  EXPECT_TRUE(m.app.driver().SaveScreenshot(kShots / s.file));
}

INSTANTIATE_TEST_SUITE_P(Languages, CardScreenshots,
                         ::testing::Values(Shot{"card_mid_match_en.png", "en", Prefs::MODUS_CLASSIC},
                                           Shot{"card_mid_match_de.png", "de", Prefs::MODUS_CLASSIC},
                                           Shot{"card_six_dice_21_rows.png", "en", Prefs::MODUS_USER}),
                         [](const auto& info) {
                           // gtest allows no dot in a test name, so "card_mid_match_en.png"
                           // becomes "card_mid_match_en".
                           std::string n = info.param.file;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace card_test

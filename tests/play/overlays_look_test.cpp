// The rules overlay and the result screen drawn offscreen: every shown text fits its
// box in all ten languages, and screenshots go to build/<preset>/screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "../screens/text_fit.h"
#include "fake_game_ui.h"
#include "match_app.h"
#include "play/info/game_info.h"

namespace play_test {
namespace {

const std::filesystem::path kShots = QUINTRA_SCREENSHOT_DIR;

// Four seats of a finished six-dice match, the person here the winner.
void FinishedMatch(int32_t modus) {
  // The mode and seat count go in before Clear and Init, so the players and scores filled in below
  // belong to this match and not to one left by an earlier pass.
  Prefs::modus = modus;
  Prefs::SetModus(modus);
  Globals::playerCount = 4;
  GameData::Clear();
  GameData::Init();
  const char* names[] = {"Anna", "Oliver", "Emma", "Jack"};
  for (int32_t i = 0; i < 4; ++i) {
    Player& p = GameData::player[static_cast<size_t>(i)];
    p.id = i;
    p.playername = names[i];
    p.active = true;
    p.me = i == 0;
    p.bot = i != 0;
    p.avatar = i == 0 ? 3 : 0;
    p.endState = i == 0 ? Sim::EndState::Win : Sim::EndState::Lost;
    // Seats 0 to 3 get 30, 25, 20 and 15, so the card agrees with the Win given to seat 0 and the
    // Lost given to the rest.
    GameData::GetCategoryByType(Sim::CategoryType::Chance)->SetScore(i, 30 - 5 * i);
  }
}

shell_test::AppOptions Drawn(const std::string& language) {
  shell_test::AppOptions options;
  options.language = language;
  options.drawing = testkit::DriverOptions::Drawing::Offscreen;
  options.prepare = [](ShellContext&, engine::SettingsStore& store) { store.SetInt("prevs_language", 1); };
  return options;
}

::testing::AssertionResult Show(shell_test::ShellApp& app, std::string_view scene) {
  // A result is returned instead of asserting here, so the caller's ASSERT_TRUE ends the test
  // itself and can add the language to the message.
  if (!shell_test::UndrawnUntil(app.driver(), [&] { return app.SceneLoaded(scene); })) {
    return ::testing::AssertionFailure() << "no " << scene;
  }
  // Callers measure texts or take a picture right after this, so the scene gets another half
  // second once it is loaded.
  shell_test::UndrawnSeconds(app.driver(), 0.5);
  return ::testing::AssertionSuccess();
}

TEST(OverlaysLook, EveryTextFitsInEveryLanguage) {
  for (const std::string& language : shell_test::kLanguages) {
    shell_test::ShellApp app(Drawn(language));
    ASSERT_TRUE(shell_test::UndrawnUntil(app.driver(),
                                         [] { return World::getInstance() && World::getInstance()->afterstart; }));
    for (const int32_t modus : {Prefs::MODUS_CLASSIC, Prefs::MODUS_6}) {
      FinishedMatch(modus);
      Game_Info::Open();
      ASSERT_TRUE(Show(app, "UI_Game_Info")) << language;
      EXPECT_EQ(shell_test::UnfitTexts(app.driver().engine(), "UI_Game_Info"), std::vector<std::string>{})
          << language << " " << modus;
      // Unloaded before the next mode, or Show could find the old overlay still loaded and the
      // texts of the wrong mode would be measured.
      World::getInstance()->UnloadScene("UI_Game_Info");
    }
    app.backend.logged_in = true;
    // GameData still holds the six-dice match from the loop's last pass, so the result screen is
    // checked with that card only.
    World::getInstance()->LoadScene("UI_Game_Result");
    ASSERT_TRUE(Show(app, "UI_Game_Result")) << language;
    EXPECT_EQ(shell_test::UnfitTexts(app.driver().engine(), "UI_Game_Result"), std::vector<std::string>{})
        << language;
  }
}

TEST(OverlaysLook, ScreenshotsOfARealMatch) {
  MatchApp m({.drawing = testkit::DriverOptions::Drawing::Offscreen});
  testkit::Driver& d = m.app.driver();
  ASSERT_TRUE(shell_test::UndrawnUntil(d, [&] { return World::getInstance() && !World::getInstance()->isloading; }));
  std::filesystem::create_directories(kShots);
  m.StartMatch({"human", "bot2", "bot2", "bot2"}, Prefs::MODUS_6);
  ASSERT_TRUE(shell_test::UndrawnUntil(d, [&] { return m.game().SetupStatus == SetupStatus::SetupComplete; }));
  Game_Info::Open();
  ASSERT_TRUE(Show(m.app, "UI_Game_Info"));
  // Show advances the app undrawn, so one ordinary frame has to run before there is a picture to
  // save.
  d.Frames(1);
  EXPECT_TRUE(d.SaveScreenshot(kShots / "rules_overlay_six_dice.png"));
  d.Back();
  ASSERT_TRUE(shell_test::UndrawnUntil(d, [&] { return !m.app.SceneLoaded("UI_Game_Info"); }));
  // The match is played with no canvas, which spares drawing up to kMatchFrames frames. The same
  // canvas must be back before the result screen is captured.
  gfx::Canvas* canvas = d.engine().canvas();
  d.engine().SetCanvas(nullptr);
  ASSERT_TRUE(m.RunUntilConfirmed(1));
  d.engine().SetCanvas(canvas);
  ASSERT_TRUE(Show(m.app, "UI_Game_Result"));
  d.Frames(1);
  EXPECT_TRUE(d.SaveScreenshot(kShots / "game_result.png"));
}

}  // namespace
}  // namespace play_test

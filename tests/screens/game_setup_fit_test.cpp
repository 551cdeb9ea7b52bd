// Every shown text of the game setup fits its box in all ten languages: the screen, the
// free-rules panel with six dice and every row, and with five.
#include <gtest/gtest.h>

#include "shell/screens/game_setup/game_setup.h"
#include "shell/world.h"
#include "shell_app.h"
#include "text_fit.h"

namespace shell_test {
namespace {

TEST(GameSetupFit, EveryTextFitsInEveryLanguage) {
  for (const std::string& language : kLanguages) {
    AppOptions options;
    options.language = language;
    options.drawing = testkit::DriverOptions::Drawing::Offscreen;
    // Free rules with every row on, four seats of every kind.
    options.prepare = [](ShellContext&, engine::SettingsStore& store) {
      store.SetInt("prevs_language", 1);
      store.SetInt("prevs_modus", 3);
      store.SetInt("prevs_usersettings_dicecount", 6);
      for (const char* row : {"prevs_useronepair", "prevs_usertwopair", "prevs_userthreepair", "prevs_usertwotripple"}) {
        store.SetInt(row, 1);
      }
      const int kinds[] = {2, 1, 2, 1};
      for (int i = 0; i < 4; ++i) store.SetInt("prevs_gegnerart" + std::to_string(i) + "neu", kinds[i]);
    };
    ShellApp app(options);
    testkit::Driver& d = app.driver();
    ASSERT_TRUE(UndrawnUntil(d, [] { return World::getInstance() && World::getInstance()->afterstart; })) << language;
    World::getInstance()->SwitchScreen("UI_Hauptmenu", "UI_Game_Setup");
    ASSERT_TRUE(UndrawnUntil(d, [&] { return app.SceneLoaded("UI_Game_Setup"); })) << language;
    UndrawnSeconds(d, 0.4);
    EXPECT_EQ(UnfitTexts(d.engine(), "UI_Game_Setup"), std::vector<std::string>{}) << language << ", panel shut";
    ASSERT_TRUE(app.TapWhenReady("ButtonFreeRules")) << language;
    UndrawnSeconds(d, 0.4);
    EXPECT_EQ(UnfitTexts(d.engine(), "UI_Game_Setup"), std::vector<std::string>{}) << language << ", six dice";
    ASSERT_TRUE(app.TapWhenReady("ButtonDice")) << language;
    d.Frames(2);
    EXPECT_EQ(UnfitTexts(d.engine(), "UI_Game_Setup"), std::vector<std::string>{}) << language << ", five dice";
  }
}

}  // namespace
}  // namespace shell_test

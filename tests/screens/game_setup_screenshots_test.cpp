// The game setup drawn offscreen, with and without its free-rules panel, kept in
// build/<preset>/screenshots for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "screen_app.h"
#include "text_fit.h"
#include "shell/world.h"

namespace shell_test {
namespace {

const std::filesystem::path kShots = QUINTRA_SCREENSHOT_DIR;

void Shoot(ShellApp& app, const std::string& name) {
  UndrawnSeconds(app.driver(), 0.6);
  app.driver().Frames(1);
  std::filesystem::create_directories(kShots);
  EXPECT_TRUE(app.driver().SaveScreenshot(kShots / (name + ".png")));
}

TEST(GameSetupScreenshots, SetupAndPanelInEnglishAndRussian) {
  for (const std::string language : {"en", "ru"}) {
    ShellApp app({.language = language, .drawing = testkit::DriverOptions::Drawing::Offscreen});
    // Drawing starts with the screen itself.
    ASSERT_TRUE(UndrawnUntil(app.driver(), [&] { return app.driver().IsActive("ButtonOffline") && !World::getInstance()->isloading; }));
    ASSERT_TRUE(OpenGameSetup(app));
    Shoot(app, "game_setup_" + language);
    if (language == "ru") {
      // A fresh Russian install plays classic rules: free rules first.
      ASSERT_TRUE(app.TapWhenReady("Toggle_GameMode_4"));
    }
    ASSERT_TRUE(app.TapWhenReady("ButtonFreeRules"));
    Shoot(app, "game_setup_panel_" + language);
  }
}

}  // namespace
}  // namespace shell_test

// Renders the shell's screens offscreen and keeps them as build artefacts
// (build/<preset>/screenshots), so a person can look at what the tests saw.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/popups/popup_alert_data.h"
#include "shell/hub/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

// The build passes the folder in as a string macro.
const std::filesystem::path kShots = QUINTRA_SCREENSHOT_DIR;

// Options for an app that really draws, but into an offscreen target, so no window is needed. With
// login_finished false the menu stays in its loading state.
AppOptions Drawn(std::string language = "en", bool login_finished = true) {
  AppOptions options;
  options.language = std::move(language);
  options.login_finished = login_finished;
  options.drawing = testkit::DriverOptions::Drawing::Offscreen;
  return options;
}

void Shoot(ShellApp& app, const std::string& name) {
  // Let fades settle, then draw once more.
  app.driver().Seconds(0.6);
  // Does nothing if the folder exists, so each test can run alone or in any order.
  std::filesystem::create_directories(kShots);
  EXPECT_TRUE(app.driver().SaveScreenshot(kShots / (name + ".png")));
  // A rough check that an image was written at all; what it shows is left to a person.
  EXPECT_TRUE(std::filesystem::file_size(kShots / (name + ".png")) > 1000) << name;
}

TEST(Screenshots, MainMenu) {
  ShellApp app(Drawn());
  ASSERT_TRUE(app.WaitForMainMenu());
  Shoot(app, "main_menu");
}

TEST(Screenshots, MainMenuWithASavedGameInGerman) {
  AppOptions options = Drawn("de");
  // Fills the store before the app reads it. The language key makes this a later run, so the saved
  // game is loaded instead of being replaced by first-run defaults.
  options.prepare = [](ShellContext&, engine::SettingsStore& store) {
    store.SetInt("prevs_language", 1);
    store.SetString("prevs_saveGame", R"({"currentPlayer":0})");
    store.SetInt("prevs_saveGameAvailable", 1);
  };
  ShellApp app(options);
  ASSERT_TRUE(app.WaitForMainMenu());
  Shoot(app, "main_menu_de_saved_game");
}

TEST(Screenshots, MainMenuWhileLoggingIn) {
  ShellApp app(Drawn("en", false));
  // The loading text is the state wanted here, so this neither waits for the finished menu nor
  // uses Shoot, which would let another 0.6 seconds pass.
  ASSERT_TRUE(app.driver().RunUntil([&] { return app.Text("LoadingText") == "Loading..."; }));
  std::filesystem::create_directories(kShots);
  EXPECT_TRUE(app.driver().SaveScreenshot(kShots / "main_menu_loading.png"));
}

TEST(Screenshots, YesNoQuestion) {
  ShellApp app(Drawn());
  ASSERT_TRUE(app.WaitForMainMenu());
  World::getInstance()->makeAlert(0, "GameSetup_Popup_Information", "GameSetup_Spiel_Beenden", true,
                                  PopupAlertData::YES_NO_BUTTON);
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  Shoot(app, "popup_alert");
}

TEST(Screenshots, InputPopup) {
  ShellApp app(Drawn("fr"));
  ASSERT_TRUE(app.WaitForMainMenu());
  World::getInstance()->makeInput(20, 3, "Ton nom", "Saisis ton nom", "Chloé");
  ASSERT_TRUE(app.WaitForScene("UI_PopupInput"));
  Shoot(app, "popup_input");
}

}  // namespace
}  // namespace shell_test

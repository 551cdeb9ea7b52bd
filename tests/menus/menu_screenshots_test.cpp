// Each menu screen drawn offscreen, in Russian (the longest texts and another script),
// kept in build/<preset>/screenshots for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/settings_store.h"
#include "platform/ui/toggle.h"
#include "shell/prefs.h"
#include "menu_app.h"

namespace menu_test {
namespace {

const std::filesystem::path kShots = QUINTRA_SCREENSHOT_DIR;

// An existing folder is no error for create_directories, so the tests can run in any order or
// alone. The size check catches a picture that was written but is nearly empty; a second shot
// under the same name takes the same path, so names must differ.
void Shoot(ShellApp& app, const std::string& name) {
  app.driver().Seconds(0.1);
  std::filesystem::create_directories(kShots);
  EXPECT_TRUE(app.driver().SaveScreenshot(kShots / (name + ".png")));
  EXPECT_GT(std::filesystem::file_size(kShots / (name + ".png")), 1000u) << name;
}

// For UI_Statistic the button is not used, because OpenStatistics knows its own two taps. The file
// is both the picture's name and the test's name.
struct ScreenShot {
  std::string button;
  std::string scene;
  std::string file;
};

// One case per screen, so CTest can draw them side by side.
class EachScreen : public ::testing::TestWithParam<ScreenShot> {};

TEST_P(EachScreen, InRussian) {
  const ScreenShot& s = GetParam();
  ShellApp app(Drawn("ru"));
  ASSERT_TRUE(s.scene == "UI_Statistic" ? OpenStatistics(app) : Open(app, s.button, s.scene)) << s.file;
  Shoot(app, s.file);
}

// The last argument names each case after its file, as in info_ru. GoogleTest accepts only
// letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(MenuScreenshots, EachScreen,
                         ::testing::Values(ScreenShot{"ButtonMenu Info", "UI_Info", "info_ru"},
                                           ScreenShot{"ButtonInvite", "UI_Invite", "share_ru"},
                                           ScreenShot{"ButtonMenu Manual", "UI_Manual", "manual_page1_ru"},
                                           ScreenShot{"ButtonStats", "UI_Statistic", "statistics_empty_ru"}),
                         [](const auto& info) { return info.param.file; });

class SettingsTheme : public ::testing::TestWithParam<int> {};

TEST_P(SettingsTheme, InRussian) {
  {
    const int theme = GetParam();
    AppOptions options = Drawn("ru");
    // The theme is in the store before the screen opens, so the picture shows it without a tap.
    // LaterLaunch is called again because this prepare takes the place of the one from Drawn.
    options.prepare = [theme](ShellContext&, engine::SettingsStore& store) {
      LaterLaunch(store);
      store.SetInt("prevs_theme", theme);
    };
    ShellApp app(options);
    ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
    Shoot(app, "settings_theme" + std::to_string(theme) + "_ru");
  }
}

INSTANTIATE_TEST_SUITE_P(MenuScreenshots, SettingsTheme, ::testing::Values(1, 2, 3));

TEST(MenuScreenshots, StatisticsWithData) {
  AppOptions options = Drawn("ru");
  options.prepare = [](ShellContext&, engine::SettingsStore& store) {
    LaterLaunch(store);
    store.SetInt("prevs_stats_games0", 12);
    store.SetInt("prevs_stats_gameswon0", 7);
    store.SetInt("prevs_stats_quintra0", 3);
    store.SetInt("prevs_stats_bonus0", 5);
    // Names and points belong together by index: entry 0 is stored as prevs_stats_name_0_0 and
    // prevs_stats_punkte_0_0 with 312. The points fall from 312 to 150, and one name stands twice,
    // with 190 and 150, so the picture shows a repeated name and two scripts.
    const char* names[] = {"Аня", "Quintra-Fan", "Борис", "Velora Games", "Gast", "Velora Games"};
    const int points[] = {312, 287, 240, 190, 175, 150};
    for (int i = 0; i < 6; ++i) {
      store.SetString("prevs_stats_name_0_" + std::to_string(i), names[i]);
      store.SetInt("prevs_stats_punkte_0_" + std::to_string(i), points[i]);
    }
  };
  ShellApp app(options);
  ASSERT_TRUE(OpenStatistics(app));
  Shoot(app, "statistics_data_ru");
}

TEST(MenuScreenshots, ASecondManualPage) {
  ShellApp manual(Drawn("ru"));
  ASSERT_TRUE(Open(manual, "ButtonMenu Manual", "UI_Manual"));
  // The tab is tapped directly, as Open has already waited until no touch block is up.
  ASSERT_TRUE(manual.driver().Tap("ManualTab3"));
  Shoot(manual, "manual_page3_ru");
}

}  // namespace
}  // namespace menu_test

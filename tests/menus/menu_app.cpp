/*
 * Brings a ShellApp from its start to a settled menu screen. The option builders put the settings
 * of a later launch into the store through prepare; Open then waits for the main menu, taps and
 * leaves the waiting to Settled, and OpenStatistics uses Open for the profile hub before it taps
 * on. Both stop at the first failed step and name it in their result.
 */
#include "menu_app.h"

#include <algorithm>

namespace menu_test {

void LaterLaunch(engine::SettingsStore& store) {
  store.SetInt("prevs_language", 1);
  store.SetInt("plx_first", 1);
}

AppOptions LaterLaunchOptions(std::string language) {
  AppOptions options;
  options.language = std::move(language);
  // A test that assigns its own prepare replaces this one and has to call LaterLaunch itself.
  options.prepare = [](ShellContext&, engine::SettingsStore& store) { LaterLaunch(store); };
  return options;
}

AppOptions Drawn(std::string language) {
  AppOptions options = LaterLaunchOptions(std::move(language));
  options.drawing = testkit::DriverOptions::Drawing::Offscreen;
  return options;
}

// The block must be gone and, 0.35 seconds later, still be gone. A block that is up again at that
// moment gives false, not another wait.
bool Settled(ShellApp& app, std::string_view scene) {
  return app.WaitForScene(scene) &&
         app.driver().RunUntil([&] { return !app.driver().engine().input().touch_block(); }) &&
         (app.driver().Seconds(0.35), !app.driver().engine().input().touch_block());
}

::testing::AssertionResult Open(ShellApp& app, std::string_view button, std::string_view scene) {
  if (!app.WaitForMainMenu()) return ::testing::AssertionFailure() << "no main menu";
  app.driver().Seconds(0.5);
  if (auto tapped = app.TapWhenReady(button); !tapped) return tapped;
  if (!Settled(app, scene)) return ::testing::AssertionFailure() << std::string(scene) << " did not open";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult OpenStatistics(ShellApp& app) {
  if (auto hub = Open(app, "ButtonMenu Profil", "UI_Profil"); !hub) return hub;
  if (auto tapped = app.TapWhenReady("ButtonStats"); !tapped) return tapped;
  if (!Settled(app, "UI_Statistic")) return ::testing::AssertionFailure() << "UI_Statistic did not open";
  return ::testing::AssertionSuccess();
}

std::vector<std::string> MenuScreensLoaded(const ShellApp& app) {
  std::vector<std::string> shown;
  for (const std::string& s : app.LoadedScenes()) {
    for (std::string_view screen : {"UI_Statistic", "UI_Settings", "UI_Info", "UI_Invite", "UI_Manual", "UI_Profil"}) {
      if (s == screen) shown.push_back(s);
    }
  }
  return shown;
}

// The loaded screens are looked at once, right after the wait, so a menu screen still loaded
// beside the main menu gives false.
bool BackInMainMenu(ShellApp& app) { return app.WaitForMainMenu() && MenuScreensLoaded(app).empty(); }

}  // namespace menu_test

#pragma once
// Steps the menu tests share: a later launch's settings, opening a screen from the main
// menu the way a person does, and waiting until a screen takes taps.
#include <string>
#include <string_view>

#include "shell_app.h"

namespace menu_test {

using shell_test::AppOptions;
using shell_test::ShellApp;

// The settings of a later launch (no first-run values, no first-launch advert rule).
void LaterLaunch(engine::SettingsStore& store);
AppOptions LaterLaunchOptions(std::string language = "en");
AppOptions Drawn(std::string language = "en");

// Taps `button` in the main menu and waits until `scene` is loaded and its opening
// animation is over.
::testing::AssertionResult Open(ShellApp& app, std::string_view button, std::string_view scene);
// The statistics screen as a person opens it: the profile hub, then its tile.
::testing::AssertionResult OpenStatistics(ShellApp& app);
// Waits until `scene` is loaded and no touch block is up.
bool Settled(ShellApp& app, std::string_view scene);
// The main menu shown and no menu screen loaded.
bool BackInMainMenu(ShellApp& app);
// The screens of this issue that are loaded.
std::vector<std::string> MenuScreensLoaded(const ShellApp& app);

}  // namespace menu_test

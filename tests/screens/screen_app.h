#pragma once
// Opening the screens of this folder the way a person does, from the main menu.
#include "shell_app.h"

namespace shell_test {

// From the main menu's offline button to a setup screen a person can use.
inline ::testing::AssertionResult OpenGameSetup(ShellApp& app) {
  if (!app.WaitForMainMenu()) return ::testing::AssertionFailure() << "no main menu";
  if (auto tapped = app.TapWhenReady("ButtonOffline"); !tapped) return tapped;
  if (!app.WaitForScene("UI_Game_Setup")) return ::testing::AssertionFailure() << "no setup screen";
  testkit::Driver& d = app.driver();
  if (!d.RunUntil([&] { return !d.engine().input().touch_block() && d.IsActive("ButtonStart"); })) {
    return ::testing::AssertionFailure() << "the setup screen stays blocked";
  }
  d.Frames(2);
  return ::testing::AssertionSuccess();
}

}  // namespace shell_test

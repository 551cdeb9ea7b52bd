/*
 * Maps the loaded scenes to one back action without carrying it out. The checks run from the most
 * urgent to the least and the first match returns, so their order is the priority.
 */
#include "shell/hub/back_key.h"

#include <algorithm>

#include "shell/hub/screen_codes.h"

namespace shell {

BackDecision DecideBack(const std::vector<std::string>& loaded_scenes, bool touch_blocked) {
  using Kind = BackDecision::Kind;
  if (touch_blocked) return {Kind::Blocked};

  // If both popups are loaded, the one loaded first is cancelled.
  for (const std::string& scene : loaded_scenes) {
    if (scene == "UI_PopupInput") return {Kind::CancelInput};
    if (scene == "UI_PopupAlert") return {Kind::CancelAlert};
  }

  // The play screen is left to the last step, where its game-over popup is known.
  for (auto it = loaded_scenes.rbegin(); it != loaded_scenes.rend(); ++it) {
    // Scenes without a screen code are passed over, so the search goes on to the scene loaded
    // before them.
    const std::optional<int> code = ScreenOfScene(*it);
    if (code && *code != ScreenCodes::SCREEN_INGAME) return {Kind::JumpMenu, *code};
  }

  const bool game_over_open =
      std::find(loaded_scenes.begin(), loaded_scenes.end(), "UI_PopupGameover") != loaded_scenes.end();
  // Goes in load order, so whichever of main menu and play screen was loaded first decides.
  for (const std::string& scene : loaded_scenes) {
    if (scene == "UI_Hauptmenu") return {Kind::Quit};
    if (scene == "UI_Game") {
      return game_over_open ? BackDecision{Kind::ConfirmGameOver} : BackDecision{Kind::JumpMenu, ScreenCodes::SCREEN_INGAME};
    }
  }
  return {Kind::Nothing};
}

}  // namespace shell

/*
 * Registers overlay behaviours under the type names that scenes use, along with the methods that
 * can be reached by name. Both kinds of string must match the scene data exactly.
 */
#include "play/overlays_install.h"

#include "platform/engine/registry.h"
#include "play/hints/help_panel.h"
#include "play/hints/hint_manager.h"
#include "play/info/game_info.h"
#include "play/info/row_desc_info.h"
#include "play/result/game_result.h"

namespace play {

void InstallOverlays(engine::Registry& registry) {
  // HintManager stands for the whole set: once it is registered a second call does nothing, so it
  // must remain part of this list.
  if (registry.Has("HintManager")) return;
  registry.Register<HintManager>("HintManager");
  registry.Register<HelpPanel>("HelpPanel").Method("Off", &HelpPanel::Off);
  registry.Register<RowDescInfo>("RowDescInfo");
  registry.Register<Game_Info>("Game_Info").Method("Back", &Game_Info::Back).Method("SetTouchBlock", &Game_Info::SetTouchBlock);
  registry.Register<GameResult>("GameResult")
      .Method("Historie", &GameResult::Historie)
      .Method("Highscore", &GameResult::Highscore)
      .Method("Statistik", &GameResult::Statistik)
      .Method("OKPressed", &GameResult::OKPressed)
      .Method("UnloadAndBeenden", &GameResult::UnloadAndBeenden);
}

}  // namespace play

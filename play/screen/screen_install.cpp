/*
 * Ties the type and method names used by the scene files to the play screen's classes, so that a
 * loaded scene can create these behaviours and its buttons and animations can call them.
 */
#include "play/screen/screen_install.h"

#include "platform/engine/registry.h"
#include "play/card/bubble.h"
#include "play/card/paper.h"
#include "play/card/row.h"
#include "play/card/row_desc.h"
#include "play/card/row_field.h"
#include "play/card/throw_info.h"
#include "play/card/timer.h"
#include "play/screen/game_ui.h"
#include "play/screen/popup_gameover.h"

namespace play {

void InstallScreen(engine::Registry& registry) {
  // GameUI stands for the whole set: if it is registered, the rest is too, and a second call
  // changes nothing.
  if (registry.Has("GameUI")) return;
  registry.Register<Row>("Row");
  registry.Register<RowDesc>("RowDesc");
  registry.Register<RowField>("RowField");
  registry.Register<Bubble>("Bubble").Method("Commit", &Bubble::Commit);
  registry.Register<Paper>("Paper");
  registry.Register<ThrowInfo>("ThrowInfo");
  registry.Register<Timer>("Timer");
  // The names are what scenes refer to, so renaming one breaks its callers. "Beenden" is bound to
  // BeendenButton, because a button has no argument to pass for ask.
  registry.Register<GameUI>("GameUI")
      .Method("RollDicesButton", &GameUI::RollDicesButton)
      .Method("BackClicked", &GameUI::BackClicked)
      .Method("Back", &GameUI::Back)
      .Method("Neu", &GameUI::Neu)
      .Method("Beenden", &GameUI::BeendenButton)
      .Method("ToggleDiceAnimationPressed", &GameUI::ToggleDiceAnimationPressed)
      .Method("ToggleIconAndText", &GameUI::ToggleIconAndText)
      .Method("Info", &GameUI::Info)
      .Method("SetTouchBlock", &GameUI::SetTouchBlock);
  registry.Register<PopupGameover>("PopupGameover")
      .Method("okGameover", &PopupGameover::okGameover)
      .Method("MakeFrame", &PopupGameover::MakeFrame)
      .Method("SetTouchBlock", &PopupGameover::SetTouchBlock);
}

}  // namespace play

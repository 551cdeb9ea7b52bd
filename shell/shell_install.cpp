#include "shell/shell_install.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "shell/button_click_sound.h"
#include "shell/hauptmenu.h"
#include "shell/menu_button.h"
#include "shell/menu_manager.h"
#include "shell/popup_alert.h"
#include "shell/popup_info.h"
#include "shell/popup_input.h"
#include "shell/prefs.h"
#include "shell/start_main.h"
#include "shell/world.h"
#include "online/room_manager.h"
#include "play/controller/game.h"
#include "play/dice/dice_install.h"
#include "play/loader/game_loader.h"
#include "play/loader/runtime_config_container.h"

namespace shell {

namespace {

// The match's parts answer the hooks nobody else filled.
void FillMatchHooks(ShellHooks& hooks) {
  dice::FillThrowHooks(hooks);
  if (!hooks.loadGame) {
    hooks.loadGame = [](bool multiplayer, bool cont, bool ingame) {
      if (GameLoader* loader = GameLoader::Instance()) loader->Load(multiplayer, cont, ingame);
    };
  }
  if (!hooks.confirmGameOver) {
    hooks.confirmGameOver = [] {
      if (Game* game = Game::getInstance()) game->GameOverOK(1);
    };
  }
  if (!hooks.returnFromResult) {
    hooks.returnFromResult = [] {
      if (Game* game = Game::getInstance()) {
        game->OnBackToMainmenu();
        game->GUI = nullptr;
      }
      Prefs::LoadGegner();
    };
  }
}

}  // namespace

void Install(engine::Engine& engine, ShellContext context) {
  ui::Install(engine);
  FillMatchHooks(context.hooks);
  engine.Service<ShellContext>() = std::move(context);
  engine::Registry& r = engine.registry();
  if (r.Has("World")) return;
  if (!engine.scenes().BuildIndex("Main")) engine.scenes().Register("Main");

  r.Register<World>("World")
      .Method("TeaserClosePressed", &World::TeaserClosePressed)
      .Method("TeaserDownloadPressed", &World::TeaserDownloadPressed);
  r.Register<RoomManager>("RoomManager");
  r.Register<RuntimeConfigContainer>("RuntimeConfigContainer");
  r.Register<Game>("Game");
  dice::Register(r);
  r.Register<GameLoader>("GameLoader");
  r.Register<StartMain>("StartMain");
  r.Register<ButtonClickSound>("ButtonClickSound");
  r.Register<PopupAlert>("PopupAlert")
      .Method("OK", &PopupAlert::OK)
      .Method("Cancel", &PopupAlert::Cancel)
      .Method("Ignore", &PopupAlert::Ignore)
      .Method("SetTouchBlock", &PopupAlert::SetTouchBlock);
  r.Register<PopupInput>("PopupInput")
      .Method("OK", &PopupInput::OK)
      .Method("Cancel", &PopupInput::Cancel)
      .Method("SetTouchBlock", &PopupInput::SetTouchBlock);
  r.Register<PopupInfo>("PopupInfo");
  r.Register<MenuManager>("MenuManager");
  r.Register<MenuButton>("MenuButton")
      .Method("Pressed", &MenuButton::Pressed)
      .Method("PressedAnimEnd", &MenuButton::PressedAnimEnd)
      .Method("PressedAnimEndParam", &MenuButton::PressedAnimEndParam);
  r.Register<Hauptmenu>("Hauptmenu")
      .Method("ProfilPressed", &Hauptmenu::ProfilPressed)
      .Method("SettingsPressed", &Hauptmenu::SettingsPressed)
      .Method("Info", &Hauptmenu::Info)
      .Method("RulesPressed", &Hauptmenu::RulesPressed)
      .Method("OnlineButton", &Hauptmenu::OnlineButton)
      .Method("LoadingEnded", &Hauptmenu::LoadingEnded)
      .Method("AllReady", &Hauptmenu::AllReady)
      .Method("SetTouchBlock", &Hauptmenu::SetTouchBlock)
      .Method("onLowRating", &Hauptmenu::onLowRating)
      .Method("onHighRating", &Hauptmenu::onHighRating);
}

}  // namespace shell

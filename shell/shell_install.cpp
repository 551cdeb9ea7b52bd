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
#include "shell/screens/game_setup/game_setup.h"
#include "shell/start_main.h"
#include "shell/world.h"
#include "online/room_manager.h"
#include "play/controller/game.h"
#include "play/dice/dice_install.h"
#include "play/loader/game_loader.h"
#include "play/loader/runtime_config_container.h"
#include "play/hints/hint_manager.h"
#include "play/overlays_install.h"
#include "play/screen/game_ui.h"
#include "play/screen/screen_install.h"
#include "play/state/game_data.h"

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
  if (!hooks.requestLeaveMatch) {
    hooks.requestLeaveMatch = [] {
      Game* game = Game::getInstance();
      if (!game) return;
      // With a play screen the request waits there until a person can act.
      if (auto* screen = dynamic_cast<GameUI*>(game->GUI)) {
        screen->BackClicked();
      } else {
        game->LeaveLocalMatch();
      }
    };
  }
  if (!hooks.winner) {
    hooks.winner = [] {
      const Player* best = GameData::GetPlayerWithID(GameData::GetWinnerID());
      if (!best) return std::pair<std::string, bool>{};
      return std::pair<std::string, bool>{best->GetAvatarTexture(), GameData::AmIWinner()};
    };
  }
  if (!hooks.confirmGameOver) {
    hooks.confirmGameOver = [] {
      if (Game* game = Game::getInstance()) game->GameOverOK(1);
    };
  }
  if (!hooks.killHintToasts) {
    hooks.killHintToasts = [] {
      if (HintManager* toasts = HintManager::Instance()) toasts->Kill();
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
  play::InstallOverlays(r);
  play::InstallScreen(r);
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
  r.Register<GameSetup>("GameSetup")
      .Method("Abbrechen", &GameSetup::Abbrechen)
      .Method("Freepressed", &GameSetup::Freepressed)
      .Method("SetTouchBlock", &GameSetup::SetTouchBlock)
      .Method("PlayersChanged", &GameSetup::PlayersChanged)
      .Method("EndInput1", &GameSetup::EndInput1)
      .Method("EndInput2", &GameSetup::EndInput2)
      .Method("EndInput3", &GameSetup::EndInput3)
      .Method("EndInput4", &GameSetup::EndInput4)
      .Method("LevelEasyClicked", &GameSetup::LevelEasyClicked)
      .Method("LevelMediumClicked", &GameSetup::LevelMediumClicked)
      .Method("LevelHardClicked", &GameSetup::LevelHardClicked)
      .Method("ModusClassicClicked", &GameSetup::ModusClassicClicked)
      .Method("Modus6Clicked", &GameSetup::Modus6Clicked)
      .Method("ModusUserClicked", &GameSetup::ModusUserClicked)
      .Method("PressWaterfall", &GameSetup::PressWaterfall)
      .Method("Press1Pair", &GameSetup::Press1Pair)
      .Method("Press2Pair", &GameSetup::Press2Pair)
      .Method("Press3Pair", &GameSetup::Press3Pair)
      .Method("Press2Tripple", &GameSetup::Press2Tripple)
      .Method("PressDiffPairsVal", &GameSetup::PressDiffPairsVal)
      .Method("Press1PairVariant", &GameSetup::Press1PairVariant)
      .Method("Press2PairVariant", &GameSetup::Press2PairVariant)
      .Method("Press3PairVariant", &GameSetup::Press3PairVariant)
      .Method("PressBonus", &GameSetup::PressBonus)
      .Method("PressSmall", &GameSetup::PressSmall)
      .Method("PressPoker", &GameSetup::PressPoker)
      .Method("PressFullhouse", &GameSetup::PressFullhouse)
      .Method("PressQuintra", &GameSetup::PressQuintra)
      .Method("PressDrilling", &GameSetup::PressDrilling)
      .Method("PressVierling", &GameSetup::PressVierling)
      .Method("DiceCountClicked", &GameSetup::DiceCountClicked);
}

}  // namespace shell

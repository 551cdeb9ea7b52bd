/*
 * Connects the shell to one engine in two steps: services first, then behaviours. Install fills
 * the hooks that are still empty while it holds its own copy of the context, and then moves that
 * copy into the engine, where the screens find it. After that it registers the behaviour types
 * under the names by which they and their methods can be found. The hooks filled here look up the
 * current game, loader or toasts at the moment of the call, so they can be set before any match
 * exists. A further call on the same engine replaces the services and hooks but leaves the
 * registered types alone.
 */
#include "shell/shell_install.h"

#include "engagement/engagement_install.h"
#include "engagement/hints/hints_install.h"
#include "engagement/social/social_install.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "shell/bridge/platform_helper.h"
#include "shell/menu/button_click_sound.h"
#include "shell/components/eventsystem_drag.h"
#include "shell/components/iphonex_wrapper.h"
#include "shell/components/theme_table.h"
#include "shell/components/theme_ui.h"
#include "shell/menu/hauptmenu.h"
#include "shell/menu/menu_button.h"
#include "shell/menu/menu_manager.h"
#include "shell/popups/popup_alert.h"
#include "shell/popups/popup_info.h"
#include "shell/popups/popup_input.h"
#include "shell/prefs.h"
#include "shell/screens/game_setup/game_setup.h"
#include "shell/screens/info/info.h"
#include "shell/screens/invite/invite.h"
#include "shell/screens/manual/manual.h"
#include "shell/screens/settings/settings_ui.h"
#include "shell/screens/statistics/statistiken.h"
#include "shell/hub/start_main.h"
#include "shell/hub/world.h"
#include "online/lobby/lobby_install.h"
#include "online/rooms/room_manager.h"
#include "play/controller/game.h"
#include "play/dice/dice_install.h"
#include "play/loader/game_loader.h"
#include "play/loader/runtime_config_container.h"
#include "play/hints/hint_manager.h"
#include "online/screens/screens_install.h"
#include "play/overlays_install.h"
#include "play/screen/game_ui.h"
#include "play/screen/screen_install.h"
#include "play/state/game_data.h"

namespace shell {

namespace {

// The match's parts answer the hooks nobody else filled.
void FillMatchHooks(ShellHooks& hooks) {
  dice::FillThrowHooks(hooks);
  // An empty std::function tests as false, so a hook the program has already set is kept. The same
  // test guards the other hooks below.
  if (!hooks.loadGame) {
    hooks.loadGame = [](bool multiplayer, bool cont, bool ingame) {
      // The loader is asked for at each call and not captured here, because none has to exist at
      // installation. Without one the call does nothing.
      if (GameLoader* loader = GameLoader::Instance()) loader->Load(multiplayer, cont, ingame);
    };
  }
  if (!hooks.requestLeaveMatch) {
    hooks.requestLeaveMatch = [] {
      Game* game = Game::getInstance();
      // Without a running game there is no match to leave, and the request is dropped.
      if (!game) return;
      // With a play screen the request waits there until a person can act.
      if (auto* screen = dynamic_cast<GameUI*>(game->GUI)) {
        // The cast gives null both for a game without a GUI and for a GUI of another type, so in
        // both cases the match is left directly, with no play screen to wait for.
        screen->BackClicked();
      } else {
        game->LeaveLocalMatch();
      }
    };
  }
  if (!hooks.winner) {
    hooks.winner = [] {
      const Player* best = GameData::GetPlayerWithID(GameData::GetWinnerID());
      // With no winner the value-initialised pair carries an empty path and false, which the alert
      // reads as no avatar and no glow.
      if (!best) return std::pair<std::string, bool>{};
      return std::pair<std::string, bool>{best->GetAvatarTexture(), GameData::AmIWinner()};
    };
  }
  if (!hooks.confirmGameOver) {
    hooks.confirmGameOver = [] {
      // Looks the game up when the popup is confirmed; if it has gone by then, the confirmation
      // has no effect.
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
        // GUI is cleared only after this call, so the game still has its screen while it handles
        // the return. From then on requestLeaveMatch takes the branch without a play screen.
        game->OnBackToMainmenu();
        game->GUI = nullptr;
      }
      // Stands outside the check for a game, so it runs even when the match controller is already
      // gone.
      Prefs::LoadGegner();
    };
  }
}

}  // namespace

// The context is taken by value: the hooks are completed in this local copy, and the caller's own
// object is not changed unless it was moved in.
void Install(engine::Engine& engine, ShellContext context) {
  ui::Install(engine);
  FillMatchHooks(context.hooks);
  // Like the match hooks, these have to be filled before the context is moved into the engine
  // below; later changes to the local copy would reach no screen.
  engagement::FillHooks(context.hooks);
  HintsManager::FillHooks(context.hooks);
  // Downloads are answered in the frame loop, with the other service callbacks.
  engine.RemoveHook("web requests");
  // The hook of an earlier call was removed above whether or not there is a service now, so a
  // second Install neither delivers twice nor keeps using the old pointer. The lambda holds the
  // bare pointer, so the web service must live as long as the hook.
  if (services::WebRequests* web = context.services.web) {
    engine.AddHook(engine::HookStage::Services, "web requests", [web] { web->Deliver(); });
  }
  // Downloaded pictures (the promotion icons) are drawn from the data folder.
  if (gfx::Canvas* canvas = engine.canvas(); canvas && !context.data_dir.empty()) canvas->SetDataRoot(context.data_dir);
  // The move leaves the local context in an unspecified state, so whatever reads it has to stand
  // above. Assigning replaces the context of an earlier call as a whole.
  engine.Service<ShellContext>() = std::move(context);
  engine::Registry& r = engine.registry();
  // "World" is the first type registered below and serves as the mark that registration has been
  // done. A repeated call ends here, with the new hooks and services already in place. A registry
  // that got "World" from elsewhere would receive none of the types below.
  if (r.Has("World")) return;
  // Adds the boot scene only when no index is found for it, so a scene list that already holds
  // "Main" keeps its order.
  if (!engine.scenes().BuildIndex("Main")) engine.scenes().Register("Main");

  // The strings are separate from the C++ names: the type and its methods are looked up by them.
  // Renaming a member changes only the pointer here, while changing a string also affects whatever
  // refers to it.
  r.Register<World>("World")
      .Method("TeaserClosePressed", &World::TeaserClosePressed)
      .Method("TeaserDownloadPressed", &World::TeaserDownloadPressed);
  r.Register<RoomManager>("RoomManager");
  engagement::Register(r);
  r.Register<RuntimeConfigContainer>("RuntimeConfigContainer");
  r.Register<Game>("Game");
  dice::Register(r);
  r.Register<GameLoader>("GameLoader");
  // The installers of the other layers get only the registry. They share the "World" check above,
  // so a repeated Install does not run them again.
  play::InstallOverlays(r);
  online::InstallScreens(r);
  play::InstallScreen(r);
  online::InstallLobby(r);
  r.Register<StartMain>("StartMain");
  HintsManager::Register(r);
  SocialManager::Register(r);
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
  // EndInput1 to EndInput4 are registered as four names, one method each, so a new input needs its
  // own method and its own entry here.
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
  // Called last and behind the same check, so Install runs it at most once per registry.
  RegisterMenuScreens(r);
}

// Needs only a registry, neither an engine nor a context, so the menu screens can be registered on
// their own. It makes no check of its own for names already known; after Install, calling it again
// would register the same names a second time.
void RegisterMenuScreens(engine::Registry& r) {
  r.Register<PlatformHelper>("PlatformHelper");
  r.Register<ThemeTable>("ThemeTable");
  r.Register<ThemeUI>("ThemeUI");
  r.Register<EventsystemDrag>("EventsystemDrag");
  r.Register<iPhoneX_Wrapper>("iPhoneX_Wrapper");
  r.Register<Resolution_Wrapper>("Resolution_Wrapper").Method("wrapScreen", &Resolution_Wrapper::wrapScreen);
  // The three Modus methods lead to slots 0, 1 and 2 of one shared handler, while OnlinePressed
  // has its own. DeleteStatsSure, onPressed and onInvited are public too but have no entry here,
  // so they cannot be found by name through this registration.
  r.Register<Statistiken>("Statistiken")
      .Method("Back", &Statistiken::Back)
      .Method("ModusClassicPressed", &Statistiken::ModusClassicPressed)
      .Method("Modus5Pressed", &Statistiken::Modus5Pressed)
      .Method("Modus6Pressed", &Statistiken::Modus6Pressed)
      .Method("OnlinePressed", &Statistiken::OnlinePressed)
      .Method("HighscorePressed", &Statistiken::HighscorePressed)
      .Method("DeleteStats", &Statistiken::DeleteStats)
      .Method("SetTouchBlock", &Statistiken::SetTouchBlock);
  r.Register<SettingsUI>("SettingsUI")
      .Method("Profil", &SettingsUI::Profil)
      .Method("Manual", &SettingsUI::Manual)
      .Method("Back", &SettingsUI::Back)
      .Method("SetTouchBlock", &SettingsUI::SetTouchBlock)
      .Method("PressAutoRoll", &SettingsUI::PressAutoRoll)
      .Method("PressBestmove", &SettingsUI::PressBestmove)
      .Method("PressHelp", &SettingsUI::PressHelp)
      .Method("PressSound", &SettingsUI::PressSound)
      .Method("PressVibrationen", &SettingsUI::PressVibrationen)
      .Method("PressSpeed", &SettingsUI::PressSpeed)
      .Method("PressDiceAnims", &SettingsUI::PressDiceAnims)
      .Method("Theme1", &SettingsUI::Theme1)
      .Method("Theme2", &SettingsUI::Theme2)
      .Method("Theme3", &SettingsUI::Theme3)
      .Method("PressGDPROptions", &SettingsUI::PressGDPROptions)
      .Method("PressAd", &SettingsUI::PressAd);
  r.Register<Info>("Info")
      .Method("Back", &Info::Back)
      .Method("VeloragamesLink", &Info::VeloragamesLink)
      .Method("FacebookLink", &Info::FacebookLink)
      .Method("Impressum", &Info::Impressum)
      .Method("AGBLink", &Info::AGBLink)
      .Method("DatenschutzLink", &Info::DatenschutzLink)
      .Method("Rate", &Info::Rate)
      .Method("Feedback", &Info::Feedback)
      .Method("DornaviTest", &Info::DornaviTest)
      .Method("SetTouchBlock", &Info::SetTouchBlock);
  r.Register<Invite>("Invite")
      .Method("Back", &Invite::Back)
      .Method("Email", &Invite::Email)
      .Method("TwitterShare", &Invite::TwitterShare)
      .Method("WhatsappShare", &Invite::WhatsappShare)
      .Method("FBShare", &Invite::FBShare)
      .Method("InstagramShare", &Invite::InstagramShare)
      .Method("SetTouchBlock", &Invite::SetTouchBlock);
  // The method is registered as "back" in lower case, unlike "Back" on the other screens, and
  // references have to use this spelling.
  r.Register<Manual>("Manual").Method("back", &Manual::back).Method("SetTouchBlock", &Manual::SetTouchBlock);
}

}  // namespace shell

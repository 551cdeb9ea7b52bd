// The end of a match: the runs stopped (online, the room left within a bound), the
// game-over popup with its result, statistics and analytics, and the way on.
#include "online/rooms/room_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "play/controller/game.h"
#include "play/controller/game_over_table.h"
#include "play/loader/game_loader.h"
#include "play/state/game_data.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

namespace {

constexpr std::string_view kResultScene = "UI_Game_Result";
constexpr std::string_view kGameOverScene = "UI_PopupGameover";
constexpr double kAdvertPause = 1.0;

// Waits while `busy` holds, at most `limit` seconds; false when the limit ran out.
engine::Routine WaitBounded(std::function<bool()> busy, double limit, bool& inTime) {
  const double until = engine::Engine::Current()->clock().unscaled_time() + limit;
  while (busy() && engine::Engine::Current()->clock().unscaled_time() < until) co_await engine::nextFrame();
  inTime = !busy();
}

}  // namespace

void Game::ShutDownSimulation() { StartRoutine(ShutDown(std::nullopt)); }

void Game::ShutDownSimulation(Sim::EndReason reason) { StartRoutine(ShutDown(reason)); }

engine::Routine Game::ShutDown(std::optional<Sim::EndReason> reason) {
  engine().Service<SimulationRunners>().StopAll();
  if (W && W->multiplayer && RoomManager::Connected()) {
    bool inTime = true;
    if (RoomManager::InRoom()) {
      RoomManager::LeaveRoom();
      co_await WaitBounded([] { return RoomManager::InRoom(); }, kRoomWaitSeconds, inTime);
      if (!inTime) Debug::LogWarning("Raum nach " + std::to_string(kRoomWaitSeconds) + " s nicht verlassen");
    }
    RoomManager::Disconnect();
    co_await WaitBounded([] { return RoomManager::Connected(); }, kRoomWaitSeconds, inTime);
    if (!inTime) Debug::LogWarning("Verbindung nach " + std::to_string(kRoomWaitSeconds) + " s nicht getrennt");
  }
  if (reason) ShowGameOverRequester(*reason);
}

void Game::ShowGameOverRequester(Sim::EndReason reason) {
  if (!W) W = World::getInstance();
  if (!W) return;
  const bool online = W->multiplayer;
  const std::string multiplayerText = online ? "True" : "False";
  if (engine::SettingsStore* store = W->context().store; store && !store->HasKey("FinishFirstGame")) {
    store->SetInt("FinishFirstGame", 1);
    store->Save();
    W->AddEvent("FinishFirstGame", services::EventParams{{"multiplayer", multiplayerText}}, true);
  }
  if (W->IsSceneLoaded("UI_Game_Info") && MenuManager::instance) {
    MenuManager::instance->Clicked(3);
    MenuManager::pressed = 7;
  }
  ended = true;
  W->Vibrate();
  const Player* me = GameData::GetMe();
  const Sim::EndState own = me ? me->endState : Sim::EndState::None;
  if (!online) Prefs::ClearSaveGame(true, false);
  W->context().hooks.achievementsGameEnd();

  const GameOverEntry entry = GameOverTableEntry(reason, own, Globals::playerCount);
  // The game-over popup of the play screen; the plain alert while this build has none.
  const int counter = W->SceneExists(kGameOverScene) ? 1 : 0;
  okToken_ = PopupAlertData::okPressed.Subscribe([this](int answer) { GameOverOK(answer); });
  W->makeAlert(counter, entry.headline, entry.text, true, PopupAlertData::OK_BUTTON);
  W->playSound(entry.sound);
  if (entry.successHaptic) W->context().hooks.successHaptic();

  W->StatWork(own);
  W->TrackStartEndGame(false, online, entry.result);
  if (GUI) GUI->HideGameInterface();
  if (Globals::SELFPLAY > 0) selfPlayOkAt_ = engine().clock().time() + 1.0;
}

void Game::GameOverOK(int /*result*/) {
  if (!ended) return;
  ended = false;
  selfPlayOkAt_ = -1;
  if (okToken_) PopupAlertData::okPressed.Unsubscribe(*okToken_);
  okToken_.reset();
  ++matchesConfirmed_;
  bool advert = false;
  const BackendLogin* backend = W ? W->context().backend : nullptr;
  const bool joining = backend && !backend->soll_joinen.empty();
  if (Globals::SELFPLAY == 0 && !joining && W) advert = W->context().hooks.showInterstitial();
  PopupAlertData::counter = 0;
  if (!W || !W->SceneExists(kResultScene)) {
    Debug::Log("Kein Ergebnisbildschirm in diesem Build, zurück zum Hauptmenü");
    ReturnToMainMenu();
    return;
  }
  StartRoutine(ShowResultScreen(advert));
}

engine::Routine Game::ShowResultScreen(bool afterAdvert) {
  // The game over may have been told by the plain alert (this build has no game-over
  // popup) and confirmed without it (self-play, a second way to OK): it goes too.
  if (afterAdvert) {
    W->UnloadScene(kGameOverScene);
    W->UnloadScene("UI_PopupAlert");
    co_await engine::seconds(kAdvertPause);
    W->LoadScene(kResultScene);
  } else {
    W->LoadScene(kResultScene);
    W->UnloadScene(kGameOverScene);
    W->UnloadScene("UI_PopupAlert");
  }
}

void Game::LeaveLocalMatch() {
  if (GUI) return;  // the play screen carries the request out itself
  if (GameLoader* loader = GameLoader::Instance()) loader->Stop();
  engine().Service<SimulationRunners>().StopAll();
  SetupStatus = ::SetupStatus::SetupStart;
  ReturnToMainMenu();
}

void Game::ReturnToMainMenu() {
  ResetDices();
  GUI = nullptr;
  Prefs::LoadGegner();
  if (!W) return;
  W->UnloadScene(kGameOverScene);
  W->UnloadScene("UI_PopupAlert");
  W->UnloadScene("UI_Game");
  W->LoadScene("UI_Hauptmenu");
  W->ShowHauptmenu();
}

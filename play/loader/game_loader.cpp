/*
 * Runs the start of a match as one coroutine. Load checks its preconditions, records the choice
 * and starts Loading, which creates the match and then polls SetupStatus once a frame until
 * OnSetupComplete changes it. Meanwhile OnCreatePlayer copies seated actors from the verified
 * frame into GameData::player. The failures Loading checks for end in Abandon, which stops the
 * simulation and returns to the main menu.
 */
#include "play/loader/game_loader.h"

#include "online/rooms/room_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "play/controller/game.h"
#include "play/state/game_data.h"
#include "shell/debug.h"
#include "shell/menu/menu_manager.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/components.h"
#include "sim/runtime_player.h"

namespace {

// A held load is not done before activation is allowed, so waiting for done() alone would never
// end; Loading goes on once progress reaches this value.
constexpr float kHeldLoadProgress = 0.9f;

}  // namespace

GameLoader* GameLoader::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindSingle<GameLoader>() : nullptr;
}

void GameLoader::Configure(engine::Params& params) { loadingText_ = engine::NodeRef(params.NodeAt("loadingText")); }

void GameLoader::Awake() {
  // A copy that loses the claim leaves claimed_ false, so its OnDestroy skips the unsubscribe.
  if (!engine().ClaimSingle(*this)) return;
  claimed_ = true;
  engine().KeepAcrossScenes(node());
  auto& events = engine().Service<SimulationRunners>().events();
  events.Subscribe<Sim::EventSetupComplete>(this, [this](const auto& e) { OnSetupComplete(e); });
  events.Subscribe<Sim::EventOnCreatePlayer>(this, [this](const auto& e) { OnCreatePlayer(e); });
}

void GameLoader::OnDestroy() {
  if (!claimed_) return;
  engine().Service<SimulationRunners>().events().Unsubscribe(this);
}

void GameLoader::Load(bool multiplayer, bool cont, bool ingame) {
  W = World::getInstance();
  G = Game::getInstance();
  // Loading and Abandon use W, and Loading uses G, without further checks, so both must be known
  // before the routine starts.
  if (!W || !G) {
    Debug::LogError("Spiel kann nicht laden: Hub oder Spielsteuerung fehlt");
    return;
  }
  if (multiplayer && !RoomManager::InRoom()) return;
  W->context().hooks.killHintToasts();
  W->multiplayer = multiplayer;
  W->continueGame = cont;
  continuing_ = cont;
  InGame = ingame;
  // After a fresh load a non-null GUI must mean the new play screen, which registers itself in
  // GameUI::Awake; a restart keeps the existing one.
  if (!InGame) G->GUI = nullptr;
  W->hintspaused = false;
  // Ends an earlier run first, so that two coroutines never drive the same SetupStatus and scene
  // load.
  Stop();
  routine_ = StartRoutine(Loading());
}

void GameLoader::Stop() {
  if (routine_) StopRoutine(routine_);
  routine_ = {};
  Running = false;
}

bool GameLoader::IsRunning() const { return routine_ && IsRoutineRunning(routine_); }

void GameLoader::ShowLoadingText(bool shown) {
  if (engine::Node* text = loadingText_.Get()) text->SetActive(shown);
}

engine::Routine GameLoader::Loading() {
  Running = true;
  ShowLoadingText(true);
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(99);
  MenuManager::pressed = 0;
  if (!InGame) {
    W->UnloadScene(W->multiplayer ? "UI_MatchMaking" : (W->continueGame ? "UI_Hauptmenu" : "UI_Game_Setup"));
  } else if (G->GUI) {
    G->GUI->SetScreenShown(false);
  }
  // Has to come before the match is created: a completion event arriving during creation would
  // otherwise be overwritten, and the wait below would run into its limit.
  G->SetupStatus = SetupStatus::SetupStart;
  co_await engine::nextFrame();

  if (!InGame) {
    asyncOperation = engine().scenes().LoadHeld("UI_Game");
    while (!asyncOperation->done() && !asyncOperation->failed() && asyncOperation->progress() < kHeldLoadProgress) {
      co_await engine::nextFrame();
    }
    if (asyncOperation->failed()) {
      Abandon("die Spielszene lädt nicht: " + asyncOperation->error());
      co_return;
    }
  }
  if (!W->continueGame) G->NewGame();
  const bool started = W->multiplayer ? W->CreateMultiPlayerGame() : W->CreateSinglePlayerGame();
  if (!started) {
    Abandon("die Simulation startet nicht");
    co_return;
  }
  // A restart keeps the play scene, so its card is rebuilt here; after a fresh load GameUI::Start
  // creates it.
  if (InGame && G->GUI) {
    G->GUI->DeleteScoreCard();
    G->GUI->CreateScoreCard();
  }
  W->SetColors();
  W->SortGegner();

  // Unscaled time keeps the limit in real seconds whatever the game speed: seating that starts at
  // 42.0 is given up at 52.0.
  const double giveUpAt = engine().clock().unscaled_time() + kSetupLimitSeconds;
  while (G->SetupStatus != SetupStatus::SetupComplete) {
    if (engine().clock().unscaled_time() >= giveUpAt) {
      Abandon("die Sitzverteilung kam nicht innerhalb von " + std::to_string(static_cast<int>(kSetupLimitSeconds)) + " s");
      co_return;
    }
    co_await engine::nextFrame();
  }

  ShowLoadingText(false);
  if (InGame) {
    W->SetTouchBlock(false);
    if (G->GUI) G->GUI->SetScreenShown(true);
  } else if (asyncOperation) {
    // Activation waits until seating is complete, so the play screen wakes to a filled seat table.
    asyncOperation->SetAllowActivation(true);
  }
  // Leaves the activated scene time to wake, since the code below reads the G->GUI that
  // GameUI::Awake sets.
  co_await engine::nextFrame();
  co_await engine::nextFrame();
  // A scene file is read when its held load activates.
  if (asyncOperation && asyncOperation->failed()) {
    Abandon("die Spielszene lädt nicht: " + asyncOperation->error());
    co_return;
  }

  G->DoSetup();
  if (!InGame && G->GUI) G->GUI->PlayEntrance();
  // The play screen lifts the bar's blocker when it comes in; without one nobody would.
  if (!G->GUI) W->SetTouchBlock(false);
  Running = false;
}

// Does not end the coroutine itself, so each caller must co_return right after it.
void GameLoader::Abandon(const std::string& why) {
  Debug::LogError("Spielstart abgebrochen: " + why);
  // A continued game that cannot start is not offered again.
  if (continuing_) Prefs::ClearSaveGame(true, false);
  engine().Service<SimulationRunners>().StopAll();
  // An online match that cannot start leaves its room: the others play on without it.
  if (W->multiplayer) RoomManager::Disconnect();
  ShowLoadingText(false);
  Running = false;
  Prefs::LoadGegner();
  if (asyncOperation && !asyncOperation->done()) {
    // A held load cannot be dropped: it activates, and the unload queued behind it follows.
    asyncOperation->SetAllowActivation(true);
    engine().scenes().Unload("UI_Game");
  } else {
    W->UnloadScene("UI_Game");
  }
  // Forgotten so that a later restart, which loads no scene of its own, does not find this
  // operation's failure at the end of Loading.
  asyncOperation.reset();
  W->SetTouchBlock(false);
  W->LoadScene("UI_Hauptmenu");
  W->ShowHauptmenu();
}

void GameLoader::OnSetupComplete(const Sim::EventSetupComplete&) {
  if (Game* game = Game::getInstance()) game->SetupStatus = SetupStatus::SetupComplete;
}

void GameLoader::OnCreatePlayer(const Sim::EventOnCreatePlayer& event) {
  SimulationRunners::Runner* runner = engine().Service<SimulationRunners>().Current();
  const Sim::Frame* frame = runner ? runner->VerifiedFrame() : nullptr;
  const Sim::Actor* actor = frame ? frame->Get<Sim::Actor>(event.entity) : nullptr;
  // Also covers a missing runner or frame, since both leave actor null; past this line runner and
  // frame are valid. The id indexes the seat table, so it must lie in 0 to kSeats - 1.
  if (!actor || actor->id < 0 || actor->id >= GameData::kSeats) return;
  Player& seat = GameData::player[static_cast<size_t>(actor->id)];
  seat.id = actor->id;
  seat.playerRef = actor->Player.Raw;
  const auto locals = runner->LocalPlayers();
  // Several seats can be this device's own, as when people share it in a local match.
  seat.me = std::find(locals.begin(), locals.end(), actor->Player) != locals.end();
  const World* world = World::getInstance();
  if (!actor->IsBot) {
    const Sim::RuntimePlayer* block = frame->GetPlayerData(actor->Player);
    seat.avatar = block ? block->BackendAvatar : 0;
    seat.playername = block && block->DisplayName ? *block->DisplayName : std::string();
    seat.backendID = block ? block->BackendID : std::nullopt;
    Debug::Log("id " + std::to_string(seat.id) + " : " + seat.playername);
    return;
  }
  Debug::Log("id " + std::to_string(seat.id) + " : BOT");
  seat.bot = true;
  seat.backendID = "";
  const Sim::RuntimeConfig& config = frame->Settings();
  // Online, a bot's name and picture come from the match settings, indexed by actor id; a missing
  // name becomes empty text.
  if (world && world->multiplayer) {
    seat.avatar = config.botavatar[static_cast<size_t>(actor->id)];
    seat.playername = config.botnames[static_cast<size_t>(actor->id)].value_or("");
    return;
  }
  // The computer seat's own setup seat (its colour), not the compacted position.
  seat.avatar = 0;
  // The clamp keeps the index inside aiName: a colour of -1 reads entry 0, one past the end reads
  // the last entry.
  seat.playername = Prefs::aiName[static_cast<size_t>(std::clamp(seat.color, 0, Prefs::kSeats - 1))];
}

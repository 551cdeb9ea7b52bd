/*
 * Starts local matches and keeps room traffic and simulation runs moving while the program is up.
 * Awake claims the single instance, loads the service settings and installs two frame hooks, which
 * OnDestroy takes down again. A local start is one chain: fill the container's settings block,
 * serialize it, build and check the assets, start the runner, then send each local player's data
 * in OnGameStart. The online start goes through the same SettingsBytes, RunAssets and OnGameStart,
 * and online_ tells the last of these which identity to send.
 */
#include "online/rooms/room_manager.h"

#include "platform/engine/engine.h"
#include "play/controller/game.h"
#include "play/loader/runtime_config_container.h"
#include "play/state/game_data.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/shell_context.h"
#include "shell/hub/world.h"
#include "sim/game_assets.h"
#include "sim/headless/match_spec.h"
#include "sim/runtime_player.h"
#include "sim/systems/turn_config_check.h"

namespace {

constexpr std::string_view kRoomHook = "online.room";
constexpr std::string_view kRunnerHook = "online.runners";
constexpr int32_t kTicksPerSecond = 60;

}  // namespace

RoomManager* RoomManager::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindSingle<RoomManager>() : nullptr;
}

SimulationRunners& RoomManager::Runners() {
  return engine::Engine::Current()->Service<SimulationRunners>();
}

void RoomManager::Awake() {
  // A copy that loses the claim returns with claimed_ still false, and that flag is what keeps its
  // OnDestroy from tearing down the winner's hooks and runs.
  if (!engine().ClaimSingle(*this)) return;
  claimed_ = true;
  engine().KeepAcrossScenes(node());
  // Both values are static, so they are reset here; a frame_ of -1 means that Time() has nothing
  // cached.
  frametime_ = -1;
  frame_ = -1;
  settings = online::LoadRoomServiceSettings(engine().options().assets_dir);
  // Applied after the file so that the command line wins. A malformed address changes nothing,
  // because ApplyRoomsAddress writes only once host and port have both passed.
  if (const auto* context = engine().FindService<ShellContext>()) {
    if (const std::string problem = online::ApplyRoomsAddress(context->rooms, settings); !problem.empty()) {
      Debug::LogWarning("Raumdienst: --rooms " + problem + ", die Einstellungen gelten");
    }
  }
  // Looks Client up on each frame instead of capturing it, since Connect replaces the object.
  engine().AddHook(engine::HookStage::Services, std::string(kRoomHook), [] {
    if (Client) Client->Service();
  });
  engine().AddHook(engine::HookStage::Services, std::string(kRunnerHook),
                   [this] { engine().Service<SimulationRunners>().Update(engine().clock().delta()); });
}

void RoomManager::OnDestroy() {
  if (!claimed_) return;
  engine().RemoveHook(kRoomHook);
  engine().RemoveHook(kRunnerHook);
  engine().Service<SimulationRunners>().StopAll();
}

// Failure is logged here, so callers only test for an empty result and give up the start.
std::optional<std::vector<uint8_t>> RoomManager::SettingsBytes(const Sim::RuntimeConfig& config) {
  Sim::BlockError blockError = Sim::BlockError::None;
  auto bytes = Sim::RuntimeConfig::ToByteArray(config, &blockError);
  if (!bytes) Debug::LogError(std::string("Spieleinstellungen nicht schreibbar: ") + Sim::ToString(blockError));
  return bytes;
}

std::shared_ptr<const lockstep::AssetDatabase> RoomManager::RunAssets(const Sim::RuntimeConfig& config, bool timer) {
  // Each run patches its own copy of the assets.
  auto assets = std::make_shared<const lockstep::AssetDatabase>(
      Sim::Headless::BuildAssets(timer, Globals::TIME_MULTIPLAYER * kTicksPerSecond));
  // The check needs the patched assets, not the stock ones, because the run will use exactly this
  // copy.
  if (const auto problem = Sim::CheckTurnConfigs(config, *assets)) {
    Debug::LogError("Zugeinstellungen ungültig: " + *problem);
    return nullptr;
  }
  return assets;
}

bool RoomManager::StartSimulationGameOffline(RuntimeConfigContainer& container, int32_t humans, int32_t bots,
                                             int32_t currentPlayer, int32_t currentRoll, bool continueGame) {
  Sim::RuntimeConfig& config = container.Config;
  // Starts from defaults so that no value of the previous match survives; it has to come before
  // the copy calls below.
  config = Sim::RuntimeConfig{};
  Sim::GameAssets::SetEditorReferences(config);
  GameData::CopyCategoriesTo(config);
  Prefs::CopySettingsTo(config);
  config.CurrentRoll = currentRoll;
  config.CurrentPlayer = currentPlayer;
  config.ContinueGame = continueGame;
  if (Game* game = Game::getInstance(); game && game->diceCup) config.Dice = game->diceCup->GetRuntimeConfig();
  // Two humans and one bot give MaxPlayer 3 with bot filling on; two humans and no bot give 2 with
  // it off.
  config.MaxPlayer = humans + bots;
  config.FillRoomWithBots = bots > 0;
  config.FillRoomCooldown = core::FP::FromInt(Globals::FILL_ROOM_COUNTDOWN);
  config.Seed = Globals::random2(1, 9999);
  config.OnlineGame = false;
  config.MaxSample = Globals::MAX_SAMPLE;
  config.KILevel = Prefs::kiSkill;

  // The run is started from these bytes, so a setting written to config after this point would not
  // reach it.
  const auto bytes = SettingsBytes(config);
  if (!bytes) return false;
  auto assets = RunAssets(config, Globals::MIT_TIMER);
  if (!assets) return false;

  // The names are taken from the setup's seats now, before the kinds are compacted.
  online_ = false;
  localNames_.clear();
  localSeats_.clear();
  for (int32_t nr = 0; nr < humans; ++nr) {
    // Both lists are indexed by local player number. If Prefs::GetHumanIndex yields 0 and 2 for
    // two humans, local player 1 is later sent with id 2.
    localNames_.push_back(Prefs::GetHumanName(nr));
    localSeats_.push_back(Prefs::GetHumanIndex(nr));
  }

  lockstep::RunnerOptions options;
  options.mode = lockstep::RunMode::Local;
  // Never below one, even when both counts are zero. Two humans and two bots give four players,
  // two of them local.
  options.player_count = std::max(1, humans + bots);
  options.local_player_count = humans;
  options.assets = std::move(assets);
  std::string error;
  // No callbacks are passed here; OnGameStart is called directly once the start has succeeded,
  // unlike the online start, which waits for the started callback.
  SimulationRunners::Runner* runner =
      engine().Service<SimulationRunners>().Start(std::string(kLocalRunner), std::move(options), {}, *bytes, error);
  if (!runner) {
    Debug::LogError("Simulation startet nicht: " + error);
    return false;
  }
  OnGameStart(*runner);
  return true;
}

void RoomManager::OnGameStart(SimulationRunners::Runner& runner) {
  const World* world = World::getInstance();
  const BackendLogin* backend = world ? world->context().backend : nullptr;
  const size_t locals = runner.LocalPlayers().size();
  for (size_t nr = 0; nr < locals; ++nr) {
    Sim::RuntimePlayer player;
    player.PrototypeRef = Sim::GameAssets::PlayerSeatTemplate();
    player.BackendID = backend ? backend->backendId() : std::string();
    player.BackendAvatar = Prefs::backendAvatar;
    const auto n = static_cast<int32_t>(nr);
    // Online the name comes from the backend session and id keeps its default; locally both come
    // from the lists saved at the start, with Prefs as fallback for an index beyond them.
    if (online_) {
      player.DisplayName = backend ? backend->displayName() : std::string();
    } else {
      player.DisplayName = nr < localNames_.size() ? localNames_[nr] : Prefs::GetHumanName(n);
      player.id = nr < localSeats_.size() ? localSeats_[nr] : Prefs::GetHumanIndex(n);
    }
    if (auto bytes = Sim::RuntimePlayer::ToByteArray(player)) runner.SendPlayerData(n, std::move(*bytes));
  }
}

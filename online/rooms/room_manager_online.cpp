// The room manager's online start: the settings block of this phone, the run over the
// room's relay, and the run's breaks handed to whoever shows the match.
#include "online/rooms/room_manager.h"

#include "platform/engine/engine.h"
#include "play/controller/game.h"
#include "play/loader/runtime_config_container.h"
#include "play/state/game_data.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/game_assets.h"

bool RoomManager::StartSimulationGameOnline(RuntimeConfigContainer& container) {
  // Both are needed: net supplies the user id and the relay, room the seat count and the members.
  net::RoomServiceClient* net = Client ? Client->Net() : nullptr;
  const net::RoomInfo* room = Room();
  if (!net || !room) {
    Debug::LogError("Onlinespiel ohne Raum");
    return false;
  }
  World* world = World::getInstance();
  Sim::RuntimeConfig& config = container.Config;
  config = Sim::RuntimeConfig{};
  Sim::GameAssets::SetEditorReferences(config);
  GameData::CopyCategoriesTo(config);
  Prefs::CopySettingsTo(config);
  config.CurrentRoll = 0;
  config.ContinueGame = false;
  if (Game* game = Game::getInstance(); game && game->diceCup) config.Dice = game->diceCup->GetRuntimeConfig();
  // The room's capacity, not its present membership, sets the size, and player_count below uses
  // the same value so that settings and run agree. A room for 4 with 2 members gives MaxPlayer 4
  // and humanCount 2.
  config.MaxPlayer = room->max_players;
  config.FillRoomWithBots = true;
  config.FillRoomCooldown = core::FP::FromInt(Globals::FILL_ROOM_COUNTDOWN);
  config.Seed = Globals::random2(1, 9999);
  config.OnlineGame = true;
  config.KILevel = 2;
  config.MaxSample = Globals::MAX_SAMPLE;
  for (size_t seat = 0; seat < config.botnames.size(); ++seat) {
    // An avatar of -1 marks a seat for which World holds no bot, so one is made up here. The null
    // test must come first, as the second operand reads through world.
    if (!world || world->botavatars[seat] == -1) {
      config.botnames[seat] = World::CreateBotName();
      config.botavatar[seat] = Globals::random2(1, Globals::MAX_AVATAR);
    } else {
      config.botnames[seat] = world->botnames[seat];
      config.botavatar[seat] = world->botavatars[seat];
    }
  }
  Debug::LogFlow("rtc Seed: " + std::to_string(config.Seed));

  const auto bytes = SettingsBytes(config);
  if (!bytes) return false;
  auto assets = RunAssets(config, true);
  if (!assets) return false;

  // Set before the start because OnGameStart, reached through the started callback, reads it to
  // choose the backend name over the local lists.
  online_ = true;
  localNames_.clear();
  localSeats_.clear();
  const std::string id = net->UserId();
  lockstep::RunnerOptions options;
  options.mode = lockstep::RunMode::Online;
  options.player_count = room->max_players;
  options.local_player_count = 1;
  options.assets = std::move(assets);
  options.transport = &net->Relay();
  lockstep::RunnerCallbacks callbacks;
  // The runner does not exist yet when this callback is built, so it is looked up by id when
  // called. SimulationRunners::Start lists the run before starting it, so the lookup works even if
  // the callback fires during the start.
  callbacks.started = [this, id] {
    if (SimulationRunners::Runner* runner = Runners().Find(id)) OnGameStart(*runner);
  };
  // Logs and raises the event only; stopping the run is left to whoever listens. The same holds
  // for failed below.
  callbacks.desync = [](int32_t tick, uint64_t local, uint64_t remote) {
    Debug::LogError("Prüfsummen weichen ab in Tick " + std::to_string(tick) + ": " + std::to_string(local) + " / " +
                    std::to_string(remote));
    onChecksumError.Raise();
  };
  callbacks.failed = [](const std::string& error) {
    Debug::LogError("Onlinespiel abgebrochen: " + error);
    onRunBroken.Raise();
  };
  Globals::humanCount = static_cast<int32_t>(room->members.size());
  std::string error;
  if (!Runners().Start(id, std::move(options), std::move(callbacks), *bytes, error)) {
    Debug::LogError("Simulation startet nicht: " + error);
    return false;
  }
  return true;
}

// The match controller's part of a match start: the reset of a new match and the set-up
// once the simulation has seated everybody.
#include "online/rooms/room_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "play/controller/game.h"
#include "play/loader/runtime_config_container.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/hub/world.h"

namespace {

constexpr double kBestMoveDelay = 1.0;

engine::Routine ShowBestMoveLater(Game& game) {
  co_await engine::seconds(kBestMoveDelay);
  game.StartShowBestMove();
}

}  // namespace

void Game::NewGame() {
  BubblesInteractable = false;
  Globals::currentPlayer = -1;
  SetupStatus = ::SetupStatus::SetupStart;
  if (!W) W = World::getInstance();
  engine::SettingsStore* store = W ? W->context().store : nullptr;
  if (!store) return;
  std::string_view key;
  if (!store->HasKey("StartFirstGame")) {
    key = "StartFirstGame";
  } else if (!store->HasKey("StartSecondGame")) {
    key = "StartSecondGame";
  } else {
    return;
  }
  store->SetInt(key, 1);
  store->Save();
  W->AddEvent(key, services::EventParams{{"multiplayer", W->multiplayer ? "True" : "False"}}, true);
}

void Game::DoSetup() {
  if (!W) W = World::getInstance();
  // A new match: its game over has not been seen, and nothing of the last one waits.
  gameOverHandled_ = false;
  pending = working = stacking = false;
  countAnimPlaying = false;
  if (W && W->runtimeConfigContainer()) {
    selfPlayRandom_ = core::Random::FromSeed(static_cast<uint64_t>(W->runtimeConfigContainer()->Config.Seed));
  }
  if (W && W->multiplayer) W->context().hooks.createStatisticStart();
  if (GUI) {
    GUI->SetPlayerInfos();
    if (W && !W->multiplayer && Globals::currentRoll > 0) {
      GUI->ShowThrowInfo(Globals::currentRoll);
      diceCup->ShowDices();
      const DiceCupInterface::Dice faces = diceCup->DiceValues();
      roll.emplace(std::span<const int32_t>(faces), 6);
      StartRoutine(ShowBestMoveLater(*this));
    }
    GUI->UpdateScoreCard(Globals::currentRoll > 0, false);
  }
  SendWorkingDone("Setup Ready");
}

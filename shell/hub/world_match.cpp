// The hub's creation of a local match and its seat operations.
#include <algorithm>
#include <cstdio>

#include "online/rooms/room_manager.h"
#include "platform/engine/engine.h"
#include "play/controller/game.h"
#include "play/loader/runtime_config_container.h"
#include "play/state/game_data.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

RuntimeConfigContainer* World::runtimeConfigContainer() { return engine().FindComponent<RuntimeConfigContainer>(true); }

// Tries the saved game first when a continue is wanted, and falls back to a new match when none is
// available or it cannot be read. Both paths end in the same offline start.
bool World::CreateSinglePlayerGame() {
  const int32_t humans = Prefs::CountHumans();
  const int32_t bots = Prefs::CountKIs();
  Globals::playerCount = humans + bots;
  Globals::humanCount = humans;
  Game* game = Game::getInstance();
  bool restored = false;
  const bool wantedContinue = continueGame;
  if (continueGame && Prefs::SaveGameAllowedAndAvailable(multiplayer)) {
    DiceCupInterface::Dice dice{};
    std::string fault;
    restored = GameData::LoadFromJSON(Prefs::saveGame, true, dice, fault);
    if (restored) {
      if (game && game->diceCup) game->diceCup->LoadDices(dice);
    } else {
      // An unreadable save is cleared, and the start goes on as a new match.
      Debug::LogWarning("Gespeichertes Spiel verworfen: " + fault);
      Prefs::ClearSaveGame(true, false);
    }
  }
  if (!restored) {
    // The loader skipped a new match's reset for the continue it expected.
    if (wantedContinue && game) game->NewGame();
    // From here on continueGame is true only for a restored match, and the start call below relies
    // on that.
    continueGame = false;
    Globals::currentPlayer = -1;
    Globals::currentRoll = 0;
    GameData::Clear();
    Prefs::SetModus(Prefs::modus);
    GameData::Init();
    if (game && game->diceCup) game->diceCup->ResetDices(nullptr);
    // Sent for new matches only, so continuing a saved one does not report a second start.
    TrackStartEndGame(true, false, Sim::EndState::None);
  }
  RoomManager* rooms = RoomManager::Instance();
  RuntimeConfigContainer* container = runtimeConfigContainer();
  if (!rooms || !container) {
    Debug::LogError("Kein Raum-Manager oder Einstellungsbehälter im Start-Szene");
    return false;
  }
  return rooms->StartSimulationGameOffline(*container, humans, bots, Globals::currentPlayer, Globals::currentRoll,
                                           continueGame);
}

bool World::CreateMultiPlayerGame() {
  const net::RoomInfo* room = RoomManager::Room();
  RoomManager* rooms = RoomManager::Instance();
  RuntimeConfigContainer* container = runtimeConfigContainer();
  if (!room || !rooms || !container) {
    Debug::LogError("Onlinespiel ohne Raum, Raum-Manager oder Einstellungsbehälter");
    return false;
  }
  // The room's size counts, not the number of people present, so seats without a person are
  // included.
  Globals::playerCount = room->max_players;
  GameData::Clear();
  GameData::Init();
  const bool started = rooms->StartSimulationGameOnline(*container);
  // Reported only after the run has started; a failed start leaves no event.
  if (started) TrackStartEndGame(true, true, Sim::EndState::None);
  return started;
}

std::string World::CreateBotName() { return BotName(Globals::random2(1000000, 1073741823)); }

std::string World::BotName(int32_t number) {
  char digits[16];
  // Padding to ten digits fixes the name's length: 1000000 is F4240 in hexadecimal and gives
  // "Player#00000F4240". A 32-bit value needs at most eight digits, so the buffer suffices.
  std::snprintf(digits, sizeof digits, "%010X", static_cast<unsigned>(number));
  return std::string("Player#") + digits;
}

void World::SetColors() {
  if (multiplayer) {
    // Online every seat is its own column: the local setup's seats mean nothing here.
    for (int32_t seat = 0; seat < GameData::kSeats; ++seat) GameData::player[static_cast<size_t>(seat)].color = seat;
    return;
  }
  // Here k counts the seats in use, and the colour is the seat's index in the setup. With only the
  // second of three seats off, player 0 gets colour 0 and player 1 gets colour 2.
  int32_t k = 0;
  for (int32_t seat = 0; seat < Prefs::kSeats && k < GameData::kSeats; ++seat) {
    if (Prefs::gegnerart[static_cast<size_t>(seat)] == Globals::GEGNER_AUS) continue;
    GameData::player[static_cast<size_t>(k++)].color = seat;
  }
}

// Moves the seats in use to the front and keeps their order: off, A, off, B becomes A, B, off,
// off. As SetColors takes the colour from the seat index, A then gets colour 0 instead of 1.
void World::SortGegner() {
  auto& kinds = Prefs::gegnerart;
  const auto end = std::stable_partition(kinds.begin(), kinds.end(), [](int32_t kind) { return kind != Globals::GEGNER_AUS; });
  std::fill(end, kinds.end(), Globals::GEGNER_AUS);
}

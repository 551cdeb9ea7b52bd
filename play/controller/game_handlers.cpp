// The state half of the four match handlers: what must happen for a match to run to its
// end with no screen. The play screen's view half follows each.
#include "online/rooms/room_manager.h"
#include "play/controller/game.h"
#include "play/state/game_data.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "sim/components.h"

namespace {

const Sim::Actor* CurrentSeat(const Sim::Frame& frame) {
  return frame.Get<Sim::Actor>(frame.Global().CurrentTurn.Entity);
}

}  // namespace

void Game::OnPlayCommandReceived(const Sim::EventPlayCommandReceived& event) {
  const Sim::Frame* frame = Verified();
  if (!frame) return;
  const Sim::TurnData& turn = frame->Global().CurrentTurn;
  const Sim::Actor* seat = CurrentSeat(*frame);
  if (seat) Globals::currentRoll = turn.RollCount;
  roll.emplace(turn.Roll, Prefs::settings_diceCount);
  roll->sample = event.Data.sample;
  working = true;
  diceCup->RollDices(*roll);
  if (GUI) GUI->OnPlayCommandReceived(event);
  if (seat && !seat->IsBot) SaveGame(*frame);
}

void Game::OnCommitCommandReceived(const Sim::EventCommitCommandReceived& event) {
  const Sim::Frame* frame = Verified();
  const Sim::Actor* seat = frame ? CurrentSeat(*frame) : nullptr;
  // The raising frame's seat: the poll may not have seen this turn yet.
  const int32_t column = seat ? seat->id : Globals::currentPlayer;
  const auto type = static_cast<Sim::CategoryType>(event.Data.category);
  if (Category* row = GameData::GetCategoryByType(type)) {
    row->SetScore(column, event.Data.points);
    GameData::UpdateScores(column);
    if (type == Sim::CategoryType::Quintra && event.Data.points > 0 && column >= 0 && column < GameData::kSeats) {
      ++GameData::player[static_cast<size_t>(column)].quintras_done;
    }
  } else {
    Debug::LogWarning("Zeile " + std::to_string(event.Data.category) + " fehlt auf der Karte");
  }
  Globals::currentRoll = 0;
  working = true;
  if (GUI) GUI->OnCommitCommandReceived(event);
}

void Game::OnWorkingDone() {
  Debug::LogFlow(">> OnWorkingDone ALLE");
  pending = false;
  working = false;
  if (GUI) GUI->OnWorkingDone();
}

void Game::OnTurnEnded(const Sim::EventTurnEnded& event) {
  if (!event.GameOver) {
    if (GUI) GUI->OnTurnEnded(event);
    return;
  }
  // Once per match, however many peers or restarts raise it.
  if (gameOverHandled_) return;
  gameOverHandled_ = true;
  diceCup->ResetDices(nullptr);
  if (const Sim::Frame* frame = Verified()) ReadEndStates(*frame);
  if (GUI) GUI->OnTurnEnded(event);
  ShutDownSimulation(event.EndReason);
}

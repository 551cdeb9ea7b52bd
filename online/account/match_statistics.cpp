/*
 * Turns the seats of the running match into the account's statistics and history entries, and does
 * nothing without a login. CreateStatisticStart has to come before WriteMatchEnd, which takes back
 * the provisional loss and overwrites the start record.
 */
#include "online/account/match_statistics.h"

#include "online/account/backend_manager.h"
#include "play/state/game_data.h"
#include "shell/globals.h"

namespace online {
namespace {

std::vector<BackendManager::MatchSeat> Seats() {
  std::vector<BackendManager::MatchSeat> seats;
  for (const Player& p : GameData::player) {
    seats.push_back({p.active, p.avatar, p.playername, p.backendID.value_or("")});
  }
  return seats;
}

}  // namespace

void CreateStatisticStart(BackendManager& manager) {
  if (!manager.IsLoggedIn()) return;
  manager.SetStatistics(0);
  manager.SetNewGame(Seats(), GameData::GetMeNr(), std::nullopt);
}

void WriteMatchEnd(BackendManager& manager) {
  if (!manager.IsLoggedIn()) return;
  std::vector<int32_t> points;
  std::vector<int32_t> mine;
  for (int i = 0; i < GameData::kSeats; ++i) {
    const Player& p = GameData::player[static_cast<size_t>(i)];
    points.push_back(p.endState == Sim::EndState::Win ? 3 : p.endState == Sim::EndState::Draw ? 1 : 0);
    // Only seats in play that are flagged as the player's own count for the statistics.
    // SetStatistics compares the plain numbers 1, 2 and 3, so the values of Sim::EndState must not
    // be reordered.
    if (i < Globals::playerCount && p.me) mine.push_back(static_cast<int32_t>(p.endState));
  }
  manager.SetNewGame(Seats(), GameData::GetMeNr(), points);
  manager.SetStatistics(1, mine);
}

}  // namespace online

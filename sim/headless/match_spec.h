#pragma once
// A match as the game setup describes it, and the settings block and assets the room
// manager would start it with, for runs without screens (tests, tools, benchmarks).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lockstep/asset_database.h"
#include "sim/category.h"
#include "sim/rule_options.h"
#include "sim/runtime_config.h"
#include "sim/runtime_player.h"

namespace Sim::Headless {

enum class SeatKind { Off, Human, Bot };

struct MatchSpec {
  int32_t seed = 1;
  // The game setup's seats in order (at most four); Off seats take no column.
  std::vector<SeatKind> seats;
  RuleOptions options;
  // The level every computer seat of the match plays at, 0..2.
  int32_t kiLevel = 2;
  // Online rules: actor ids are slots, online think times, the play turn's timer on.
  bool online = false;
};

// The seat words of the tools ("human", "bot0".."bot2", "off"), 2 to 4 of them, into the
// spec's seats and level; a match has one level. The fault, or "" when they read.
std::string ParseSeatWords(const std::vector<std::string>& words, MatchSpec& spec);

// Humans and computer seats, the columns of the card.
int32_t OccupiedSeats(const MatchSpec& spec);
int32_t HumanSeats(const MatchSpec& spec);
// The column of the n-th human seat: the occupied seats before it.
int32_t HumanColumn(const MatchSpec& spec, int32_t n);
// The column of a game-setup seat, -1 for an Off seat.
int32_t ColumnOfSeat(const MatchSpec& spec, int32_t seat);

// The card's rows in card order, as the client builds them from the rules, all open.
std::vector<Category> CardRows(const RuleOptions& options);
// The settings block for a new match, its card built by the client's card from the rules.
RuntimeConfig BuildConfig(const MatchSpec& spec);
// The player block the phone sends for its n-th human seat.
RuntimePlayer BuildPlayer(const MatchSpec& spec, int32_t n);
// The game's assets with the play turn's timer patched, a copy per run, as the room
// manager starts a run: on or off, and its length in ticks.
lockstep::AssetDatabase BuildAssets(bool playTurnTimer, int32_t playTurnTicks);
// The shipped patch: timer off locally, on with 3600 ticks online.
lockstep::AssetDatabase BuildAssets(bool online);

}  // namespace Sim::Headless

#pragma once
// The simulation's asset database as the game ships it, and the references the play
// scene's settings holder gives every match. Ids come from the resource paths, so every
// peer builds the same database.
#include <cstdint>
#include <string_view>

#include "platform/lockstep/asset_database.h"
#include "sim/assets.h"
#include "sim/planner_assets.h"
#include "sim/seat_template.h"

namespace Sim {

struct RuntimeConfig;

namespace GameAssets {

inline constexpr std::string_view kConfigAssetsPath = "DB/Configs/ConfigAssets";
inline constexpr std::string_view kGameConfigPath = "DB/Configs/GameConfig";
inline constexpr std::string_view kStartCountdownConfigPath = "DB/Configs/StartCountdownConfigAssets";
// The room manager patches this one before every match.
inline constexpr std::string_view kPlayTurnConfigPath = "DB/Configs/PlayTurnConfigAssets";
inline constexpr std::string_view kCountdownTurnConfigPath = "DB/Configs/CountdownTurnConfigAssets";
inline constexpr std::string_view kPlayerSpecPath = "DB/Specs/PlayerSpec";
inline constexpr std::string_view kPlayerSeatPath = "DB/Prototypes/PlayerSeat";
inline constexpr std::string_view kBotSeatPath = "DB/Prototypes/BotSeat";
inline constexpr std::string_view kGOAPBotPath = "DB/AI/GOAPBot";
inline constexpr std::string_view kRollDicesPath = "DB/AI/Actions/RollDices";
inline constexpr std::string_view kKeepUnkeepPath = "DB/AI/Actions/KeepUnkeep";
inline constexpr std::string_view kCommitPath = "DB/AI/Actions/Commit";

// The pause before every turn: half a second at 60 ticks per second. Its timer must be
// on, since only its expiry starts a seat's turn.
inline constexpr int32_t kCountdownTicks = 30;
// The play turn as shipped: timer off, 60 seconds when a match switches it on.
inline constexpr int32_t kPlayTurnTicks = 3600;

template <class T>
lockstep::AssetRef<T> RefTo(std::string_view path) {
  return lockstep::AssetRef<T>{lockstep::AssetDatabase::IdForPath(path)};
}

lockstep::AssetDatabase CreateDatabase();

// The settings holder's editor values: ConfigAssets, GOAPBot and BotPrototypeRef.
// Map and SimulationConfig stay none: nothing reads them.
void SetEditorReferences(RuntimeConfig& config);

// The hub's player entity template, for RuntimePlayer.PrototypeRef.
inline lockstep::AssetRef<SeatTemplate> PlayerSeatTemplate() { return RefTo<SeatTemplate>(kPlayerSeatPath); }

}  // namespace GameAssets
}  // namespace Sim

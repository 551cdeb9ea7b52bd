/*
 * Builds the asset database and points the match settings at entries in it. Assets refer to each
 * other by ids computed from path constants, so an asset must be added under the same constant its
 * references use.
 */
#include "sim/game_assets.h"

#include <string>

#include "sim/runtime_config.h"

namespace Sim::GameAssets {

lockstep::AssetDatabase CreateDatabase() {
  lockstep::AssetDatabase db;
  const auto add = [&db](std::string_view path, auto asset) { db.Add(std::string(path), std::move(asset)); };

  add(kGameConfigPath, GameConfig{});
  add(kStartCountdownConfigPath, TurnConfig{true, kCountdownTicks, false});
  add(kPlayTurnConfigPath, TurnConfig{false, kPlayTurnTicks, false});
  add(kCountdownTurnConfigPath, TurnConfig{true, kCountdownTicks, false});
  // These references need only the paths, so they do not depend on the order of the add calls.
  add(kConfigAssetsPath, ConfigAssets{RefTo<GameConfig>(kGameConfigPath), RefTo<TurnConfig>(kStartCountdownConfigPath),
                                      RefTo<TurnConfig>(kPlayTurnConfigPath),
                                      RefTo<TurnConfig>(kCountdownTurnConfigPath)});
  add(kPlayerSpecPath, PlayerSpec{});

  SeatTemplate seat;
  // Set before the two add calls below, which each take their own copy of the seat.
  seat.rollFields.spec = RefTo<PlayerSpec>(kPlayerSpecPath);
  add(kPlayerSeatPath, seat);
  add(kBotSeatPath, seat);

  add(kRollDicesPath, RollDices{});
  add(kKeepUnkeepPath, KeepUnkeep{});
  add(kCommitPath, Commit{});
  add(kGOAPBotPath,
      GOAPRoot{RefTo<RollDices>(kRollDicesPath), RefTo<KeepUnkeep>(kKeepUnkeepPath), RefTo<Commit>(kCommitPath)});
  return db;
}

// Overwrites these three references and leaves the other settings as they were.
void SetEditorReferences(RuntimeConfig& config) {
  config.ConfigAssets = RefTo<ConfigAssets>(kConfigAssetsPath);
  config.GOAPBot = RefTo<GOAPRoot>(kGOAPBotPath);
  config.BotPrototypeRef = RefTo<SeatTemplate>(kBotSeatPath);
}

}  // namespace Sim::GameAssets

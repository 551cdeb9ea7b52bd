/*
 * Follows the references from the match's configuration set to its two turn settings and returns
 * the first problem as text, so later lookups can rely on earlier ones.
 */
#include "sim/systems/turn_config_check.h"

namespace Sim {

std::optional<std::string> CheckTurnConfigs(const RuntimeConfig& config, const lockstep::AssetDatabase& assets) {
  const ConfigAssets* set = assets.Find(config.ConfigAssets);
  if (!set) return "the match's configuration set (" + config.ConfigAssets.ToString() + ") is not in the asset database";
  const TurnConfig* countdown = assets.Find(set->StartCountdownConfig);
  if (!countdown) return "the countdown's turn settings (" + set->StartCountdownConfig.ToString() + ") are missing";
  if (!countdown->UsesTimer) {
    return "the countdown's turn settings have the timer off: only the countdown's expiry starts a turn, so no "
           "turn would ever start";
  }
  // Only presence is checked here: with its timer off, a play turn counts no ticks and has no time
  // limit.
  if (!assets.Find(set->PlayTurnConfig)) return "the play turn's settings (" + set->PlayTurnConfig.ToString() + ") are missing";
  return std::nullopt;
}

}  // namespace Sim

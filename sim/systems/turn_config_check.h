#pragma once
// Whether a match's turn settings can run at all. Only the expiry of the countdown before
// each turn starts a seat's turn, so that countdown must have its timer on; and a play
// turn without settings would keep the countdown's timer and expire with it.
#include <optional>
#include <string>

#include "platform/lockstep/asset_database.h"
#include "sim/runtime_config.h"

namespace Sim {

// Nothing when the settings are sound, else what is wrong.
std::optional<std::string> CheckTurnConfigs(const RuntimeConfig& config, const lockstep::AssetDatabase& assets);

}  // namespace Sim

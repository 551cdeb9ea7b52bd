#pragma once
// Look-ups of the match's configuration set, the ConfigAssets named by the settings
// block. Each gives none when the set or the field does not resolve.
#include "sim/assets.h"
#include "sim/frame_fwd.h"

namespace Sim::ConfigAssetsHelper {

AssetRefGameConfig GetGameConfig(const Frame& frame);
AssetRefTurnConfig GetStartCountdownConfig(const Frame& frame);
AssetRefTurnConfig GetPlayTurnConfig(const Frame& frame);

}  // namespace Sim::ConfigAssetsHelper

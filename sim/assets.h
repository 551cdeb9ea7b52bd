#pragma once
// The simulation's records in the asset database, and the typed references to them.
#include <cstdint>

#include "platform/core/fixed_point.h"
#include "platform/lockstep/asset_ref.h"

namespace Sim {

// The timer of a turn.
struct TurnConfig {
  bool UsesTimer = false;
  int32_t TurnDurationInTicks = 0;
  bool IsSkippable = false;  // never read
};

// Nothing of it is read; it completes the configuration set.
struct GameConfig {
  int32_t Test = 0;
};

// Named by every seat; never read.
struct PlayerSpec {
  core::FP test;
};

using AssetRefTurnConfig = lockstep::AssetRef<TurnConfig>;
using AssetRefGameConfig = lockstep::AssetRef<GameConfig>;
using AssetRefPlayerSpec = lockstep::AssetRef<PlayerSpec>;

// The configuration set of a match. The countdown before every turn uses
// StartCountdownConfig; CountdownTurnConfig is never read.
struct ConfigAssets {
  AssetRefGameConfig GameConfig;
  AssetRefTurnConfig StartCountdownConfig;
  AssetRefTurnConfig PlayTurnConfig;
  AssetRefTurnConfig CountdownTurnConfig;
};

using AssetRefConfigAssets = lockstep::AssetRef<ConfigAssets>;

}  // namespace Sim

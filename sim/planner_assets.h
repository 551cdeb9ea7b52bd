#pragma once
// The computer opponent's goal-planner assets. The planner never runs (the driver plays
// the seat), so its actions carry nothing; the root only names them.
#include "platform/lockstep/asset_ref.h"

namespace Sim {

struct RollDices {};
struct KeepUnkeep {};
struct Commit {};

// The planner root a match's computer seats are set up with.
struct GOAPRoot {
  lockstep::AssetRef<Sim::RollDices> Roll;
  lockstep::AssetRef<Sim::KeepUnkeep> Keep;
  lockstep::AssetRef<Sim::Commit> Commit;
};

}  // namespace Sim

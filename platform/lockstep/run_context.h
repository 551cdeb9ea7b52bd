#pragma once
// What every frame of one run shares and nobody changes while it runs: the decoded
// settings block, the systems, the command table, the asset database, the player count.
// Frames point at it; it is not part of their state.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/lockstep/asset_database.h"
#include "platform/lockstep/command.h"
#include "platform/lockstep/system.h"

namespace lockstep {

template <class G>
struct RunContext {
  typename G::Config config;
  std::vector<std::unique_ptr<SystemBase<G>>> systems;
  CommandRegistry commands;
  std::shared_ptr<const AssetDatabase> assets;
  int32_t player_count = 0;
};

// A player data block as a slot holds it: the bytes that arrived and what they read as.
template <class PlayerData>
struct PlayerDataEntry {
  std::vector<uint8_t> bytes;
  PlayerData data;
};

}  // namespace lockstep

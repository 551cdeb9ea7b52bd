#pragma once
// This game as the lock-step engine sees it: its global block, components, heap lists,
// events, settings block and player block, and what builds its systems and commands.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/lockstep/frame.h"
#include "platform/lockstep/system.h"
#include "platform/lockstep/type_list.h"
#include "sim/category.h"
#include "sim/components.h"
#include "sim/events.h"
#include "sim/frame_fwd.h"
#include "sim/globals.h"
#include "sim/runtime_config.h"
#include "sim/runtime_player.h"

namespace Sim {

struct Game {
  using Globals = Sim::Globals;
  using Components = lockstep::TypeList<Actor, RollFields>;
  using Lists = lockstep::TypeList<Category>;
  using Event = Sim::Event;
  using Config = RuntimeConfig;
  using PlayerData = RuntimePlayer;

  static std::optional<Config> DecodeConfig(std::span<const uint8_t> bytes);
  static std::optional<PlayerData> DecodePlayerData(std::span<const uint8_t> bytes);
  // The frame's random generator is seeded with the settings' Seed.
  static uint64_t RandomSeed(const Config& config);
  // The systems in their run order; defined with them.
  static std::vector<std::unique_ptr<lockstep::SystemBase<Game>>> CreateSystems(const Config& config);
  static std::vector<std::unique_ptr<lockstep::CommandBase>> CreateCommands(const Config& config);
};

using System = lockstep::SystemBase<Game>;

}  // namespace Sim

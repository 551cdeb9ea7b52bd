/*
 * Builds the list of systems that a match runs, and lets the game's own hook return that same
 * list. Each call makes new instances, which the returned vector owns, and the configuration has
 * no influence on it.
 */
#include "sim/systems/system_setup.h"

#include "sim/systems/command_system.h"
#include "sim/systems/global_system.h"
#include "sim/systems/play_system.h"
#include "sim/systems/setup_system.h"
#include "sim/systems/turn_system.h"
#include "sim/systems/turn_timer_system.h"
#include "sim/systems/user_command_system.h"

namespace Sim {

std::vector<std::unique_ptr<System>> SystemSetup::CreateSystems(const RuntimeConfig& /*config*/) {
  std::vector<std::unique_ptr<System>> systems;
  systems.push_back(std::make_unique<SetupSystem>());
  // The timer stands ahead of UserCommandSystem, so an expiry is signalled before the status
  // reports of the same frame are executed.
  systems.push_back(std::make_unique<TurnTimerSystem>());
  systems.push_back(std::make_unique<TurnSystem>());
  systems.push_back(std::make_unique<PlaySystem>());
  systems.push_back(std::make_unique<CommandSystem>());
  systems.push_back(std::make_unique<UserCommandSystem>());
  systems.push_back(std::make_unique<GlobalSystem>());
  return systems;
}

std::vector<std::unique_ptr<System>> Game::CreateSystems(const RuntimeConfig& config) {
  return SystemSetup::CreateSystems(config);
}

}  // namespace Sim

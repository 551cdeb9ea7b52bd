#pragma once
// The systems of a match in their run order, which is also the order in which signals
// reach them. The engine of this game has no systems of its own to put first.
#include <memory>
#include <vector>

#include "sim/game.h"

namespace Sim::SystemSetup {

// SetupSystem, TurnTimerSystem, TurnSystem, PlaySystem, CommandSystem, UserCommandSystem,
// GlobalSystem.
std::vector<std::unique_ptr<System>> CreateSystems(const RuntimeConfig& config);

}  // namespace Sim::SystemSetup

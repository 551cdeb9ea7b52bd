#include "sim/systems/user_command_system.h"

#include "sim/commands.h"

namespace Sim {

void UserCommandSystem::Update(Frame& frame) {
  if (frame.Global().GameOver) return;
  for (int32_t slot = 0; slot < frame.Settings().MaxPlayer; ++slot) {
    // Execute takes only a report for a seat that this slot drives.
    if (const auto* report = frame.GetCommandAs<StatusCommand>(slot)) report->Execute(frame, lockstep::PlayerRef::FromSlot(slot));
  }
}

}  // namespace Sim

/*
 * Gates the turn timer and leaves the counting to the shared turn operations.
 */
#include "sim/systems/turn_timer_system.h"

#include "sim/systems/turn_data_ops.h"

namespace Sim {

void TurnTimerSystem::Update(Frame& frame) {
  if (!frame.IsVerified() || !frame.Global().FilledRoom) return;
  // The qualifier is needed: a plain Update would find this member function instead.
  Sim::Update(frame.Global().CurrentTurn, frame);
}

}  // namespace Sim

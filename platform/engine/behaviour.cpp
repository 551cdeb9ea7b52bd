/*
 * Passes a behaviour's changes of state and its routines on to the engine, reached through its
 * node, so the routine calls need an attached behaviour.
 */
#include "platform/engine/behaviour.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"

namespace engine {

Engine& Behaviour::engine() const { return node_->engine(); }

// Off a live, active node only the flag changes, and the engine is not told.
void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_ && node_->live_ && node_->ActiveInHierarchy()) engine().BehaviourActivation(*this, true);
}

bool Behaviour::IsActiveAndEnabled() const {
  if (!enabled_ || destroy_pending_ || !node_ || !node_->live_ || !node_->ActiveInHierarchy()) return false;
  // A node on its way out (or under one) stops at once, though it is freed later.
  for (const Node* n = node_; n; n = n->parent()) {
    if (n->destroy_pending()) return false;
  }
  return true;
}

// The behaviour is recorded as the routine's owner, which is what lets StopAllRoutines find it.
RoutineHandle Behaviour::StartRoutine(Routine routine) { return engine().routines().Start(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineHandle handle) { engine().routines().Stop(handle); }
void Behaviour::StopAllRoutines() { engine().routines().StopOwner(this); }
bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return engine().routines().IsRunning(handle); }

}  // namespace engine

/*
 * Switches the two marker nodes of a slot on and off and reports their state; a marker whose node
 * is gone is skipped and counts as not shown.
 */
#include "play/dice/stack_position.h"

#include "platform/engine/params.h"

void StackPosition::Configure(engine::Params& params) {
  marker_ = engine::NodeRef(params.NodeAt("marker"));
  advice_ = engine::NodeRef(params.NodeAt("advice"));
}

void StackPosition::ShowMarker(bool on) {
  if (engine::Node* n = marker_.Get()) n->SetActive(on);
}

void StackPosition::ShowAdvice(bool on) {
  if (engine::Node* n = advice_.Get()) n->SetActive(on);
}

bool StackPosition::MarkerShown() const { return marker_.Get() && marker_.Get()->active_self(); }

bool StackPosition::AdviceShown() const { return advice_.Get() && advice_.Get()->active_self(); }

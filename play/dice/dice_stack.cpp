/*
 * Keeps track of which of six scene slots are taken by dice. Configure binds the slots, Awake
 * remembers where the row stands, and Init, which relies on that position, empties the row and
 * moves it; after that GetFreeStack hands out slots. Clearing, claiming and lookups all go through
 * GetStack, so a slot that is unbound or gone is passed over.
 */
#include "play/dice/dice_stack.h"

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "play/dice/stack_position.h"
#include "shell/debug.h"

DiceStack* DiceStack::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindComponent<DiceStack>(true) : nullptr;
}

void DiceStack::Configure(engine::Params& params) {
  const std::vector<engine::Node*> nodes = params.Nodes("stack");
  if (nodes.size() != kSlots) params.Error("stack", "needs exactly six slots");
  // Bounded by both lists: four nodes fill slots 0 to 3 and leave the rest unbound, and a seventh
  // node is ignored.
  for (size_t i = 0; i < nodes.size() && i < stack_.size(); ++i) {
    if (!nodes[i]->Get<StackPosition>()) params.Error("stack", "\"" + nodes[i]->name() + "\" has no StackPosition");
    stack_[i] = engine::NodeRef(nodes[i]);
  }
}

void DiceStack::Awake() { orgPosition = node().transform().position; }

void DiceStack::Init(float shift) {
  Clear();
  // Offset from the remembered position, not the current one, so calling Init(0.5) twice shifts
  // the row by 0.5, not by 1.
  node().transform().position = orgPosition + glm::vec3(shift, 0, 0);
}

void DiceStack::Clear() {
  for (int i = 0; i < kSlots; ++i) {
    if (StackPosition* s = GetStack(i)) {
      s->occupied = false;
      s->ShowMarker(false);
      s->ShowAdvice(false);
    }
  }
}

StackPosition* DiceStack::GetFreeStack() {
  for (int i = 0; i < kSlots; ++i) {
    StackPosition* s = GetStack(i);
    if (s && !s->occupied) {
      // Claimed at once, so the next call moves on to another slot even before a die has arrived.
      s->occupied = true;
      return s;
    }
  }
  Debug::LogWarning("All stack positions occupied. This should not happen.");
  return nullptr;
}

bool DiceStack::HasFreeStack() const {
  for (int i = 0; i < kSlots; ++i) {
    if (const StackPosition* s = GetStack(i); s && !s->occupied) return true;
  }
  return false;
}

StackPosition* DiceStack::GetStack(int index) const {
  if (index < 0 || index >= kSlots) return nullptr;
  engine::Node* n = stack_[static_cast<size_t>(index)].Get();
  return n ? n->Get<StackPosition>() : nullptr;
}

glm::vec3 DiceStack::GetStackPosition(int index) const {
  const StackPosition* s = GetStack(index);
  return s ? s->node().WorldPosition() : node().WorldPosition();
}

/*
 * Maps seats and kinds to toggle names and back, and sets controls, doing nothing when a node or
 * its component is absent.
 */
#include "shell/screens/game_setup/setup_nodes.h"

#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"

namespace game_setup {

// Seat 0 gives "P1Toggle" for kind 0 and "P1Toggle (2)" for kind 2.
std::string SeatToggleName(int seat, int kind) {
  std::string name = "P" + std::to_string(seat + 1) + "Toggle";
  if (kind > 0) name += " (" + std::to_string(kind) + ")";
  return name;
}

// Reverses SeatToggleName by trying each kind, so the naming rule stays in one place; a foreign
// name gives nullopt.
std::optional<int> SeatKindOfToggle(int seat, std::string_view name) {
  for (int kind = 0; kind <= 2; ++kind) {
    if (name == SeatToggleName(seat, kind)) return kind;
  }
  return std::nullopt;
}

ui::Toggle* ToggleAt(const engine::NodeRef& root, std::string_view name) {
  engine::Node* r = root.Get();
  engine::Node* n = r ? r->FindDescendant(name) : nullptr;
  return n ? n->Get<ui::Toggle>() : nullptr;
}

void SetToggle(const engine::NodeRef& node, bool on) {
  if (engine::Node* n = node.Get()) {
    if (auto* t = n->Get<ui::Toggle>()) t->SetIsOn(on);
  }
}

void SetToggleWithoutNotify(const engine::NodeRef& node, bool on) {
  if (engine::Node* n = node.Get()) {
    if (auto* t = n->Get<ui::Toggle>()) t->SetIsOnWithoutNotify(on);
  }
}

void SetInteractable(const engine::NodeRef& node, bool on) {
  if (engine::Node* n = node.Get()) {
    if (auto* s = n->Get<ui::Selectable>()) s->SetInteractable(on);
  }
}

}  // namespace game_setup

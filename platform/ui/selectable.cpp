/*
 * Decides whether a widget takes taps and tints its graphic to match. Interactable combines the
 * widget's own flag, its active state and the canvas groups above it, and LateUpdate turns that
 * answer and the pressed flag into a tint.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/params.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace ui {

bool GroupsInteractable(const engine::Node& node) {
  for (const engine::Node* n = &node; n; n = n->parent()) {
    for (const auto& b : n->behaviours()) {
      auto* g = dynamic_cast<const CanvasGroup*>(b.get());
      // One enabled group that refuses interaction blocks the widget from any level above;
      // disabled groups are ignored.
      if (g && g->enabled() && !g->interactable()) return false;
    }
  }
  return true;
}

bool Selectable::Interactable() const { return interactable_ && IsActiveAndEnabled() && GroupsInteractable(node()); }

void Selectable::ConfigureSelectable(engine::Params& params) {
  interactable_ = params.Bool("interactable", true);
  pressed_tint_ = params.Color("pressed_color", pressed_tint_);
  disabled_tint_ = params.Color("disabled_color", disabled_tint_);
  if (engine::Node* t = params.NodeAt("target")) target_ = engine::NodeRef(t);
}

Graphic* Selectable::TargetGraphic() const {
  engine::Node* n = target_ ? target_.Get() : &node();
  return n ? n->Get<Graphic>() : nullptr;
}

void Selectable::LateUpdate() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  // Tested before the pressed state, so a widget made non-interactable during a press shows the
  // disabled tint.
  if (!Interactable()) g->SetTint(disabled_tint_);
  else if (pressed_) g->SetTint(pressed_tint_);
  else g->SetTint({255, 255, 255, 255});
}

}  // namespace ui

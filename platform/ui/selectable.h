#pragma once
// The base of widgets a person operates: an interactable flag, and the tint its target
// graphic (the image on the same node, unless "target" names another) shows while
// pressed or not interactable. A widget on a node counts as a touch target over the
// node's box even without a graphic.
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "platform/ui/pointer.h"

namespace ui {

class Graphic;

class Selectable : public engine::Behaviour, public PointerTarget {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own flag and every group above it.
  bool Interactable() const override;
  bool pressed() const { return pressed_; }

  bool WantsPress() const override { return true; }
  void OnPointerDown(const PointerInfo&) override { pressed_ = true; }
  void OnPointerUp(const PointerInfo&) override { pressed_ = false; }
  void OnDisable() override { pressed_ = false; }
  void LateUpdate() override;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;
  // "interactable", "pressed_color", "disabled_color", "target"
  void ConfigureSelectable(engine::Params& params);
  Graphic* TargetGraphic() const;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  gfx::Color pressed_tint_{200, 200, 200, 255};
  gfx::Color disabled_tint_{200, 200, 200, 128};
  engine::NodeRef target_;
};

// Whether every canvas group from `node` up lets taps through to widgets.
bool GroupsInteractable(const engine::Node& node);

}  // namespace ui

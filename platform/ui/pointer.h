#pragma once
// What widgets answer when the touch dispatch (event_system.h) picks them.
#include <glm/glm.hpp>

#include "platform/engine/input.h"

namespace ui {

struct PointerInfo {
  glm::vec2 position{0.0f};        // window pixels
  glm::vec2 press_position{0.0f};  // where the press began
  glm::vec2 delta{0.0f};           // movement since the last event
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  // Presses, releases and clicks (buttons, toggles, fields).
  virtual bool WantsPress() const { return false; }
  // Drags (scroll lists). A press that moves past the drag threshold becomes a drag of
  // the nearest target that wants one, and is no longer a click.
  virtual bool WantsDrag() const { return false; }
  // Can take typed text while selected.
  virtual bool WantsFocus() const { return false; }
  // Whether it takes taps now: its own flag and its groups.
  virtual bool Interactable() const { return true; }

  virtual void OnPointerDown(const PointerInfo&) {}
  virtual void OnPointerUp(const PointerInfo&) {}
  virtual void OnClick(const PointerInfo&) {}
  virtual void OnBeginDrag(const PointerInfo&) {}
  virtual void OnDrag(const PointerInfo&) {}
  virtual void OnEndDrag(const PointerInfo&) {}
  // The wheel over it; true when it used it.
  virtual bool OnWheel(float /*dy*/) { return false; }
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnTyped(const engine::Typed&) {}
};

// Marks a node that clips what its children draw and where they can be touched.
class Clipper {
 public:
  virtual ~Clipper() = default;
};

}  // namespace ui

#pragma once
// The interface's touch dispatch, run in the frame loop's input step: a press goes to
// the widget under it (hit_test.h) that takes presses, and clicks it when released over
// the same widget; a press that moves past the drag threshold becomes a drag of the
// nearest scroll list; a press on a field selects it for typing, a press elsewhere ends
// its edit. A widget that is not interactable (or under a group that is not) swallows
// the press and does nothing. While the input's touch block is on, nothing gets touches.
#include <glm/glm.hpp>

#include "platform/ui/hit_test.h"

namespace ui {

class EventSystem {
 public:
  void Dispatch(engine::Engine& engine);
  // The field that takes typed text, or null.
  engine::Node* focused() const { return focus_.GetNode(); }
  void ClearFocus();

 private:
  void Press(engine::Engine& engine, glm::vec2 p);
  void Move(engine::Engine& engine, glm::vec2 p);
  void Release(engine::Engine& engine, glm::vec2 p);
  void Wheel(engine::Engine& engine, float dy);
  void Cancel();

  TargetRef press_, drag_, focus_;
  bool dragging_ = false;
  glm::vec2 press_pos_{0.0f}, last_pos_{0.0f};
};

// Registers the widget kinds with the engine's registry and adds the touch dispatch.
void Install(engine::Engine& engine);

}  // namespace ui

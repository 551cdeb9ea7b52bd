#pragma once
// Touch (the mouse), the back key (Escape), typed text and the wheel, as the frame
// sees them. The window layer or a test feeds events with the Push calls; each frame
// takes what was pushed since the last one. Positions are window pixels.
//
// One frame takes at most one change of the pointer's press state, so a press and a
// release pushed together are seen in two frames, each with its own phase.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Canceled: the press ended without a release (the window lost the focus); no click.
enum class PointerPhase { None, Began, Moved, Stationary, Ended, Canceled };

struct PointerEvent {
  glm::vec2 position{0.0f};
  PointerPhase phase = PointerPhase::None;
};

enum class Key { None, Backspace, Enter, Back };

// Typed text or an editing key, in the order they were typed.
struct Typed {
  std::string text;
  Key key = Key::None;
};

class Input {
 public:
  // Feeding
  void PushPointer(float x, float y, PointerPhase phase);
  // Ends a press (held or still queued) without a release; nothing when none is down.
  void CancelPointer();
  void PushBack();
  void PushText(std::string utf8);
  void PushKey(Key key);
  void PushWheel(float dy);

  // Called by the frame loop before anything reads input.
  void BeginFrame();

  // This frame
  bool pointer_down() const { return down_; }
  // Began in the frame it went down, Ended in the frame it came up (Canceled when it was
  // cancelled), else Moved or Stationary while down, None while up.
  PointerPhase phase() const { return phase_; }
  glm::vec2 pointer_position() const { return position_; }
  int touch_count() const { return down_ || phase_ == PointerPhase::Ended ? 1 : 0; }
  const std::vector<PointerEvent>& pointer_events() const { return frame_pointer_; }
  bool back_pressed() const { return back_; }
  const std::vector<Typed>& typed() const { return frame_typed_; }
  float wheel() const { return frame_wheel_; }

  // While set, interface widgets get no touches (a full-screen blocker is shown).
  void SetTouchBlock(bool on) { touch_block_ = on; }
  bool touch_block() const { return touch_block_; }

  // How far (window pixels) a press may move and still count as a tap.
  float drag_threshold() const { return drag_threshold_; }
  void SetDragThreshold(float pixels) { drag_threshold_ = pixels; }

 private:
  std::vector<PointerEvent> queued_pointer_;
  std::vector<PointerEvent> frame_pointer_;
  int queued_back_ = 0;
  bool back_ = false;
  std::vector<Typed> queued_typed_, frame_typed_;
  float queued_wheel_ = 0, frame_wheel_ = 0;
  bool down_ = false;
  PointerPhase phase_ = PointerPhase::None;
  glm::vec2 position_{0.0f};
  bool touch_block_ = false;
  float drag_threshold_ = 10.0f;
};

}  // namespace engine

/*
 * The Push calls just queue; BeginFrame moves the queues into the state that the getters read. It
 * replays pointer events against down_, leaves those from a second press change on queued, and
 * derives the phase by comparing down_ before and after.
 */
#include "platform/engine/input.h"

namespace engine {

void Input::PushPointer(float x, float y, PointerPhase phase) { queued_pointer_.push_back({{x, y}, phase}); }
// Uses the position of the last frame's events, not that of a press still queued.
void Input::CancelPointer() { queued_pointer_.push_back({position_, PointerPhase::Canceled}); }
void Input::PushBack() { ++queued_back_; }
void Input::PushText(std::string utf8) {
  if (!utf8.empty()) queued_typed_.push_back({std::move(utf8), Key::None});
}
void Input::PushKey(Key key) {
  if (key == Key::Back) {
    PushBack();
  } else if (key != Key::None) {
    queued_typed_.push_back({{}, key});
  }
}
void Input::PushWheel(float dy) { queued_wheel_ += dy; }

void Input::BeginFrame() {
  frame_pointer_.clear();
  const bool was_down = down_;
  size_t taken = 0;
  for (; taken < queued_pointer_.size(); ++taken) {
    PointerEvent e = queued_pointer_[taken];
    const bool press = e.phase == PointerPhase::Began;
    const bool release = e.phase == PointerPhase::Ended || e.phase == PointerPhase::Canceled;
    // A second change of the press state waits for the next frame.
    if ((press || release) && (down_ != was_down)) break;
    // A press while already down continues the held one as a move.
    if (press && down_) e.phase = PointerPhase::Moved;
    if (release && !down_) continue;
    if (e.phase == PointerPhase::Moved && !down_) {
      position_ = e.position;
      continue;
    }
    if (press) down_ = true;
    if (release) down_ = false;
    position_ = e.position;
    frame_pointer_.push_back(e);
  }
  queued_pointer_.erase(queued_pointer_.begin(), queued_pointer_.begin() + static_cast<long>(taken));

  // After a release, later moves are dropped and a new press waits, so the release is the last
  // event kept and back() exists.
  if (down_ && !was_down) phase_ = PointerPhase::Began;
  else if (!down_ && was_down) phase_ = frame_pointer_.back().phase;  // Ended or Canceled
  else if (down_) phase_ = frame_pointer_.empty() ? PointerPhase::Stationary : PointerPhase::Moved;
  else phase_ = PointerPhase::None;

  back_ = queued_back_ > 0;
  // Three back presses pushed together are seen in three successive frames.
  if (queued_back_ > 0) --queued_back_;
  frame_typed_ = std::move(queued_typed_);
  queued_typed_.clear();
  frame_wheel_ = queued_wheel_;
  queued_wheel_ = 0;
}

}  // namespace engine

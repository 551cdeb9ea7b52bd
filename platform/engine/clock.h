#pragma once
// Frame time. In the window the clock follows real time; headless it advances by a
// fixed step per frame, so a test knows exactly which frame a wait ends on. Times are
// in seconds; `time` is scaled by the time scale, `unscaled_time` is not.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  // A virtual clock that advances by `step_seconds` each frame.
  static Clock Fixed(double step_seconds);
  // Real time; one frame never counts more than `max_delta` seconds (a stall in the
  // debugger or a dragged window must not fast-forward every animation).
  static Clock Real(double max_delta = 0.25);

  // Starts the next frame: measures (or steps) its delta.
  void Advance();

  bool fixed() const { return fixed_; }
  double step() const { return step_; }
  int64_t frame() const { return frame_; }
  double delta() const { return delta_ * time_scale_; }
  double unscaled_delta() const { return delta_; }
  double time() const { return time_; }
  double unscaled_time() const { return unscaled_time_; }

  double time_scale() const { return time_scale_; }
  void SetTimeScale(double scale) { time_scale_ = scale < 0 ? 0 : scale; }

 private:
  bool fixed_ = true;
  double step_ = 1.0 / 60.0;
  double max_delta_ = 0.25;
  int64_t frame_ = 0;
  double delta_ = 0;
  double time_ = 0;
  double unscaled_time_ = 0;
  double time_scale_ = 1;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace engine

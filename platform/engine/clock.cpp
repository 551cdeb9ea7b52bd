#include "platform/engine/clock.h"

#include <algorithm>

namespace engine {

Clock Clock::Fixed(double step_seconds) {
  Clock c;
  c.fixed_ = true;
  c.step_ = step_seconds > 0 ? step_seconds : 1.0 / 60.0;
  return c;
}

Clock Clock::Real(double max_delta) {
  Clock c;
  c.fixed_ = false;
  c.max_delta_ = max_delta;
  return c;
}

void Clock::Advance() {
  ++frame_;
  if (fixed_) {
    delta_ = step_;
    // Products, not running sums, so the virtual clock does not drift over long runs.
    unscaled_time_ = static_cast<double>(frame_) * step_;
  } else {
    const auto now = std::chrono::steady_clock::now();
    delta_ = started_ ? std::min(std::chrono::duration<double>(now - last_).count(), max_delta_) : 0.0;
    started_ = true;
    last_ = now;
    unscaled_time_ += delta_;
  }
  time_ += delta_ * time_scale_;
}

}  // namespace engine

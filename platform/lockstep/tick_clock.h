#pragma once
// Turns real seconds into whole ticks at 60 per second, keeping the remainder exactly
// (in units of a millionth of a tick), so no time is lost or gained between calls. The
// only place real time enters the engine.
#include <cstdint>

namespace lockstep {

class TickClock {
 public:
  // A call never yields more than max_ticks; time beyond that is dropped (a stalled
  // program does not try to catch up for ever).
  explicit TickClock(int32_t max_ticks) : max_ticks_(max_ticks) {}

  // Adds the seconds and returns the whole ticks now due. Negative or non-finite
  // seconds add nothing.
  int32_t Add(double seconds);
  // The seconds Add needs before it yields the next tick.
  double SecondsToNextTick() const;

 private:
  static constexpr int64_t kUnitsPerTick = 1'000'000;

  int32_t max_ticks_;
  int64_t units_ = 0;
};

}  // namespace lockstep

#include "platform/lockstep/tick_clock.h"

#include <cmath>

#include "platform/lockstep/tick_rate.h"

namespace lockstep {

int32_t TickClock::Add(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  // Far more than any caller steps at once, and small enough that nothing overflows.
  constexpr double kMaxSeconds = 3600.0;
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  units_ += std::llround(seconds * kTicksPerSecond * kUnitsPerTick);
  const int64_t due = units_ / kUnitsPerTick;
  units_ %= kUnitsPerTick;
  return due > max_ticks_ ? max_ticks_ : static_cast<int32_t>(due);
}

double TickClock::SecondsToNextTick() const {
  return static_cast<double>(kUnitsPerTick - units_) / (static_cast<double>(kTicksPerSecond) * kUnitsPerTick);
}

}  // namespace lockstep

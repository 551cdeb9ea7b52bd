#pragma once
// The colours of the numbers on the score card: behind par, ahead of par, even.
#include "platform/gfx/canvas.h"

namespace card {

inline constexpr gfx::Color kWorse{255, 0, 0, 255};
inline constexpr gfx::Color kBetter{32, 145, 32, 255};
inline constexpr gfx::Color kEqual{0, 0, 0, 255};

// A seat that left the match.
inline constexpr gfx::Color kDisconnected{90, 90, 90, 150};

inline gfx::Color ByDifference(int32_t difference) {
  return difference < 0 ? kWorse : difference > 0 ? kBetter : kEqual;
}

}  // namespace card

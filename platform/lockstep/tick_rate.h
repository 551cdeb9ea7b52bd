#pragma once
// The fixed tick rate of every run.
#include <cstdint>

#include "platform/core/fixed_point.h"

namespace lockstep {

inline constexpr int32_t kTicksPerSecond = 60;
// One tick as fixed-point seconds: raw 65536 / 60 truncated, 1092.
inline constexpr core::FP kTickDuration = core::FP::FromRaw(core::FP::kOneRaw / kTicksPerSecond);

}  // namespace lockstep

#pragma once
#include <algorithm>
#include <cmath>

namespace audio {

// Volumes outside 0..1 (or not a number) are taken as the nearest sensible one.
inline float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace audio

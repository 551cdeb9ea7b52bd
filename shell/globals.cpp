/*
 * Holds the app's random draws and the choice of switches for a build. random2 and SeedRandom
 * share one generator, so reseeding restarts the sequence for all callers of random2.
 */
#include "shell/globals.h"

#include <random>

#include "platform/core/random.h"

namespace {

core::Random& Source() {
  // Created at first use from two 32-bit device values, one for each half of the seed.
  static core::Random random = core::Random::FromSeed((static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                                      std::random_device{}());
  return random;
}

void SetChannels(bool simulation, bool standard, bool flow, bool app, bool fremdSdks, bool ki) {
  Globals::LOG_SIMULATION = simulation;
  Globals::LOG_STANDARD = standard;
  Globals::LOG_FLOW = flow;
  Globals::LOG_APP = app;
  Globals::LOG_FREMDSDKS = fremdSdks;
  Globals::LOG_KI = ki;
}

}  // namespace

int32_t Globals::random2(int32_t low, int32_t high) {
  if (high <= low) return low;
  // Up to 2^32 values; rejecting the short tail keeps every value equally likely.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  // The largest multiple of span within 2^32. For 1..6, span is 6 and limit 4294967292, so the top
  // four draws are repeated. The full int32 range gives limit 2^32 and rejects nothing.
  const uint64_t limit = (uint64_t{1} << 32) / span * span;
  uint64_t draw = 0;
  do {
    draw = Source().NextU32();
  } while (draw >= limit);
  return static_cast<int32_t>(static_cast<int64_t>(low) + static_cast<int64_t>(draw % span));
}

void Globals::SeedRandom(uint64_t seed) { Source() = core::Random::FromSeed(seed); }

void Globals::ApplyBuildProfile(bool hasAppMarker, bool hasFlowMarker) {
  IS_FLOW = false;
  if (hasAppMarker) {
    IS_APP = true;
    IS_FLOW = false;
    SetChannels(false, true, false, true, false, false);
  } else if (hasFlowMarker) {
    IS_LIVE_VERSION = false;
    IS_APP = false;
    IS_FLOW = true;
    SetChannels(true, true, true, false, false, false);
    ZZZ = false;
    TIME_MULTIPLAYER = 999;
  }
  // The flow profile has cleared the live flag and skips this. The app profile leaves the flag
  // alone, so if it is set, IS_APP ends up false and LOG_FREMDSDKS on.
  if (IS_LIVE_VERSION) {
    IS_APP = false;
    IS_FLOW = false;
    SetChannels(false, true, false, true, true, false);
  }
}

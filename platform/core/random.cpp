/*
 * Advances a 64-bit linear congruential state and scrambles the old value into 32 bits; seeding
 * and bounded draws both go through that one step.
 */
#include "platform/core/random.h"

namespace core {

Random Random::FromSeed(uint64_t seed, uint64_t stream) {
  Random r;
  r.state_ = 0;
  // The increment must be odd for the state to run through its full period; stream 54 gives 109.
  r.inc_ = (stream << 1u) | 1u;
  r.NextU32();
  r.state_ += seed;
  r.NextU32();
  return r;
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t Random::Next(int32_t low, int32_t highExclusive) {
  if (highExclusive <= low) return low;
  const auto bound = static_cast<uint32_t>(static_cast<int64_t>(highExclusive) - low);
  // Values below threshold would make some results more likely than others.
  const uint32_t threshold = (0u - bound) % bound;
  // For bound 10 the threshold is 6, so raw values 0 to 5 are drawn again.
  for (;;) {
    const uint32_t r = NextU32();
    if (r >= threshold) return static_cast<int32_t>(static_cast<int64_t>(low) + r % bound);
  }
}

}  // namespace core

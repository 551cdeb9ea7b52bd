#pragma once
// Seeded random source whose whole state is two 64-bit words, so it can live inside a
// simulation frame and be copied with it. The generator is PCG32 (PCG-XSH-RR 64/32,
// M. E. O'Neill, "PCG: A Family of Simple Fast Space-Efficient Statistically Good
// Algorithms for Random Number Generation", 2014), seeded as pcg32_srandom_r does.
#include <cstdint>

namespace core {

class Random {
 public:
  static constexpr uint64_t kDefaultStream = 54;

  constexpr Random() = default;
  static Random FromSeed(uint64_t seed, uint64_t stream = kDefaultStream);

  // The next raw 32-bit output.
  uint32_t NextU32();
  // Uniform in [low, highExclusive) without modulo bias (rejection of the short tail);
  // an empty or reversed range gives low.
  int32_t Next(int32_t low, int32_t highExclusive);

  uint64_t State() const { return state_; }
  uint64_t Increment() const { return inc_; }
  friend bool operator==(const Random&, const Random&) = default;

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

}  // namespace core

/*
 * Holds the generator to a known sequence, to repeatability from a seed and to the limits of its
 * range draw.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace core {
namespace {

TEST(Random, MatchesThePublishedPcg32Outputs) {
  // The reference demo's first outputs for seed 42, stream 54.
  Random r = Random::FromSeed(42, 54);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(r.NextU32(), e);
}

TEST(Random, SameSeedSameSequenceAndCopiesContinueAlike) {
  Random a = Random::FromSeed(1234);
  Random b = Random::FromSeed(1234);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Next(1, 7), b.Next(1, 7));
  // A copy carries the current state, not the seed, so both go on from the 101st draw.
  Random copy = a;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), copy.NextU32());
  EXPECT_NE(Random::FromSeed(1).NextU32(), Random::FromSeed(2).NextU32());
}

// The upper bound is exclusive, and an empty or reversed range gives the lower bound.
TEST(Random, RangeEdges) {
  Random r = Random::FromSeed(7);
  EXPECT_EQ(r.Next(5, 5), 5);
  EXPECT_EQ(r.Next(5, 3), 5);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(r.Next(9, 10), 9);
  for (int i = 0; i < 1000; ++i) {
    // This range is 2^32 - 1 wide, more than int32_t can hold.
    const int32_t v = r.Next(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = r.Next(-3, 2);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 2);
  }
}

TEST(Random, DiceFacesAreAllReachedAndRoughlyEven) {
  Random r = Random::FromSeed(99);
  std::map<int32_t, int> counts;
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[r.Next(1, 7)];
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [face, n] : counts) {
    EXPECT_GE(face, 1);
    EXPECT_LE(face, 6);
    // Each face is expected 10000 times with a standard deviation near 91, so 600 is a wide
    // margin; the fixed seed makes the counts repeatable.
    EXPECT_NEAR(n, kDraws / 6, 600) << face;
  }
}

}  // namespace
}  // namespace core

/*
 * Pins down the exact arithmetic of a fixed-point number whose raw value 65536 stands for one.
 * Cases go in as raw integers, whole numbers or ratios and are compared as raw results or text
 * without a tolerance. Products and quotients round differently below zero, so each has its own
 * table.
 */
#include "platform/core/fixed_point.h"

#include <gtest/gtest.h>

namespace core {
namespace {

struct BinaryCase {
  const char* name;
  int64_t a;
  int64_t b;
  int64_t expected;
};

// The product is shifted right by 16 bits, which rounds toward minus infinity: -21845 * 3 = -65535
// becomes -1, not 0. The last case passes through 2^70, so the intermediate must be wider than 64
// bits.
TEST(FixedPoint, ProductsShiftArithmeticallySoTheyFloor) {
  const BinaryCase cases[] = {
      {"one times one", 65536, 65536, 65536},
      {"half times half", 32768, 32768, 16384},
      {"third times three", 21845, 196608, 65535},
      {"tiny product truncates to zero", 1, 1, 0},
      {"negative tiny product floors to -1", -1, 1, -1},
      {"negative times positive", -98304, 65536, -98304},
      {"negative times negative", -32768, -32768, 16384},
      {"negative fraction floors", -21845, 3, -1},
      {"large values keep the full product", int64_t{1} << 40, int64_t{1} << 30, int64_t{1} << 54},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((FP::FromRaw(c.a) * FP::FromRaw(c.b)).Raw(), c.expected) << c.name;
  }
}

// The dividend is scaled by 65536 first: 65536 * 65536 / 196608 = 21845.33, cut to 21845, and its
// negative to -21845. A zero divisor saturates by the dividend's sign.
TEST(FixedPoint, DivisionsTruncateTowardZero) {
  const BinaryCase by_fp[] = {
      {"one by three", 65536, 196608, 21845},
      {"minus one by three", -65536, 196608, -21845},
      {"three by two", 196608, 131072, 98304},
      {"tiny by large", 1, 65536 * 4, 0},
      {"minus tiny by large", -1, 65536 * 4, 0},
      {"by zero positive saturates", 65536, 0, INT64_MAX},
      {"by zero negative saturates", -65536, 0, INT64_MIN},
      {"zero by zero", 0, 0, 0},
  };
  for (const auto& c : by_fp) {
    EXPECT_EQ((FP::FromRaw(c.a) / FP::FromRaw(c.b)).Raw(), c.expected) << c.name;
  }
  // An integer divisor works on the raw value unscaled. INT64_MIN / -1 overflows in plain C++, so
  // it needs its own branch.
  const BinaryCase by_int[] = {
      {"seven raw by two", 7, 2, 3},
      {"minus seven raw by two", -7, 2, -3},
      {"one by three", 65536, 3, 21845},
      {"by zero", 5, 0, INT64_MAX},
      {"min by minus one", INT64_MIN, -1, INT64_MIN},
  };
  for (const auto& c : by_int) {
    EXPECT_EQ((FP::FromRaw(c.a) / c.b).Raw(), c.expected) << c.name;
  }
}

TEST(FixedPoint, ConstructionSumsAndComparisons) {
  EXPECT_EQ(FP::FromInt(1).Raw(), 65536);
  EXPECT_EQ(FP::FromInt(-1).Raw(), -65536);
  EXPECT_EQ(FP::FromInt(9999).Raw(), 9999LL * 65536);
  EXPECT_EQ(FP::FromRatio(1, 3).Raw(), 21845);
  EXPECT_EQ((FP::FromInt(2) + FP::FromRaw(1)).Raw(), 131073);
  EXPECT_EQ((FP::FromInt(2) - FP::FromInt(3)).Raw(), -65536);
  EXPECT_EQ((-FP::FromInt(2)).Raw(), -131072);
  EXPECT_EQ((FP::FromRaw(3) * int64_t{5}).Raw(), 15);
  // AsInt floors, so the smallest negative raw value gives -1.
  EXPECT_EQ(FP::FromRaw(-1).AsInt(), -1);
  EXPECT_EQ(FP::FromRaw(98304).AsInt(), 1);
  EXPECT_LT(FP::FromRaw(-1), FP::Zero());
  EXPECT_GT(FP::FromInt(1), FP::FromRaw(65535));
  EXPECT_EQ(FP::FromInt(3), FP::FromRaw(196608));
  // One tick at 60 per second.
  EXPECT_EQ((FP::One() / 60).Raw(), 1092);
}

TEST(FixedPoint, TextForm) {
  const struct {
    int64_t raw;
    const char* text;
  } cases[] = {
      {0, "0"},         {65536, "1"},         {98304, "1.5"},   {-98304, "-1.5"},
      {21845, "0.33332"}, {-21845, "-0.33332"}, {1, "0.00001"}, {-1, "-0.00001"},
      {655360000, "10000"},
  };
  // Decimals are cut after five places: 21845 / 65536 = 0.333328 prints as 0.33332.
  for (const auto& c : cases) EXPECT_EQ(FP::FromRaw(c.raw).ToString(), c.text) << c.raw;
}

}  // namespace
}  // namespace core

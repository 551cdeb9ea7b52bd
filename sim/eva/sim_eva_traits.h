#pragma once
// The simulation's evaluator instance: 16.16 fixed point, every product truncated, no
// floating point anywhere, tables as raw values. It writes no log lines.
#include <array>
#include <cstdint>

#include "platform/core/fixed_point.h"
#include "sim/category.h"
#include "sim/eva/eva_keep.h"

namespace Sim::eva {

inline constexpr core::FP Raw(int64_t raw) { return core::FP::FromRaw(raw); }

struct SimEvaTraits {
  using Num = core::FP;
  using Row = Sim::Category;
  static constexpr bool kWritesLog = false;

  static constexpr Num FromInt(int64_t v) { return core::FP::FromInt(v); }
  // x^k for k >= 1: k - 1 truncating products from the left.
  static constexpr Num Pow(Num x, int32_t k) {
    Num r = x;
    for (int32_t i = 1; i < k; ++i) r = r * x;
    return r;
  }

  static Num& Score(Row& row) { return row.Rating.score; }
  static void SetKeep(Row& row, const KeepMask& keep, int32_t /*diceCount*/) {
    for (size_t i = 0; i < keep.hold.size(); ++i) row.Rating.keep[i] = keep.hold[i] ? 1 : 0;
  }
  static void OnBadDiceCountFor2Identical() {}

  static constexpr Num kFiveSixths = Raw(54614);
  static constexpr Num kTwoThirds = Raw(43691);
  static constexpr Num kOneSixth = Raw(10922);

  // Two more of a face, by dice thrown 2..5 and rolls left 1, 2, other.
  static constexpr std::array<std::array<Num, 3>, 4> kFor2Identical{{
      {Raw(1769), Raw(6094), Raw(6094)},
      {Raw(4849), Raw(14614), Raw(21037)},
      {Raw(8519), Raw(22937), Raw(26214)},
      {Raw(30146), Raw(31457), Raw(31457)},
  }};

  static constexpr Num kUpperNeed3OneRollLeft = Raw(1638);  // 0.025
  static constexpr Num kUpperNeed3 = Raw(5111);             // 0.078
  static constexpr Num kUpperNeed4 = Raw(1310);             // 0.02

  static constexpr Num kFactor0_6 = Raw(39321);
  static constexpr Num kFactor0_9 = Raw(58982);
  static constexpr Num kFactor1_1 = Raw(72089);
  static constexpr Num kFactor1_03 = Raw(67502);
  static constexpr Num kFactor1_05 = Raw(68812);

  // Chance to complete a lower row in one later turn.
  static constexpr Num kPerTurnFour_Of_A_Kind = Raw(19057);
  static constexpr Num kPerTurnFull_House = Raw(23781);
  static constexpr Num kPerTurnLarge_Street = Raw(17111);
  static constexpr Num kPerTurnQuintra = Raw(3016);
  static constexpr Num kOtherLowerChance = Raw(58982);  // 0.9, not a chance per turn
};

}  // namespace Sim::eva

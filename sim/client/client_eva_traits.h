#pragma once
// The client's evaluator instance: doubles, a power function, its own constant tables, and
// a log line for each rating and decision on the "KI" and "Flow" channels.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "sim/client/category.h"
#include "sim/eva/eva_keep.h"

struct ClientEvaTraits {
  using Num = double;
  using Row = ::Category;
  static constexpr bool kWritesLog = true;
  static constexpr const char* kChannelKI = "KI";
  static constexpr const char* kChannelFlow = "Flow";

  static constexpr Num FromInt(int64_t v) { return static_cast<double>(v); }
  static Num Pow(Num x, int32_t k) { return std::pow(x, k); }

  static Num& Score(Row& row) { return row.rating.score; }
  static void SetKeep(Row& row, const Sim::eva::KeepMask& keep, int32_t diceCount) {
    row.rating.keep.assign(static_cast<size_t>(diceCount), false);
    for (size_t i = 0; i < row.rating.keep.size(); ++i) row.rating.keep[i] = keep.hold[i];
  }
  static void OnBadDiceCountFor2Identical();

  // Shortest text that reads back as the same double.
  static std::string Text(Num value);
  // A chance of 1 or less as a percentage with two decimals: "41.67 %".
  static std::string ChanceText(Num chance);

  static constexpr Num kFiveSixths = 5.0 / 6.0;
  static constexpr Num kTwoThirds = 2.0 / 3.0;
  static constexpr Num kOneSixth = 1.0 / 6.0;

  // Two more of a face, by dice thrown 2..5 and rolls left 1, 2, other.
  static constexpr std::array<std::array<Num, 3>, 4> kFor2Identical{{
      {0.027777777777777776, 0.0933641975308642, 0.0933641975308642},
      {0.07407407407407407, 0.22303669410150892, 0.3215215065030737},
      {0.13194444444444445, 0.3581122113625972, 889516711.0 / (1296.0 * 1296.0 * 1296.0)},
      {0.46296296296296297, 0.48, 0.48},
  }};

  static constexpr Num kUpperNeed3OneRollLeft = 0.0257201646090535;
  static constexpr Num kUpperNeed3 = 0.078;
  static constexpr Num kUpperNeed4 = 0.020061728395061727;

  static constexpr Num kFactor0_6 = 0.6;
  static constexpr Num kFactor0_9 = 0.9;
  static constexpr Num kFactor1_1 = 1.1;
  static constexpr Num kFactor1_03 = 1.03;
  static constexpr Num kFactor1_05 = 1.05;

  // Chance to complete a lower row in one later turn.
  static constexpr Num kPerTurnFour_Of_A_Kind = 0.29079358;
  static constexpr Num kPerTurnFull_House = 0.36288288;
  static constexpr Num kPerTurnLarge_Street = 0.26109502;
  static constexpr Num kPerTurnQuintra = 0.04602864;
  static constexpr Num kOtherLowerChance = 0.9;  // not a chance per turn
};

/*
 * Builds seeded random game positions and asks two row evaluators which row they would pick for
 * each, so tests can compare the answers. MakeCorpus turns a seed into positions; SimPick hands
 * one to the fixed-point evaluator, while DoublePick mirrors its card and runs the evaluator in
 * doubles with the traits it is given. MixedTraits supplies those traits when chosen groups of
 * constants should come from the simulation, which lets a test trace a differing pick to one group
 * of tables.
 */
#pragma once
// A fixed, seeded corpus of positions for comparing the two evaluator instances, and the
// double instance with any group of the simulation's constants put in place of its own.
#include <array>
#include <cstdint>
#include <vector>

#include "eva_fixture.h"
#include "platform/core/random.h"
#include "sim/client/client_eva_traits.h"
#include "sim/eva/eva_core.h"
#include "sim/eva/sim_eva_traits.h"
#include "sim/scoring.h"

namespace evatest {

struct Position {
  Sim::RuleOptions options;
  SimCard rows;
  int32_t numRoll = 1;
  Sim::Roll roll;
};

// Both ends are included: Next leaves its upper bound out, so Draw(random, 1, 6) asks for Next(1,
// 7) and can give a 6.
inline int32_t Draw(core::Random& random, int32_t low, int32_t high) { return random.Next(low, high + 1); }

inline Sim::Roll RandomRoll(core::Random& random, int32_t diceCount) {
  Sim::Roll roll;
  for (int32_t i = 0; i < diceCount; ++i) roll.dice[static_cast<size_t>(i)] = Draw(random, 1, 6);
  // Calc follows the last die, since it works from the faces just set.
  roll.Calc(diceCount);
  return roll;
}

// Cards part filled with what random rolls scored (0 strikes); any roll number 1..3.
inline std::vector<Position> MakeCorpus(uint64_t seed, int32_t count) {
  // All draws come from this one source, so adding, dropping or reordering a draw shifts every
  // later position and breaks the position numbers recorded in twin_test.cpp.
  core::Random random = core::Random::FromSeed(seed);
  std::vector<Position> corpus;
  while (static_cast<int32_t>(corpus.size()) < count) {
    Position p;
    p.options = Preset(Draw(random, 0, 2));
    p.options.street_is_1to5 = Draw(random, 1, 4) == 1 ? 1 : 0;
    // One position in eight gets 0, about 500 of 4000, well over the 200 the coverage test asks
    // for.
    p.options.settings_waterfall = Draw(random, 1, 8) == 1 ? 0 : 1;
    p.rows = MakeSimCard(p.options);
    const int32_t fillPercent = Draw(random, 0, 95);
    for (Sim::Category& row : p.rows) {
      // With fillPercent 30, draws 1 to 30 fill the row and 31 to 100 leave it open; at 0 the card
      // stays empty. A nonselectable row uses up no draw.
      if (row.IsNonSelectable() || Draw(random, 1, 100) > fillPercent) continue;
      row.SetScore(kSeat, Sim::GetPointsForCategory(row, RandomRoll(random, p.options.settings_diceCount), p.options));
    }
    // Needed after the loop, which sets scores row by row and passes over the nonselectable rows.
    Sim::UpdateActorScores(p.rows, kSeat, p.options);
    p.numRoll = Draw(random, 1, 3);
    p.roll = RandomRoll(random, p.options.settings_diceCount);
    corpus.push_back(p);
  }
  return corpus;
}

// Groups of constants in which the instances' tables differ.
enum TableGroup : unsigned {
  kChanceBases = 1,   // 5/6, 2/3, 1/6
  kTwoAlike = 2,      // GetChanceFor2Identical
  kUpperNeed = 4,     // upper rows needing 3 or 4 more dice
  kFactors = 8,       // Three_Of_A_Kind factors
  kLowerChance = 16,  // chances per later turn
  // The sum of the five bits; a new group takes the next bit and must be added here.
  kAllGroups = 31,
};

// Raw values count 65536ths, so 32768 gives 0.5 and 22937 gives about 0.34999 rather than 0.35:
// the fixed-point rounding is carried over.
constexpr double AsDouble(core::FP v) { return static_cast<double>(v.Raw()) / 65536.0; }

constexpr std::array<std::array<double, 3>, 4> SimTwoAlike() {
  std::array<std::array<double, 3>, 4> t{};
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 3; ++j) t[i][j] = AsDouble(Sim::eva::SimEvaTraits::kFor2Identical[i][j]);
  return t;
}

// A constant declared here hides the base's of the same name; whatever is not redeclared stays the
// client's. With Groups 2 only kFor2Identical comes from the simulation.
template <unsigned Groups>
struct MixedTraits : ClientEvaTraits {
  using S = Sim::eva::SimEvaTraits;
  using C = ClientEvaTraits;
  static constexpr bool kWritesLog = false;
  template <unsigned G, class V>
  static constexpr V Pick(V simValue, V clientValue) {
    return (Groups & G) != 0 ? simValue : clientValue;
  }
  static constexpr double kFiveSixths = Pick<kChanceBases>(AsDouble(S::kFiveSixths), C::kFiveSixths);
  static constexpr double kTwoThirds = Pick<kChanceBases>(AsDouble(S::kTwoThirds), C::kTwoThirds);
  static constexpr double kOneSixth = Pick<kChanceBases>(AsDouble(S::kOneSixth), C::kOneSixth);
  static constexpr std::array<std::array<double, 3>, 4> kFor2Identical = Pick<kTwoAlike>(SimTwoAlike(), C::kFor2Identical);
  static constexpr double kUpperNeed3OneRollLeft = Pick<kUpperNeed>(AsDouble(S::kUpperNeed3OneRollLeft), C::kUpperNeed3OneRollLeft);
  static constexpr double kUpperNeed3 = Pick<kUpperNeed>(AsDouble(S::kUpperNeed3), C::kUpperNeed3);
  static constexpr double kUpperNeed4 = Pick<kUpperNeed>(AsDouble(S::kUpperNeed4), C::kUpperNeed4);
  static constexpr double kFactor0_6 = Pick<kFactors>(AsDouble(S::kFactor0_6), C::kFactor0_6);
  static constexpr double kFactor0_9 = Pick<kFactors>(AsDouble(S::kFactor0_9), C::kFactor0_9);
  static constexpr double kFactor1_1 = Pick<kFactors>(AsDouble(S::kFactor1_1), C::kFactor1_1);
  static constexpr double kFactor1_03 = Pick<kFactors>(AsDouble(S::kFactor1_03), C::kFactor1_03);
  static constexpr double kFactor1_05 = Pick<kFactors>(AsDouble(S::kFactor1_05), C::kFactor1_05);
  static constexpr double kPerTurnFour_Of_A_Kind = Pick<kLowerChance>(AsDouble(S::kPerTurnFour_Of_A_Kind), C::kPerTurnFour_Of_A_Kind);
  static constexpr double kPerTurnFull_House = Pick<kLowerChance>(AsDouble(S::kPerTurnFull_House), C::kPerTurnFull_House);
  static constexpr double kPerTurnLarge_Street = Pick<kLowerChance>(AsDouble(S::kPerTurnLarge_Street), C::kPerTurnLarge_Street);
  static constexpr double kPerTurnQuintra = Pick<kLowerChance>(AsDouble(S::kPerTurnQuintra), C::kPerTurnQuintra);
  static constexpr double kOtherLowerChance = Pick<kLowerChance>(AsDouble(S::kOtherLowerChance), C::kOtherLowerChance);
};

// The kind of row each instance picks for the position (None when it picks none).
inline T SimPick(Position p) {
  // The position is a copy, so the corpus stays untouched. Level 2 and the empty draw function
  // match DoublePick's input.
  return Sim::Eva::Evaluate(p.rows, kSeat, p.numRoll, p.roll, p.options, 2, {}).Type;
}

template <class Traits>
T DoublePick(const Position& p) {
  ClientCard rows = MirrorCard(p.rows);
  const Sim::eva::EvaInput<::Category> input{rows, kSeat, p.numRoll,
                                             Sim::eva::EvaDice::FromValues(p.roll.dice, p.options.settings_diceCount),
                                             p.options, 2, {}};
  const ::Category* chosen = Sim::eva::Evaluator<Traits>(input).Evaluate();
  // Null becomes None, so that picking nothing compares equal to SimPick's None.
  return chosen != nullptr ? chosen->type : T::None;
}

}  // namespace evatest

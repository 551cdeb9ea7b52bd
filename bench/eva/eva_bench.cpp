// One evaluator decision of each instance on a few representative positions.
#include <benchmark/benchmark.h>

#include <functional>

#include "sim/card_layout.h"
#include "sim/client/category.h"
#include "sim/client/eva.h"
#include "sim/client/roll.h"
#include "sim/eva/sim_eva.h"
#include "sim/score_card_rules.h"

namespace {

using T = Sim::CategoryType;

// Everything an evaluator is asked about: the rules, the rows with the points already written, the
// number of the roll and the dice.
struct Position {
  Sim::RuleOptions options;
  std::vector<Sim::Category> rows;
  int32_t numRoll;
  Sim::Roll roll;
};

// Six dice with the optional rows switched on; what is not set here keeps its default.
Sim::RuleOptions SixDice() {
  Sim::RuleOptions o;
  o.settings_diceCount = 6;
  o.settings_diffPairs = 1;
  o.threepair = 1;
  o.twotripple = 1;
  return o;
}

// Builds the rows from the layout the options give, then writes the points for seat 0. All rows
// must exist before the first points are committed, as CommitPoints is handed the whole card.
Position Make(const Sim::RuleOptions& o, int32_t numRoll, std::initializer_list<int32_t> dice,
              std::initializer_list<std::pair<T, int32_t>> scores) {
  Position p{o, {}, numRoll, {}};
  for (const Sim::CardRowSpec& spec : Sim::CardLayout(o)) {
    Sim::Category row;
    row.Type = spec.type;
    row.Section = spec.section;
    row.PossibleScore = spec.possibleScore;
    p.rows.push_back(row);
  }
  for (const auto& [type, points] : scores) Sim::CommitPoints(p.rows, 0, type, points, o);
  size_t i = 0;
  for (int32_t d : dice) p.roll.dice[i++] = d;
  // Only after the last die is in place, since it works on the dice.
  p.roll.Calc(o.settings_diceCount);
  return p;
}

// 0: a fresh five-dice card after the first roll, every row rated.
// 1: the same card half filled, second roll.
// 2: a fresh six-dice card with every optional row, first roll.
// 3: a half-filled five-dice card after the third roll, where the chain ends in striking.
Position Representative(int64_t which) {
  const Sim::RuleOptions classic;
  switch (which) {
    case 0: return Make(classic, 1, {3, 3, 5, 1, 6}, {});
    case 1:
      return Make(classic, 2, {4, 4, 2, 5, 6},
                  {{T::Aces, 3}, {T::Threes, 9}, {T::Sixes, 24}, {T::Full_House, 25}, {T::Chance, 22}, {T::One_Pair, 10}});
    case 2: return Make(SixDice(), 1, {2, 2, 3, 5, 5, 6}, {});
    default:
      return Make(classic, 3, {1, 2, 3, 5, 6},
                  {{T::Aces, 3}, {T::Twos, 6}, {T::Threes, 9}, {T::One_Pair, 10}, {T::Two_Pairs, 20},
                   {T::Three_Of_A_Kind, 15}, {T::Full_House, 25}, {T::Small_Street, 30}, {T::Chance, 20}});
  }
}

void BM_SimEvaDecision(benchmark::State& state) {
  Position p = Representative(state.range(0));
  // Takes the low end in place of a random number, so each iteration decides the same way and runs
  // can be compared.
  const Sim::eva::RandomDraw draw = [](int32_t low, int32_t) { return low; };
  for (auto _ : state) {
    Sim::Category chosen = Sim::Eva::Evaluate(p.rows, 0, p.numRoll, p.roll, p.options, 2, draw);
    benchmark::DoNotOptimize(chosen);
  }
}
BENCHMARK(BM_SimEvaDecision)->DenseRange(0, 3);

void BM_ClientEvaDecision(benchmark::State& state) {
  const Position p = Representative(state.range(0));
  std::vector<Category> rows;
  // Copies type, section, possible points and seat 0's score from the simulation's rows, so both
  // evaluators are timed on the same position.
  for (const Sim::Category& row : p.rows) {
    Category c(row.Section, row.Type, row.PossibleScore);
    c.InitScore(0, row.GetScoreRTC(0));
    rows.push_back(c);
  }
  // Made from the same dice and dice count, and outside the loop, so the conversion is not timed.
  const Roll roll(p.roll, p.options.settings_diceCount);
  for (auto _ : state) {
    Category* chosen = Eva::Evaluate(rows, p.numRoll, roll, 0, p.options);
    benchmark::DoNotOptimize(chosen);
  }
}
// The same four positions as in BM_SimEvaDecision, so equal arguments can be compared directly.
BENCHMARK(BM_ClientEvaDecision)->DenseRange(0, 3);

}  // namespace

#pragma once
// The whole evaluator: include this where an instance is compiled.
#include "sim/eva/eva_decisions.h"
#include "sim/eva/eva_evaluator.h"
#include "sim/eva/eva_ratings.h"

namespace Sim::eva {

template <class Traits>
Evaluator<Traits>::Evaluator(const EvaInput<Row>& input)
    : in_(input), s_(SeatSituation::Of(std::span<const Row>(input.rows), input.actorId, input.numRoll, input.options)) {}

template <class Traits>
typename Evaluator<Traits>::Row* Evaluator<Traits>::Evaluate() {
  if (in_.numRoll < 1 || in_.numRoll > 3) {
    // No throws are left to weigh: nothing is rated and nothing is chosen.
    for (Row& row : in_.rows) Traits::Score(row) = Int(0);
    return nullptr;
  }
  RateRows();
  if (in_.numRoll < 3) return SelectCategory();
  if (IsWaterfall(in_.options)) return FindForcedRow(in_.rows, in_.actorId);
  return FinalChain();
}

}  // namespace Sim::eva

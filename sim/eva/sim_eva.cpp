/*
 * Connects the simulation's card and frame to the shared evaluator: the frame overload gathers the
 * rows, seat, options and random draw, and the span overload runs the fixed-point evaluator on
 * them.
 */
#include "sim/eva/sim_eva.h"

#include <vector>

#include "sim/eva/eva_core.h"
#include "sim/eva/sim_eva_traits.h"
#include "sim/game.h"
#include "sim/score_card.h"

namespace Sim {

template class eva::Evaluator<eva::SimEvaTraits>;

Category Eva::Evaluate(std::span<Category> rows, int32_t actorId, int32_t numRoll, const Roll& roll,
                       const RuleOptions& options, int32_t kiLevel, const eva::RandomDraw& draw) {
  const eva::EvaInput<Category> input{rows, actorId, numRoll,
                                      eva::EvaDice::FromValues(roll.dice, options.settings_diceCount), options,
                                      kiLevel, draw};
  const Category* chosen = eva::Evaluator<eva::SimEvaTraits>(input).Evaluate();
  return chosen != nullptr ? *chosen : Category{};
}

Category Eva::Evaluate(Frame& frame, int32_t numRoll, const Roll& roll, lockstep::PlayerRef player) {
  std::vector<Category>* rows = frame.Global().ScoreCard.Rows(frame);
  const int32_t actorId = ScoreCard::GetActorIDByPlayerRef(frame, player);
  // Both checks come before the list is dereferenced below, so a missing list also ends in the
  // default row.
  if (rows == nullptr || actorId < 0) return Category{};
  // Inclusive low..high: the generator's range is low .. high + 1 exclusive.
  const eva::RandomDraw draw = [&frame](int32_t low, int32_t high) { return frame.Random().Next(low, high + 1); };
  // The rows are passed as a view, not a copy, so the ratings land in the frame's own card.
  return Evaluate(*rows, actorId, numRoll, roll, ScoreCard::Options(frame), frame.Settings().KILevel, draw);
}

}  // namespace Sim

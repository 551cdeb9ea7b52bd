#include "sim/eva/sim_eva.h"

#include "sim/eva/eva_core.h"
#include "sim/eva/sim_eva_traits.h"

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

}  // namespace Sim

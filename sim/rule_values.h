#pragma once
// Values the card derives from the rule options; the simulation and the client read them
// from here so both sides use the same numbers.
#include <cstdint>

#include "sim/rule_options.h"

namespace Sim {

// 0 means the rows must be filled from the top.
constexpr bool IsWaterfall(const RuleOptions& o) { return o.settings_waterfall == 0; }

// Dice expected per upper row for par: 3 with five dice, 4 with six, one less from the top.
constexpr int32_t GetParMul_Int(const RuleOptions& o) {
  return (o.settings_diceCount == 6 ? 4 : 3) - (IsWaterfall(o) ? 1 : 0);
}

// Upper sum that earns the bonus: par on every face, 21 x par.
constexpr int32_t GetBonusValue(const RuleOptions& o) { return 21 * GetParMul_Int(o); }

// The Bonus row's points.
constexpr int32_t GetBonusPoints(const RuleOptions& o) {
  if (o.settings_bonus == 1) return 50;
  return o.settings_diceCount == 6 ? 100 : 35;
}

}  // namespace Sim

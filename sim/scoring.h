#pragma once
// The points a roll scores in a score-card row. The simulation and the client both call
// this one function, so a commit's points are the same on every peer and in the preview.
#include <cstdint>
#include <span>

#include "sim/category.h"
#include "sim/enums.h"
#include "sim/roll.h"
#include "sim/rule_options.h"

namespace Sim {

// dice: the roll's values, a kept die as its face negated; only the first
// options.settings_diceCount (clamped to 0..6) count, and a value whose face is outside
// 1..6 counts as no die. possibleScore: the row's fixed points (a marker scores 0).
// Returns 0 when the roll does not fit the row or the row kind has no rule.
int32_t GetPointsForCategory(CategoryType type, int32_t possibleScore, std::span<const int32_t> dice,
                             const RuleOptions& options);

// The same for a simulation row and roll; the roll's own counts are not trusted.
int32_t GetPointsForCategory(const Category& row, const Roll& roll, const RuleOptions& options);

}  // namespace Sim

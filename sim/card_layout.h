#pragma once
// The rows a score card has under given rule options, in card order.
#include <cstdint>
#include <vector>

#include "sim/enums.h"
#include "sim/rule_options.h"

namespace Sim {

struct CardRowSpec {
  Section section = Section::Upper;
  CategoryType type = CategoryType::None;
  int32_t possibleScore = 0;  // fixed points, or a Category marker
  friend bool operator==(const CardRowSpec&, const CardRowSpec&) = default;
};

// Five-dice rows unless the options ask for six dice.
std::vector<CardRowSpec> CardLayout(const RuleOptions& options);

}  // namespace Sim

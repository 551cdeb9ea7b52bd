#pragma once
// The client's move evaluator: the best-move hint, the play screen's evaluate action and
// the upper-section progress of the score card. The same algorithm as the simulation's,
// in doubles; it always plays its best.
#include <cstdint>
#include <span>
#include <string>

#include "sim/client/category.h"
#include "sim/client/client_rules.h"
#include "sim/client/roll.h"

class Eva {
 public:
  static constexpr int32_t kiLevel = 2;

  // Rates the player's open rows (each row's rating is overwritten) and returns the row
  // to aim at after roll 1 or 2 (its rating.keep has one flag per die to hold), or the
  // row to write after roll 3; nullptr when there is none.
  static Category* Evaluate(std::span<Category> rows, int32_t numRoll, const Roll& roll, int32_t player,
                            const Sim::RuleOptions& options = ClientRules::Current());

  // Upper progress against par: over the finished upper rows, points - face x par.
  static int32_t CalcBonusDiff(std::span<const Category> rows, int32_t player,
                               const Sim::RuleOptions& options = ClientRules::Current());
  // The upper bonus can still be reached with every open upper row thrown with all dice.
  static bool BonusPossible5(std::span<const Category> rows, int32_t player,
                             const Sim::RuleOptions& options = ClientRules::Current());

  // A chance for the log: "41.67 %".
  static std::string GetChanceString(double chance);
};

/*
 * Prints one JSON object with the points a single roll would bring in each selectable row of the
 * card, leaving out the other rows.
 */
#include "app/quintra_sim/score_command.h"

#include <nlohmann/json.hpp>

#include "app/quintra_sim/dice_input.h"
#include "app/quintra_sim/rule_settings.h"
#include "sim/headless/match_spec.h"
#include "sim/scoring.h"

namespace quintra_sim {

void RunScore(const ScoreArgs& args, std::ostream& out) {
  Sim::RuleOptions options = PresetOptions(args.preset);
  for (const std::string& assignment : args.sets) SetOption(options, assignment);
  // Has to follow the overrides, because one of them may have changed settings_diceCount.
  const auto dice = CheckedDice(args.dice, options.settings_diceCount);
  nlohmann::ordered_json points = nlohmann::ordered_json::object();
  for (const Sim::Category& row : Sim::Headless::CardRows(options)) {
    if (row.IsNonSelectable()) continue;
    points[Sim::CategoryTypeName(row.Type)] = Sim::GetPointsForCategory(row.Type, row.PossibleScore, dice, options);
  }
  out << points.dump() << "\n";
}

}  // namespace quintra_sim

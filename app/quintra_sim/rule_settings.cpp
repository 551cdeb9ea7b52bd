/*
 * Turns presets, option names and row names from the user into the simulation's own types.
 * PresetOptions gives the starting rules as a copy; SetOption then changes single fields of it
 * through one table of names, which OptionNames also lists for the help text. Input that matches
 * nothing ends in a UsageError.
 */
#include "app/quintra_sim/rule_settings.h"

#include <array>
#include <charconv>

#include "app/quintra_sim/usage_error.h"
#include "shell/prefs.h"

namespace quintra_sim {
namespace {

struct OptionField {
  std::string_view name;
  int32_t Sim::RuleOptions::*field;
};

// An option can be set by name only if it has a row here. The array size must match the rows:
// missing ones would leave entries with an empty name and a null field pointer.
constexpr std::array<OptionField, 17> kOptions = {{
    {"settings_diceCount", &Sim::RuleOptions::settings_diceCount},
    {"settings_diffPairs", &Sim::RuleOptions::settings_diffPairs},
    {"settings_waterfall", &Sim::RuleOptions::settings_waterfall},
    {"settings_1pair", &Sim::RuleOptions::settings_1pair},
    {"settings_2pair", &Sim::RuleOptions::settings_2pair},
    {"settings_3pair", &Sim::RuleOptions::settings_3pair},
    {"settings_poker", &Sim::RuleOptions::settings_poker},
    {"settings_bonus", &Sim::RuleOptions::settings_bonus},
    {"settings_fullhouse", &Sim::RuleOptions::settings_fullhouse},
    {"settings_quintra", &Sim::RuleOptions::settings_quintra},
    {"settings_drilling", &Sim::RuleOptions::settings_drilling},
    {"settings_vierling", &Sim::RuleOptions::settings_vierling},
    {"street_is_1to5", &Sim::RuleOptions::street_is_1to5},
    {"threepair", &Sim::RuleOptions::threepair},
    {"twopair", &Sim::RuleOptions::twopair},
    {"onepair", &Sim::RuleOptions::onepair},
    {"twotripple", &Sim::RuleOptions::twotripple},
}};

}  // namespace

Sim::RuleOptions PresetOptions(int32_t preset) {
  if (preset < 0 || preset >= kPresetCount) {
    throw UsageError("preset " + std::to_string(preset) + " is not one of 0 (classic), 1 (five dice), 2 (six dice)");
  }
  // The preset passes through shared state in Prefs, so SetModus has to run before GetRuleOptions
  // reads the rules.
  Prefs::SetModus(preset);
  return Prefs::GetRuleOptions();
}

void SetOption(Sim::RuleOptions& options, std::string_view name, int32_t value) {
  for (const OptionField& option : kOptions) {
    if (option.name != name) continue;
    // The one option with a range check: CheckedDice fills six slots, so a larger count would let
    // it write past them.
    if (option.field == &Sim::RuleOptions::settings_diceCount && value != 5 && value != 6) {
      throw UsageError("settings_diceCount must be 5 or 6, not " + std::to_string(value));
    }
    options.*option.field = value;
    return;
  }
  throw UsageError("unknown rule option \"" + std::string(name) + "\"");
}

void SetOption(Sim::RuleOptions& options, std::string_view assignment) {
  // Splits at the first equals sign: "twotripple=1" gives the name "twotripple" and the text "1",
  // while "a=b=1" leaves "b=1", which is no number.
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) throw UsageError("--set takes NAME=VALUE, not \"" + std::string(assignment) + "\"");
  const std::string_view text = assignment.substr(equals + 1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw UsageError("the value of \"" + std::string(assignment) + "\" is not a 32-bit integer");
  }
  SetOption(options, assignment.substr(0, equals), value);
}

std::vector<std::string_view> OptionNames() {
  std::vector<std::string_view> names;
  for (const OptionField& option : kOptions) names.push_back(option.name);
  return names;
}

Sim::CategoryType RowByName(std::string_view name) {
  // Relies on the row kinds being numbered from 0 to kCategoryTypeCount - 1 without gaps. The
  // match is exact, case included.
  for (int32_t type = 0; type < Sim::kCategoryTypeCount; ++type) {
    const auto row = static_cast<Sim::CategoryType>(type);
    if (name == Sim::CategoryTypeName(row)) return row;
  }
  throw UsageError("unknown row \"" + std::string(name) + "\"");
}

}  // namespace quintra_sim

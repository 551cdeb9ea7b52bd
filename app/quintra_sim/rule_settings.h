#pragma once
// The rules a run of the tool plays by: a preset of the game setup with single options
// overridden by their match-settings names, and the card they give.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/enums.h"
#include "sim/rule_options.h"

namespace quintra_sim {

// The presets the game setup offers: 0 classic, 1 five dice, 2 six dice.
inline constexpr int32_t kPresetCount = 3;

// Throws UsageError for a preset outside 0..2.
Sim::RuleOptions PresetOptions(int32_t preset);
// Sets one option by its name ("settings_diceCount", "twotripple", ...); throws UsageError
// for an unknown name or a dice count other than 5 or 6.
void SetOption(Sim::RuleOptions& options, std::string_view name, int32_t value);
// "NAME=VALUE", as --set takes it.
void SetOption(Sim::RuleOptions& options, std::string_view assignment);
std::vector<std::string_view> OptionNames();

// The row kind of a name ("Aces" .. "SubTotal"); throws UsageError for any other text.
Sim::CategoryType RowByName(std::string_view name);

}  // namespace quintra_sim

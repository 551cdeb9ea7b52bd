#pragma once
// The rule switches of a match, as the settings store holds them and the match settings
// carry them. Every consumer (scoring, card, evaluator, texts) takes them explicitly, so
// the simulation and the client compute from the same values by construction.
#include <cstdint>

namespace Sim {

// Defaults are the classic rules.
struct RuleOptions {
  int32_t settings_diceCount = 5;
  int32_t settings_diffPairs = 0;
  int32_t settings_waterfall = 1;  // 0: rows are filled from the top
  int32_t settings_1pair = 1;
  int32_t settings_2pair = 1;
  int32_t settings_3pair = 1;
  int32_t settings_poker = 1;
  int32_t settings_bonus = 1;
  int32_t settings_fullhouse = 1;
  int32_t settings_quintra = 1;
  int32_t settings_drilling = 1;
  int32_t settings_vierling = 1;
  int32_t street_is_1to5 = 0;
  // 1 = the card has that optional row.
  int32_t threepair = 0;
  int32_t twopair = 1;
  int32_t onepair = 1;
  int32_t twotripple = 0;

  friend bool operator==(const RuleOptions&, const RuleOptions&) = default;
};

// Copies the rule fields between any two blocks that name them alike (the options, the
// match settings).
template <class To, class From>
void CopyRuleOptions(To& to, const From& from) {
  to.settings_diceCount = from.settings_diceCount;
  to.settings_diffPairs = from.settings_diffPairs;
  to.settings_waterfall = from.settings_waterfall;
  to.settings_1pair = from.settings_1pair;
  to.settings_2pair = from.settings_2pair;
  to.settings_3pair = from.settings_3pair;
  to.settings_poker = from.settings_poker;
  to.settings_bonus = from.settings_bonus;
  to.settings_fullhouse = from.settings_fullhouse;
  to.settings_quintra = from.settings_quintra;
  to.settings_drilling = from.settings_drilling;
  to.settings_vierling = from.settings_vierling;
  to.street_is_1to5 = from.street_is_1to5;
  to.threepair = from.threepair;
  to.twopair = from.twopair;
  to.onepair = from.onepair;
  to.twotripple = from.twotripple;
}

template <class Settings>
RuleOptions RuleOptionsOf(const Settings& settings) {
  RuleOptions o;
  CopyRuleOptions(o, settings);
  return o;
}

}  // namespace Sim

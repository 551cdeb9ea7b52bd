/*
 * Builds the card from the layout of the chosen rules and leaves totals, forced rows and counts to
 * the shared card functions, which work directly on the card's list. Init must come before the
 * other calls, since they look for rows in that list.
 */
#include "sim/client/score_card.h"

#include "sim/card_layout.h"
#include "sim/card_rules.h"
#include "sim/rule_values.h"

namespace {

void Build(CategoryList& card, Sim::RuleOptions options, int32_t diceCount) {
  // options is a copy, so forcing the dice count leaves the caller's options unchanged.
  options.settings_diceCount = diceCount;
  card.list.clear();
  for (const Sim::CardRowSpec& row : Sim::CardLayout(options)) card.Add(Category(row.section, row.type, row.possibleScore));
}

}  // namespace

void ScoreCard::Init(const Sim::RuleOptions& options) {
  if (options.settings_diceCount == 5)
    SetBlock5(options);
  else
    SetBlock6(options);
}

void ScoreCard::SetBlock5(const Sim::RuleOptions& options) { Build(categories, options, 5); }
void ScoreCard::SetBlock6(const Sim::RuleOptions& options) { Build(categories, options, 6); }

bool ScoreCard::UpdateScores(int32_t playernr, const Sim::RuleOptions& options) {
  // Must run before the bonus row is read, or the result would reflect the previous totals.
  Sim::UpdateScores(categories.list, playernr, Sim::GetBonusValue(options));
  const Category* bonus = Sim::FindRow(categories.list, Sim::CategoryType::Bonus);
  return bonus != nullptr && bonus->GetScoreRTC(playernr) > 0;
}

Category* ScoreCard::GetForcedCategory(int32_t playernr) { return Sim::FindForcedRow(categories.list, playernr); }

int32_t ScoreCard::CountCanceled(int32_t playernr) const { return Sim::CountCanceled(categories.list, playernr); }
int32_t ScoreCard::CountFinished(int32_t playernr) const { return Sim::CountFinished(categories.list, playernr); }

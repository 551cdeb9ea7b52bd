/*
 * Builds a score card's rows from the rule options by appending them in card order, so the order
 * of the calls is the order on the card. Five dice with no optional rows give 16 rows; six dice
 * with all of them give 21.
 */
#include "sim/card_layout.h"

#include "sim/category.h"
#include "sim/rule_values.h"

namespace Sim {

std::vector<CardRowSpec> CardLayout(const RuleOptions& o) {
  const bool six = o.settings_diceCount == 6;
  std::vector<CardRowSpec> rows;
  const auto add = [&rows](Section section, CategoryType type, int32_t possible) {
    rows.push_back({section, type, possible});
  };
  // Relies on the types Aces to Sixes having the values 1 to 6.
  for (int32_t face = 1; face <= 6; ++face)
    add(Section::Upper, static_cast<CategoryType>(face), Category::POINTS_DICE_SELECTED);
  add(Section::Upper, CategoryType::SubTotal, Category::SUBTOTAL);
  // UpdateScores enters this number as the row's score when the bonus is granted.
  add(Section::Upper, CategoryType::Bonus, GetBonusPoints(o));
  if (o.onepair == 1) add(Section::Lower, CategoryType::One_Pair, 10);
  if (o.twopair == 1) add(Section::Lower, CategoryType::Two_Pairs, 20);
  // Needs six dice as well as its option; with five dice the option has no effect.
  if (six && o.threepair == 1) add(Section::Lower, CategoryType::Three_Pairs, 40);
  add(Section::Lower, CategoryType::Three_Of_A_Kind, Category::POINTS_ALL_DICES);
  add(Section::Lower, CategoryType::Four_Of_A_Kind, Category::POINTS_ALL_DICES);
  if (six && o.twotripple == 1) add(Section::Lower, CategoryType::TwoTripples, Category::POINTS_ALL_DICES);
  add(Section::Lower, CategoryType::Full_House, 25);
  const bool fixedRanges = o.street_is_1to5 == 1;
  add(Section::Lower, CategoryType::Small_Street, fixedRanges ? 15 : 30);
  add(Section::Lower, CategoryType::Large_Street, fixedRanges ? 20 : 40);
  // With six dice, option 1 gives 21 points, 2 gives 30 and other values give 45.
  if (six) add(Section::Lower, CategoryType::Poker, o.settings_poker == 1 ? 21 : (o.settings_poker == 2 ? 30 : 45));
  add(Section::Lower, CategoryType::Quintra, 50);
  add(Section::Lower, CategoryType::Chance, Category::POINTS_ALL_DICES);
  add(Section::Lower, CategoryType::Total, Category::TOTAL);
  return rows;
}

}  // namespace Sim

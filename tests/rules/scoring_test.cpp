/*
 * Checks the points that Sim::GetPointsForCategory gives for some dice, a category type, a
 * possible score and a set of rule options. Rows of Case are grouped into arrays by kind of
 * category, and one parameterised test body runs on each row, so a further scoring case needs a
 * new row and no new code. Each row builds its own options by value, starting from five or six
 * dice and altered by small functions. The closing test goes through the overload for a simulation
 * row and roll, scoring the same dice under both dice counts.
 */
#include "sim/scoring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sim::CategoryType;
using Sim::RuleOptions;
using T = CategoryType;

// Options by name, starting from the classic rules.
RuleOptions Five() { return RuleOptions{}; }
RuleOptions Six() {
  RuleOptions o;
  o.settings_diceCount = 6;
  return o;
}
// Takes the options by value, so the caller's set stays as it was and calls can be nested:
// With(With(Six(), kPairsByDice), kDiffPairs) applies the pair scoring first and the differing
// pairs second.
template <class F>
RuleOptions With(RuleOptions o, F&& change) {
  change(o);
  return o;
}

// The rows fill these members by position, so their order must match the tables. A die may be
// negative and still counts by its face: {-6, 6, -6, 2, 1} holds three sixes and scores 18.
struct Case {
  const char* what;
  std::vector<int32_t> dice;
  RuleOptions options;
  CategoryType type;
  int32_t possibleScore;
  int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class ScoringTable : public testing::TestWithParam<Case> {};

TEST_P(ScoringTable, Points) {
  const Case& c = GetParam();
  EXPECT_EQ(Sim::GetPointsForCategory(c.type, c.possibleScore, c.dice, c.options), c.expected) << c.what;
}

// With this set, one face can supply only one pair or triple: {5, 5, 5, 5, 2} drops from 20 points
// for two pairs to 0.
const auto kDiffPairs = [](RuleOptions& o) { o.settings_diffPairs = 1; };
// Zero in these options replaces the fixed points with the sum of the paired dice: {2, 2, 6, 6, 1}
// as two pairs gives 2+2+6+6 = 16 instead of 20.
const auto kPairsByDice = [](RuleOptions& o) {
  o.settings_1pair = 0;
  o.settings_2pair = 0;
  o.settings_3pair = 0;
};
// Only the matching dice are added, not the whole roll: {3, 3, 3, 1, 6} gives 9 instead of 16.
const auto kOfAKindByFace = [](RuleOptions& o) {
  o.settings_drilling = 0;
  o.settings_vierling = 0;
};
// Small then means exactly 1-5 and large exactly 2-6, so 1-2-3-4-6 scores in neither and 2-6 no
// longer counts as small.
const auto kStreet1to5 = [](RuleOptions& o) { o.street_is_1to5 = 1; };
// Fixed scoring leaves out the face sum: five threes give 50 instead of 50+15, and six threes give
// 100, twice the possible score.
const auto kQuintraFixed = [](RuleOptions& o) { o.settings_quintra = 0; };
const auto kFullHouseByDice = [](RuleOptions& o) { o.settings_fullhouse = 0; };

const Case kUpper[] = {
    {"aces counted", {1, 1, 3, 1, 6}, Five(), T::Aces, -3, 3},
    {"kept dice count by face", {-6, 6, -6, 2, 1}, Five(), T::Sixes, -3, 18},
    {"no die shows the face", {1, 2, 3, 4, 6}, Five(), T::Fives, -3, 0},
    {"sixth die ignored with five dice", {5, 5, 1, 1, 1, 5}, Five(), T::Fives, -3, 10},
    {"sixth die counts with six dice", {5, 5, 1, 1, 1, 5}, Six(), T::Fives, -3, 15},
};
// The prefix and the row's index form the test id, such as Upper/ScoringTable.Points/0, so
// inserting a row in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Upper, ScoringTable, testing::ValuesIn(kUpper));

// Where more pairs are present than needed, the highest are kept: 2-2-3-3-5-5 gives 3+3+5+5 = 16.
// The mirrored rows 5555-22 and 2222-55 show what repeating does: with repeats the first takes
// four fives for 20, the second two fives and two twos for 14, and when pairs must differ both
// give 14.
const Case kPairs[] = {
    {"one pair fixed", {2, 2, 3, 4, 6}, Five(), T::One_Pair, 10, 10},
    {"one pair by dice takes the highest pair", {2, 2, 6, 6, 1}, With(Five(), kPairsByDice), T::One_Pair, 10, 12},
    {"one pair needs a pair", {1, 2, 3, 4, 6}, With(Five(), kPairsByDice), T::One_Pair, 10, 0},
    {"two pairs fixed", {2, 2, 6, 6, 1}, Five(), T::Two_Pairs, 20, 20},
    {"two pairs by dice", {2, 2, 6, 6, 1}, With(Five(), kPairsByDice), T::Two_Pairs, 20, 16},
    {"one pair is not two", {2, 2, 3, 4, 6}, With(Five(), kPairsByDice), T::Two_Pairs, 20, 0},
    {"four alike are two pairs when pairs may repeat", {5, 5, 5, 5, 2}, Five(), T::Two_Pairs, 20, 20},
    {"four alike are one pair when pairs must differ", {5, 5, 5, 5, 2}, With(Five(), kDiffPairs), T::Two_Pairs, 20,
     0},
    {"5555-22 repeat: both pairs of fives", {5, 5, 5, 5, 2, 2}, With(Six(), kPairsByDice), T::Two_Pairs, 20, 20},
    {"2222-55 repeat: a pair of twos and the fives", {2, 2, 2, 2, 5, 5}, With(Six(), kPairsByDice), T::Two_Pairs,
     20, 14},
    {"5555-22 differ", {5, 5, 5, 5, 2, 2}, With(With(Six(), kPairsByDice), kDiffPairs), T::Two_Pairs, 20, 14},
    {"2222-55 differ", {2, 2, 2, 2, 5, 5}, With(With(Six(), kPairsByDice), kDiffPairs), T::Two_Pairs, 20, 14},
    {"three pairs offered, two largest kept", {2, 2, 3, 3, 5, 5}, With(Six(), kPairsByDice), T::Two_Pairs, 20, 16},
    {"six alike make two pairs", {4, 4, 4, 4, 4, 4}, With(Six(), kPairsByDice), T::Two_Pairs, 20, 16},
    {"three pairs fixed", {1, 1, 3, 3, 6, 6}, Six(), T::Three_Pairs, 40, 40},
    {"three pairs by dice", {1, 1, 3, 3, 6, 6}, With(Six(), kPairsByDice), T::Three_Pairs, 40, 20},
    {"3+3 is no three pairs (repeat)", {2, 2, 2, 5, 5, 5}, With(Six(), kPairsByDice), T::Three_Pairs, 40, 0},
    {"3+3 is no three pairs (differ)", {2, 2, 2, 5, 5, 5}, With(With(Six(), kPairsByDice), kDiffPairs),
     T::Three_Pairs, 40, 0},
    {"4+2 three pairs when pairs repeat, dice sum", {4, 4, 4, 4, 1, 1}, With(Six(), kPairsByDice), T::Three_Pairs,
     40, 18},
    {"4+2 three pairs fixed", {4, 4, 4, 4, 1, 1}, Six(), T::Three_Pairs, 40, 40},
    {"4+2 no three pairs when pairs differ", {4, 4, 4, 4, 1, 1}, With(Six(), kDiffPairs), T::Three_Pairs, 40, 0},
    {"six alike are three pairs (repeat)", {3, 3, 3, 3, 3, 3}, With(Six(), kPairsByDice), T::Three_Pairs, 40, 18},
    {"six alike are no three pairs (differ)", {3, 3, 3, 3, 3, 3}, With(Six(), kDiffPairs), T::Three_Pairs, 40, 0},
    {"three pairs impossible with five dice", {1, 1, 3, 3, 6, 6}, Five(), T::Three_Pairs, 40, 0},
};
INSTANTIATE_TEST_SUITE_P(Pairs, ScoringTable, testing::ValuesIn(kPairs));

// Scoring by sum adds the whole roll, so 4-4-4-4-1 gives 17 as four alike, while scoring by face
// adds just the dice the category asks for, so the same roll gives 12 as three alike. Six alike
// hold two triples only while repeats are allowed.
const Case kTriples[] = {
    {"two triples score the dice sum", {2, 2, 2, 5, 5, 5}, Six(), T::TwoTripples, -2, 21},
    {"two triples also when triples must differ", {2, 2, 2, 5, 5, 5}, With(Six(), kDiffPairs), T::TwoTripples, -2,
     21},
    {"six alike are two triples (repeat)", {6, 6, 6, 6, 6, 6}, Six(), T::TwoTripples, -2, 36},
    {"six alike are one triple (differ)", {6, 6, 6, 6, 6, 6}, With(Six(), kDiffPairs), T::TwoTripples, -2, 0},
    {"4+2 has no two triples", {4, 4, 4, 4, 1, 1}, Six(), T::TwoTripples, -2, 0},
    {"three alike sum", {3, 3, 3, 1, 6}, Five(), T::Three_Of_A_Kind, -2, 16},
    {"three alike by face", {3, 3, 3, 1, 6}, With(Five(), kOfAKindByFace), T::Three_Of_A_Kind, -2, 9},
    {"three alike: highest triple", {5, 5, 5, 2, 2, 2}, With(Six(), kOfAKindByFace), T::Three_Of_A_Kind, -2, 15},
    {"four alike count as three", {4, 4, 4, 4, 1}, With(Five(), kOfAKindByFace), T::Three_Of_A_Kind, -2, 12},
    {"no three alike", {3, 3, 1, 1, 6}, Five(), T::Three_Of_A_Kind, -2, 0},
    {"four alike sum", {4, 4, 4, 4, 1}, Five(), T::Four_Of_A_Kind, -2, 17},
    {"four alike by face", {4, 4, 4, 4, 1}, With(Five(), kOfAKindByFace), T::Four_Of_A_Kind, -2, 16},
    {"three alike are not four", {4, 4, 4, 1, 1}, Five(), T::Four_Of_A_Kind, -2, 0},
    {"five alike fit three of a kind", {2, 2, 2, 2, 2}, Five(), T::Three_Of_A_Kind, -2, 10},
    {"five alike fit four of a kind", {2, 2, 2, 2, 2}, With(Five(), kOfAKindByFace), T::Four_Of_A_Kind, -2, 8},
};
INSTANTIATE_TEST_SUITE_P(OfAKind, ScoringTable, testing::ValuesIn(kTriples));

// The shape depends on the dice count: five dice need 3+2, six dice need 4+2, and 3+3 fails. By
// dice, 1-5-5-5-5-1 adds up to 22.
const Case kFullHouse[] = {
    {"five dice 3+2 fixed", {3, 3, 3, 6, 6}, Five(), T::Full_House, 25, 25},
    {"five dice 3+2 by dice", {3, 3, 3, 6, 6}, With(Five(), kFullHouseByDice), T::Full_House, 25, 21},
    {"five alike is no full house", {4, 4, 4, 4, 4}, Five(), T::Full_House, 25, 0},
    {"five dice 4+1 is no full house", {4, 4, 4, 4, 1}, Five(), T::Full_House, 25, 0},
    {"six dice 4+2", {1, 5, 5, 5, 5, 1}, Six(), T::Full_House, 25, 25},
    {"six dice 4+2 by dice", {1, 5, 5, 5, 5, 1}, With(Six(), kFullHouseByDice), T::Full_House, 25, 22},
    {"six dice 3+3 is no full house", {2, 2, 2, 5, 5, 5}, Six(), T::Full_House, 25, 0},
    {"six dice 3+2+1 is no full house", {3, 3, 3, 6, 6, 1}, Six(), T::Full_House, 25, 0},
};
INSTANTIATE_TEST_SUITE_P(FullHouse, ScoringTable, testing::ValuesIn(kFullHouse));

// Small needs four faces in a row and large needs five, in whatever order they lie. A repeated
// face does not break a run, so 3-4-4-5-6 holds 3 to 6, whereas 1-2-4-5-6 has no more than three
// in a row.
const Case kStreets[] = {
    {"run 1-4 is small", {1, 2, 3, 4, 6}, Five(), T::Small_Street, 30, 30},
    {"run 1-4 is not large", {1, 2, 3, 4, 6}, Five(), T::Large_Street, 40, 0},
    {"run with a repeated face", {3, 4, 4, 5, 6}, Five(), T::Small_Street, 30, 30},
    {"unsorted run 2-6 is large", {6, 2, 5, 3, 4}, Five(), T::Large_Street, 40, 40},
    {"broken run", {1, 2, 4, 5, 6}, Five(), T::Small_Street, 30, 0},
    {"1-2-3-4-6 fixed ranges: no small", {1, 2, 3, 4, 6}, With(Five(), kStreet1to5), T::Small_Street, 15, 0},
    {"1-2-3-4-6 fixed ranges: no large", {1, 2, 3, 4, 6}, With(Five(), kStreet1to5), T::Large_Street, 20, 0},
    {"2-6 fixed ranges: no small", {2, 3, 4, 5, 6}, With(Five(), kStreet1to5), T::Small_Street, 15, 0},
    {"2-6 fixed ranges: large", {2, 3, 4, 5, 6}, With(Five(), kStreet1to5), T::Large_Street, 20, 20},
    {"1-5 fixed ranges: small", {5, 4, 3, 2, 1}, With(Five(), kStreet1to5), T::Small_Street, 15, 15},
    {"six dice 1-6: small", {1, 2, 3, 4, 5, 6}, Six(), T::Small_Street, 30, 30},
    {"six dice 1-6: large", {1, 2, 3, 4, 5, 6}, Six(), T::Large_Street, 40, 40},
    {"six dice 1-6: poker", {1, 2, 3, 4, 5, 6}, Six(), T::Poker, 21, 21},
    {"poker needs six different faces", {1, 2, 3, 4, 5, 5}, Six(), T::Poker, 45, 0},
    {"poker impossible with five dice", {1, 2, 3, 4, 5, 6}, Five(), T::Poker, 30, 0},
    {"six dice 1-6: chance", {1, 2, 3, 4, 5, 6}, Six(), T::Chance, -2, 21},
};
INSTANTIATE_TEST_SUITE_P(Streets, ScoringTable, testing::ValuesIn(kStreets));

// Every die in play must match, so five threes among six dice score 0. By face the sum is added to
// the possible score: 50 + 6*4 = 74. Zeros match each other but show no face, hence the last row.
const Case kQuintra[] = {
    {"five alike scored by face", {3, 3, -3, 3, 3}, Five(), T::Quintra, 50, 65},
    {"six alike of four scored by face", {4, 4, 4, 4, 4, 4}, Six(), T::Quintra, 50, 74},
    {"five alike fixed", {3, 3, 3, 3, 3}, With(Five(), kQuintraFixed), T::Quintra, 50, 50},
    {"six alike fixed", {3, 3, 3, 3, 3, 3}, With(Six(), kQuintraFixed), T::Quintra, 50, 100},
    {"five alike of six dice is no quintra", {3, 3, 3, 3, 3, 1}, Six(), T::Quintra, 50, 0},
    {"four alike is no quintra", {3, 3, 3, 3, 1}, Five(), T::Quintra, 50, 0},
    {"unrolled dice are no quintra", {0, 0, 0, 0, 0}, Five(), T::Quintra, 50, 0},
};
INSTANTIATE_TEST_SUITE_P(Quintra, ScoringTable, testing::ValuesIn(kQuintra));

// A type without a scoring rule must give 0 whatever possible score it carries. The last two rows
// guard the reading of dice: 7 and 9 are dropped, leaving 1+1+2 = 4, and two dice under a count of
// five add up to 2 without reading past the end.
const Case kNoRule[] = {
    {"bonus", {6, 6, 6, 6, 6}, Five(), T::Bonus, 35, 0},
    {"total", {6, 6, 6, 6, 6}, Five(), T::Total, -5, 0},
    {"subtotal", {6, 6, 6, 6, 6}, Five(), T::SubTotal, -6, 0},
    {"none", {6, 6, 6, 6, 6}, Five(), T::None, 0, 0},
    {"row kind outside the enumeration", {6, 6, 6, 6, 6}, Five(), static_cast<CategoryType>(40), 10, 0},
    {"a marker where fixed points belong scores 0", {2, 2, 3, 4, 6}, Five(), T::One_Pair, -2, 0},
    {"faces outside 1..6 count as no die", {7, 9, 1, 1, 2}, Five(), T::Chance, -2, 4},
    {"fewer dice than the count", {1, 1}, Five(), T::Chance, -2, 2},
};
INSTANTIATE_TEST_SUITE_P(NoRule, ScoringTable, testing::ValuesIn(kNoRule));

TEST(Scoring, SimulationRowAndRollAgreeWithTheFaces) {
  Sim::Category row;
  row.Type = T::Full_House;
  row.PossibleScore = 25;
  Sim::Roll roll;
  roll.dice = {-2, 2, 6, -6, 6, 1};
  roll.diceSum = 99;  // stale counts must not matter
  roll.valCount = {};
  // The first five dice are 2-2-6-6-6, a 3+2 full house. With six dice the closing 1 comes into
  // play and the shape becomes 3+2+1, which scores nothing.
  EXPECT_EQ(Sim::GetPointsForCategory(row, roll, Five()), 25);
  EXPECT_EQ(Sim::GetPointsForCategory(row, roll, Six()), 0);
}

}  // namespace

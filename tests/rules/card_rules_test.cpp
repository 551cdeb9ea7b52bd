/*
 * Checks the simulation's rule functions on plain row vectors, without a frame. Options go through
 * CardLayout, which yields the ordered row specs, and CardFor copies these into rows that hold one
 * score per actor. The tests then drive the rows through CommitPoints, which stores points and
 * brings SubTotal, Bonus and Total up to date, and read the stored values back. The end-of-match
 * tests pair such rows with a list of seats, and the rules write the end state into the seats.
 * Layout, threshold and bonus points all come from the options, so a card must be committed to
 * with the options it was built from.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "sim/card_layout.h"
#include "sim/card_rules.h"
#include "sim/rule_values.h"
#include "sim/score_card_rules.h"

namespace {

using Sim::CategoryType;
using Sim::EndState;
using Sim::RuleOptions;
using Sim::SeatView;
using T = CategoryType;

// Sets the bonus option alone and leaves dice count and order to the RuleOptions defaults, which
// the tests below expect to give a five-dice card with a threshold of 63. Option 0 then pays 35
// points, option 1 pays 50.
RuleOptions FiveDiceAnyOrder(int32_t bonusOption) {
  RuleOptions o;
  o.settings_bonus = bonusOption;
  return o;
}

// Keeps the order of the layout, so rows[0] is Aces. Scores stay at their initial value, which the
// rules read as open.
std::vector<Sim::Category> CardFor(const RuleOptions& o) {
  std::vector<Sim::Category> rows;
  for (const Sim::CardRowSpec& spec : Sim::CardLayout(o)) {
    Sim::Category row;
    row.Type = spec.type;
    row.Section = spec.section;
    row.PossibleScore = spec.possibleScore;
    rows.push_back(row);
  }
  return rows;
}

// Layout order is kept, so comparing two results checks the order of the rows as well as their
// presence.
std::vector<CategoryType> TypesOf(const RuleOptions& o) {
  std::vector<CategoryType> types;
  for (const Sim::CardRowSpec& spec : Sim::CardLayout(o)) types.push_back(spec.type);
  return types;
}

// Returns the stored value: a struck row reads as CATEGORY_CANCELED here, not as 0.
int32_t Score(const std::vector<Sim::Category>& rows, CategoryType type, int32_t actor) {
  return Sim::GetCategory(rows, type).GetScoreRTC(actor);
}

// --- Rows per mode and dice count ----------------------------------------------------

struct LayoutCase {
  const char* what;
  RuleOptions options;
  std::vector<CategoryType> types;
};

// All parameters are plain integers, so their order matters at the call: dice count first, then
// the switches for one pair, two pairs, three pairs and two triples, where 1 asks for the row.
RuleOptions Options(int32_t dice, int32_t onepair, int32_t twopair, int32_t threepair, int32_t twotripple) {
  RuleOptions o;
  o.settings_diceCount = dice;
  o.onepair = onepair;
  o.twopair = twopair;
  o.threepair = threepair;
  o.twotripple = twotripple;
  return o;
}

// SubTotal and Bonus directly follow the six face rows, and the layout has to match this order
// exactly.
const std::vector<CategoryType> kUpperPart = {T::Aces, T::Twos, T::Threes, T::Fours,
                                              T::Fives, T::Sixes, T::SubTotal, T::Bonus};

// Appends to a copy, so the shared upper part stays the same for the next case.
std::vector<CategoryType> Upper(std::vector<CategoryType> lower) {
  std::vector<CategoryType> all = kUpperPart;
  all.insert(all.end(), lower.begin(), lower.end());
  return all;
}

TEST(CardLayout, RowsPerModeAndDiceCount) {
  const LayoutCase cases[] = {
      {"classic five dice", Options(5, 1, 1, 0, 0),
       Upper({T::One_Pair, T::Two_Pairs, T::Three_Of_A_Kind, T::Four_Of_A_Kind, T::Full_House, T::Small_Street,
              T::Large_Street, T::Quintra, T::Chance, T::Total})},
      {"five dice without pair rows; six-dice rows never on a five-dice card", Options(5, 0, 0, 1, 1),
       Upper({T::Three_Of_A_Kind, T::Four_Of_A_Kind, T::Full_House, T::Small_Street, T::Large_Street, T::Quintra,
              T::Chance, T::Total})},
      {"six dice with every optional row", Options(6, 1, 1, 1, 1),
       Upper({T::One_Pair, T::Two_Pairs, T::Three_Pairs, T::Three_Of_A_Kind, T::Four_Of_A_Kind, T::TwoTripples,
              T::Full_House, T::Small_Street, T::Large_Street, T::Poker, T::Quintra, T::Chance, T::Total})},
      {"six dice without optional rows", Options(6, 0, 0, 0, 0),
       Upper({T::Three_Of_A_Kind, T::Four_Of_A_Kind, T::Full_House, T::Small_Street, T::Large_Street, T::Poker,
              T::Quintra, T::Chance, T::Total})},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(TypesOf(c.options), c.types) << c.what;
  // 8 upper rows plus 13 lower ones, Total included.
  EXPECT_EQ(TypesOf(Options(6, 1, 1, 1, 1)).size(), 21u);
}

TEST(CardLayout, FixedPointsFollowTheOptions) {
  struct Case {
    const char* what;
    RuleOptions options;
    CategoryType type;
    int32_t possible;
  };
  RuleOptions sixDice = Options(6, 1, 1, 1, 1);
  // Takes the options by value and returns the changed copy, so sixDice stays as it is for the
  // cases after it.
  auto with = [](RuleOptions o, auto change) {
    change(o);
    return o;
  };
  // With street_is_1to5 set, the small street is worth 15, the sum of 1 to 5, instead of 30. Poker
  // options 0 and 3 both give 45. The chosen-dice and all-dice rows hold a marker constant in
  // place of fixed points.
  const Case cases[] = {
      {"small street by run", RuleOptions{}, T::Small_Street, 30},
      {"large street by run", RuleOptions{}, T::Large_Street, 40},
      {"small street fixed range", with(RuleOptions{}, [](RuleOptions& o) { o.street_is_1to5 = 1; }), T::Small_Street,
       15},
      {"large street fixed range", with(RuleOptions{}, [](RuleOptions& o) { o.street_is_1to5 = 1; }), T::Large_Street,
       20},
      {"poker 1", with(sixDice, [](RuleOptions& o) { o.settings_poker = 1; }), T::Poker, 21},
      {"poker 2", with(sixDice, [](RuleOptions& o) { o.settings_poker = 2; }), T::Poker, 30},
      {"poker 3", with(sixDice, [](RuleOptions& o) { o.settings_poker = 3; }), T::Poker, 45},
      {"poker 0", with(sixDice, [](RuleOptions& o) { o.settings_poker = 0; }), T::Poker, 45},
      {"bonus option", RuleOptions{}, T::Bonus, 50},
      {"five-dice bonus", FiveDiceAnyOrder(0), T::Bonus, 35},
      {"six-dice bonus", with(sixDice, [](RuleOptions& o) { o.settings_bonus = 0; }), T::Bonus, 100},
      {"upper rows count the chosen dice", RuleOptions{}, T::Threes, Sim::Category::POINTS_DICE_SELECTED},
      {"chance counts all dice", RuleOptions{}, T::Chance, Sim::Category::POINTS_ALL_DICES},
      {"three pairs", sixDice, T::Three_Pairs, 40},
      {"quintra", RuleOptions{}, T::Quintra, 50},
  };
  for (const Case& c : cases) {
    const std::vector<Sim::Category> rows = CardFor(c.options);
    EXPECT_EQ(Sim::GetCategory(rows, c.type).PossibleScore, c.possible) << c.what;
  }
}

TEST(RuleValues, ParThresholdAndBonusPerDiceCountAndOrder) {
  struct Case {
    int32_t dice, waterfall, bonus;
    int32_t par, threshold, points;
  };
  // The threshold is par times 21, the sum of the faces 1 to 6: par 3 gives 63, par 4 gives 84,
  // par 2 gives 42. Waterfall 0 lowers par by one for either dice count. Bonus option 1 pays 50
  // for both dice counts, while option 0 pays 35 with five dice and 100 with six.
  const Case cases[] = {
      {5, 1, 0, 3, 63, 35}, {6, 1, 0, 4, 84, 100}, {5, 0, 0, 2, 42, 35},
      {6, 0, 0, 3, 63, 100}, {5, 1, 1, 3, 63, 50}, {6, 0, 1, 3, 63, 50},
  };
  for (const Case& c : cases) {
    RuleOptions o;
    o.settings_diceCount = c.dice;
    o.settings_waterfall = c.waterfall;
    o.settings_bonus = c.bonus;
    EXPECT_EQ(Sim::GetParMul_Int(o), c.par) << c.dice << "/" << c.waterfall;
    EXPECT_EQ(Sim::GetBonusValue(o), c.threshold) << c.dice << "/" << c.waterfall;
    EXPECT_EQ(Sim::GetBonusPoints(o), c.points) << c.dice << "/" << c.bonus;
    // The setting reads inverted: 0 turns the waterfall order on, 1 leaves the order free.
    EXPECT_EQ(Sim::IsWaterfall(o), c.waterfall == 0);
  }
}

// --- Sums and the bonus ----------------------------------------------------------------

class CardSums : public testing::Test {
 protected:
  // Must stay declared before rows: members are initialised in declaration order, and rows is
  // built from these options.
  RuleOptions options = FiveDiceAnyOrder(0);
  std::vector<Sim::Category> rows = CardFor(options);
  // Expects the row to be on the card. A test for a missing row has to call CommitPoints itself,
  // since the false result would fail here.
  void Commit(int32_t actor, CategoryType type, int32_t points) {
    EXPECT_TRUE(Sim::CommitPoints(rows, actor, type, points, options));
  }
  // Takes the points in face order and casts the face to the row type, which relies on Aces to
  // Sixes having the values 1 to 6. Rows are committed one by one, so the sums are updated after
  // each.
  void FillUpper(int32_t actor, std::array<int32_t, 6> points) {
    for (int32_t f = 1; f <= 6; ++f) Commit(actor, static_cast<CategoryType>(f), points[static_cast<size_t>(f - 1)]);
  }
};

TEST_F(CardSums, BonusGrantedAtTheThresholdAndCountedInTotal) {
  FillUpper(0, {3, 6, 9, 12, 15, 18});  // 63
  Commit(0, T::Chance, 20);
  EXPECT_EQ(Score(rows, T::SubTotal, 0), 63);
  EXPECT_EQ(Score(rows, T::Bonus, 0), 35);
  // Total adds the upper rows, the bonus and the lower rows. SubTotal must stay out of it, or the
  // 63 would count twice.
  EXPECT_EQ(Score(rows, T::Total, 0), 63 + 35 + 20);
}

TEST_F(CardSums, BonusGrantedAsSoonAsReachedEvenWithUpperRowsOpen) {
  Commit(1, T::Sixes, 30);
  Commit(1, T::Fives, 25);
  // 30 + 25 = 55 is still below 63, so the bonus stays open at 0. The 8 points for Fours then
  // bring the sum to exactly 63.
  EXPECT_EQ(Score(rows, T::Bonus, 1), 0);
  Commit(1, T::Fours, 8);
  EXPECT_EQ(Score(rows, T::Bonus, 1), 35);
}

TEST_F(CardSums, BonusStruckOnlyWhenAllSixUpperRowsAreDoneBelowIt) {
  Commit(0, T::Aces, 3);
  Commit(0, T::Twos, 6);
  Commit(0, T::Threes, 9);
  Commit(0, T::Fours, 12);
  Commit(0, T::Fives, 0);  // struck
  // A bonus of 0 means not decided yet. The sum is 30 here, and Sixes could still lift it.
  EXPECT_EQ(Score(rows, T::Bonus, 0), 0) << "one upper row still open";
  Commit(0, T::Sixes, 30);  // 60 in all
  EXPECT_EQ(Score(rows, T::Bonus, 0), Sim::Category::CATEGORY_CANCELED);
  // The struck mark is stored as -1, so adding it raw would give 59.
  EXPECT_EQ(Score(rows, T::Total, 0), 60) << "a struck bonus adds nothing";
}

TEST_F(CardSums, SixtyTwoWithAllUpperRowsFilledStrikesTheBonus) {
  // One point short of the threshold: a 2 for Aces where three of them would have made 3.
  FillUpper(0, {2, 6, 9, 12, 15, 18});  // 62
  EXPECT_EQ(Score(rows, T::Bonus, 0), Sim::Category::CATEGORY_CANCELED);
  EXPECT_EQ(Score(rows, T::Total, 0), 62);
  EXPECT_EQ(Sim::CountCanceled(rows, 0), 1) << "the struck bonus counts";
}

TEST_F(CardSums, GrantedBonusIsNeverTakenBack) {
  FillUpper(0, {3, 6, 9, 12, 15, 18});
  Commit(0, T::Sixes, 6);  // an overwrite lowers the upper sum to 51
  EXPECT_EQ(Score(rows, T::SubTotal, 0), 51);
  // The new sum of 51 is below 63, yet the stored 35 stays: a later update must not judge a
  // granted bonus again.
  EXPECT_EQ(Score(rows, T::Bonus, 0), 35);
  EXPECT_EQ(Score(rows, T::Total, 0), 51 + 35);
}

TEST_F(CardSums, SeatsAreSummedApart) {
  Commit(0, T::Sixes, 24);
  Commit(2, T::Chance, 17);
  EXPECT_EQ(Score(rows, T::Total, 0), 24);
  EXPECT_EQ(Score(rows, T::Total, 2), 17);
  // Chance is a lower row, so it reaches the Total of actor 2 but not the SubTotal.
  EXPECT_EQ(Score(rows, T::SubTotal, 2), 0);
}

TEST_F(CardSums, SumsSaturateInsteadOfOverflowing) {
  // Sixes alone puts SubTotal at the limit and also earns the bonus, so Total would go past it
  // even before Chance is added. Signed overflow is undefined in C++, hence the clamp at the
  // maximum.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  Commit(0, T::Sixes, kMax);
  Commit(0, T::Chance, kMax);
  EXPECT_EQ(Score(rows, T::SubTotal, 0), kMax);
  EXPECT_EQ(Score(rows, T::Total, 0), kMax);
}

TEST(CardSumsFromTheTop, SixDiceThresholdIs63) {
  RuleOptions o = Options(6, 1, 1, 1, 1);
  // 0 selects the waterfall order, which puts six-dice par at 3. With a free order the threshold
  // would be 84, and the 63 points below would miss it.
  o.settings_waterfall = 0;
  o.settings_bonus = 0;
  std::vector<Sim::Category> rows = CardFor(o);
  for (int32_t f = 1; f <= 6; ++f) Sim::CommitPoints(rows, 0, static_cast<CategoryType>(f), 3 * f, o);
  EXPECT_EQ(Score(rows, T::Bonus, 0), 100);
  // 3 * (1 + 2 + 3 + 4 + 5 + 6) = 63, plus the six-dice bonus of 100.
  EXPECT_EQ(Score(rows, T::Total, 0), 163);
}

TEST_F(CardSums, ZeroPointsStrikeARowThatThenCountsAsFinished) {
  Commit(3, T::Quintra, 0);
  // Zero points are stored as the struck mark, because a plain 0 would be read as a row still
  // open.
  EXPECT_EQ(Score(rows, T::Quintra, 3), Sim::Category::CATEGORY_CANCELED);
  EXPECT_EQ(Sim::CountFinished(rows, 3), 1);
  EXPECT_EQ(Sim::CountCanceled(rows, 3), 1);
}

TEST_F(CardSums, CommitToARowNotOnTheCardStoresNothingButStillSums) {
  rows[0].CurrentScore[0] = 4;  // written behind the card's back; the next update sums it
  EXPECT_FALSE(Sim::CommitPoints(rows, 0, T::Poker, 45, options));
  EXPECT_EQ(Score(rows, T::Total, 0), 4);
  // Looking up a type the card lacks yields a row of type None, so callers can test Type to see
  // whether the row was found.
  EXPECT_EQ(Sim::GetCategory(rows, T::Poker).Type, T::None);
}

TEST_F(CardSums, ForcedRowIsTheFirstSelectableRowNotFinished) {
  EXPECT_EQ(Sim::GetForcedCategory(rows, 0).Type, T::Aces);
  Commit(0, T::Aces, 0);
  Commit(0, T::Twos, 4);
  EXPECT_EQ(Sim::GetForcedCategory(rows, 0).Type, T::Threes);
  // Loops over a copy because Commit writes to rows. Aces and Twos are already finished and are
  // simply overwritten with 1.
  for (const Sim::Category& row : std::vector<Sim::Category>(rows))
    if (!row.IsNonSelectable()) Commit(0, row.Type, 1);
  EXPECT_EQ(Sim::GetForcedCategory(rows, 0).Type, T::None);
  // Six face rows and nine lower rows. The upper sum of 6 also strikes the bonus, but the bonus
  // and sum rows do not count as finished.
  EXPECT_EQ(Sim::CountFinished(rows, 0), 15);
}

// --- End of the match ------------------------------------------------------------------

class EndOfMatch : public testing::Test {
 protected:
  RuleOptions options = FiveDiceAnyOrder(0);
  std::vector<Sim::Category> rows = CardFor(options);
  // Strikes each selectable row, Chance included, and then overwrites Chance. The upper sum of 0
  // strikes the bonus as well, so the actor's Total equals the chance value passed in.
  void FinishWithChance(int32_t actor, int32_t chance) {
    for (const Sim::Category& row : std::vector<Sim::Category>(rows))
      if (!row.IsNonSelectable()) Sim::CommitPoints(rows, actor, row.Type, 0, options);
    Sim::CommitPoints(rows, actor, T::Chance, chance, options);
  }
};

TEST_F(EndOfMatch, CardCompleteOnlyWhenEveryOnlineSeatIsDone) {
  // The fields of a seat are the actor id, which picks the score column, the player number, which
  // starts at 1, the offline flag and the end state.
  std::vector<SeatView> seats = {{0, 1, false, EndState::None}, {1, 2, false, EndState::None}};
  FinishWithChance(0, 20);
  EXPECT_FALSE(Sim::IsCardComplete(rows, seats));
  seats[1].offline = true;
  EXPECT_TRUE(Sim::IsCardComplete(rows, seats)) << "an offline seat's open rows do not hold the match";
}

TEST_F(EndOfMatch, EndStates) {
  struct Case {
    const char* what;
    std::vector<int32_t> chance;  // per actor
    std::vector<bool> offline;
    std::vector<EndState> expected;
  };
  // The best total is sought among online seats alone: with 20, 30 and 10 and the 30 offline, the
  // 20 wins. An offline seat loses whatever its total is.
  const Case cases[] = {
      {"one best total wins", {20, 25, 10}, {false, false, false}, {EndState::Lost, EndState::Win, EndState::Lost}},
      {"a tie on the best total draws", {25, 25, 10}, {false, false, false},
       {EndState::Draw, EndState::Draw, EndState::Lost}},
      {"an offline seat with the best total loses", {20, 30, 10}, {false, true, false},
       {EndState::Win, EndState::Lost, EndState::Lost}},
      {"an offline best does not make a tie", {20, 20, 25}, {false, false, true},
       {EndState::Draw, EndState::Draw, EndState::Lost}},
      {"everyone offline loses", {20, 30}, {true, true}, {EndState::Lost, EndState::Lost}},
  };
  for (const Case& c : cases) {
    // Starts each case on an empty card, so no scores carry over from the case before.
    rows = CardFor(options);
    std::vector<SeatView> seats;
    for (size_t i = 0; i < c.chance.size(); ++i) {
      FinishWithChance(static_cast<int32_t>(i), c.chance[i]);
      seats.push_back({static_cast<int32_t>(i), static_cast<int32_t>(i + 1), c.offline[i], EndState::None});
    }
    Sim::SetEndStates(rows, seats);
    for (size_t i = 0; i < seats.size(); ++i) EXPECT_EQ(seats[i].endState, c.expected[i]) << c.what << " seat " << i;
  }
}

TEST_F(EndOfMatch, BestScoreAndCountIgnoreOfflineSeats) {
  FinishWithChance(0, 20);
  FinishWithChance(1, 30);
  FinishWithChance(2, 20);
  const std::vector<SeatView> seats = {{0, 1, false, EndState::None},
                                       {1, 2, true, EndState::None},
                                       {2, 3, false, EndState::None}};
  // The 30 belongs to the offline seat, so 20 is the best, and two online seats share it.
  EXPECT_EQ(Sim::GetBestScore(rows, seats), 20);
  EXPECT_EQ(Sim::GetBestPlayerCount(rows, seats), 2);
}

TEST(GameOverStates, TheGivenPlayerAndOfflineSeatsLose) {
  std::vector<SeatView> seats = {{0, 1, false, EndState::None},
                                 {1, 2, false, EndState::None},
                                 {2, 3, true, EndState::None},
                                 {3, 4, false, EndState::None}};
  // The 2 is a player number, not an index or actor id: it matches the seat {1, 2, ...}, which is
  // seats[1].
  Sim::SetGameOverStates(seats, 2);
  EXPECT_EQ(seats[0].endState, EndState::Win);
  EXPECT_EQ(seats[1].endState, EndState::Lost);
  EXPECT_EQ(seats[2].endState, EndState::Lost);
  EXPECT_EQ(seats[3].endState, EndState::Win);
}

}  // namespace

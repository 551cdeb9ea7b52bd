/*
 * Checks the client's own rolls, rows and cards, mostly by holding them against the simulation.
 * Client rolls are built from simulation dice and client rows can produce a simulation twin, so
 * both sides can score the same input and be compared. Other tests cover the saved seven-number
 * form, the grades, the texts and the pictures of a row. The option source and the text lookup are
 * registered through static calls and outlive a single object, so tests that set them put them
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "sim/client/category_list.h"
#include "sim/client/client_scoring.h"
#include "sim/client/roll.h"
#include "sim/client/score_card.h"
#include "sim/client/text_lookup.h"
#include "sim/score_card_rules.h"
#include "sim/scoring.h"

namespace {

using Sim::CategoryType;
using Sim::RuleOptions;
using Sim::Section;
using T = CategoryType;
using json = nlohmann::json;

RuleOptions SixDice() {
  RuleOptions o;
  o.settings_diceCount = 6;
  return o;
}

// --- Rolls ------------------------------------------------------------------------------

TEST(ClientRoll, FromSimulationDiceKeepsFlagsAndCountsTheActiveDice) {
  Sim::Roll sim;
  sim.sample = 7;
  // The sign carries the kept flag and the absolute value is the face: -3 is a kept 3. The sixth
  // entry of 0 is no die in play, and a count of 5 leaves it out.
  sim.dice = {-3, 3, 5, -5, 2, 0};
  const Roll five(sim, 5);
  ASSERT_EQ(five.dice.size(), 5u);
  EXPECT_EQ(five.sample, 7);
  const bool kept[] = {true, false, false, true, false};
  const int32_t faces[] = {3, 3, 5, 5, 2};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(five.dice[i].value, faces[i]);
    EXPECT_EQ(five.dice[i].kept, kept[i]);
  }
  EXPECT_EQ(five.diceSum, 18);
  // Indexed by face, with index 0 unused: one 2, two 3s and two 5s. The unused sixth die must not
  // show up at index 0.
  EXPECT_EQ(five.valCount, (std::array<int32_t, 7>{0, 0, 1, 2, 0, 2, 0}));
  // The separator also follows the last die.
  EXPECT_EQ(five.ToString(), "Dices: 3 / 3 / 5 / 5 / 2 / ");

  // Brings the sixth die into play: 18 + 6 = 24.
  sim.dice[5] = -6;
  const Roll six(sim, 6);
  ASSERT_EQ(six.dice.size(), 6u);
  EXPECT_EQ(six.diceSum, 24);
  EXPECT_EQ(six.dice[5].ToString(), "6:True");
}

TEST(ClientRoll, DiceSortByFace) {
  std::vector<RollDice> dice = {RollDice(5), RollDice(2), RollDice(-5), RollDice(1)};
  // CompareTo looks at the face alone, so a kept and a free 5 are equal. std::sort may put equal
  // dice in either order, which is why the checks below read just the value.
  std::sort(dice.begin(), dice.end(), [](const RollDice& a, const RollDice& b) { return a.CompareTo(b) < 0; });
  EXPECT_EQ(dice[0].value, 1);
  EXPECT_EQ(dice[1].value, 2);
  EXPECT_EQ(dice[2].value, 5);
  EXPECT_EQ(dice[3].value, 5);
  EXPECT_EQ(RollDice(4).CompareTo(RollDice(-4)), 0);
}

TEST(ClientRoll, RegisteredOptionsGiveTheDiceCount) {
  // A Roll built without a dice count asks this source for the options.
  ClientRules::SetSource([] { return SixDice(); });
  const std::array<int32_t, 6> cup = {1, 2, 3, 4, 5, -6};
  EXPECT_EQ(Roll(cup).dice.size(), 6u);
  // An empty source brings back the default of five dice. Left registered, the six-dice source
  // would also reach later tests in the same process.
  ClientRules::SetSource({});
  EXPECT_EQ(Roll(cup).dice.size(), 5u);
}

// The client's call and the simulation's call give the same points for every roll.
TEST(ClientScoring, AgreesWithTheSimulationOnEveryRoll) {
  RuleOptions byDice = SixDice();
  // A second set of options, so that the rolls are also scored with these switches at 0, diffPairs
  // at 1 and streets of fixed range.
  byDice.settings_1pair = byDice.settings_2pair = byDice.settings_3pair = 0;
  byDice.settings_drilling = byDice.settings_vierling = byDice.settings_fullhouse = byDice.settings_quintra = 0;
  byDice.settings_diffPairs = 1;
  byDice.street_is_1to5 = 1;
  for (const RuleOptions& six : {SixDice(), byDice}) {
    RuleOptions five = six;
    five.settings_diceCount = 5;
    for (const RuleOptions& o : {five, six}) {
      ScoreCard card;
      // Init picks the rows that fit the options, so each roll is scored on the rows its card
      // really has, sum rows included.
      card.Init(o);
      std::array<int32_t, 6> dice{};
      // 6^6 and 6^5, the number of ordered rolls with six and with five dice.
      const int32_t rolls = o.settings_diceCount == 6 ? 46656 : 7776;
      for (int32_t code = 0; code < rolls; ++code) {
        // Reads code as a base-6 number, lowest digit first, and adds 1 to each digit to get a
        // face. With five dice, code 8 gives 3, 2, 1, 1, 1, and the sixth die stays 0.
        for (int32_t i = 0, c = code; i < o.settings_diceCount; ++i, c /= 6) dice[static_cast<size_t>(i)] = 1 + c % 6;
        Sim::Roll sim;
        sim.dice = dice;
        const Roll client(sim, o.settings_diceCount);
        for (const Category& row : card.categories.list) {
          const int32_t expected = Sim::GetPointsForCategory(row.CreateSimulationCategory(), sim, o);
          // ASSERT ends the test at the first difference, as one wrong rule could otherwise report
          // thousands of rolls.
          ASSERT_EQ(GetPointsForCategory(row, client, o), expected) << client.ToString() << " row " << int(row.type);
        }
      }
    }
  }
}

// --- Rows: saved form and simulation twin ----------------------------------------------

TEST(ClientRow, SevenNumberFormRoundTrips) {
  Category bonus(Section::Upper, T::Bonus, 35);
  bonus.SetScore(0, 35);
  // The order is section, type, possible score and then the four seats' scores.
  EXPECT_EQ(bonus.GetJSON(), json::parse("[0, 7, 35, 35, 0, 0, 0]"));
  const std::optional<Category> back = Category::FromJSON(bonus.GetJSON());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, bonus);
  // The rating is not part of the seven numbers, so a row read back starts with a rating of 0.
  EXPECT_EQ(back->rating.score, 0.0);
}

TEST(ClientRow, SevenNumberFormTruncatesFractions) {
  // Fractions are cut toward zero: 16.7 becomes type 16, 23.9 becomes 23, and -1.5 becomes -1, not
  // -2.
  const std::optional<Category> row = Category::FromJSON(json::parse("[1.0, 16.7, -2, 23.9, -1.5, 0, 4]"));
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->section, Section::Lower);
  EXPECT_EQ(row->type, T::Chance);
  EXPECT_EQ(row->currentScore, (std::array<int32_t, 4>{23, -1, 0, 4}));
}

TEST(ClientRow, BadSevenNumberFormsAreRejected) {
  // The row has to have exactly seven numbers, a known section and type, and values that fit 32
  // bits. 3000000000 lies above 2147483647, and 1e300 must be caught before a cast, since
  // converting an out-of-range floating-point value to an integer is undefined in C++.
  const char* bad[] = {
      "[0, 1, -3, 0, 0, 0]",            // six numbers
      "[0, 1, -3, 0, 0, 0, 0, 0]",      // eight
      "[0, 22, 0, 0, 0, 0, 0]",         // type past SubTotal
      "[0, -1, 0, 0, 0, 0, 0]",         // negative type
      "[2, 1, -3, 0, 0, 0, 0]",         // section
      "[0, 1, -3, \"5\", 0, 0, 0]",     // text
      "[0, 1, -3, null, 0, 0, 0]",      // null
      "[0, 1, -3, 3000000000, 0, 0, 0]",  // beyond 32 bits
      "[0, 1, -3, 1e300, 0, 0, 0]",
      "{\"section\": 0}",
      "7",
  };
  // A bad form is reported as an empty optional. An exception would fail the test.
  for (const char* text : bad) EXPECT_FALSE(Category::FromJSON(json::parse(text)).has_value()) << text;
}

TEST(ClientRow, OneBadRowRejectsTheWholeCard) {
  ScoreCard card;
  card.Init(RuleOptions{});
  json saved = card.categories.GetJSON();
  ASSERT_TRUE(CategoryList::FromJSON(saved).has_value());
  EXPECT_EQ(CategoryList::FromJSON(saved)->list, card.categories.list);
  // Index 1 of a row is its type, and 99 is no row type. The other rows are intact, yet no partial
  // card may come back.
  saved[5][1] = 99;
  EXPECT_FALSE(CategoryList::FromJSON(saved).has_value());
  // A card is saved as an array of rows, so an object is refused too.
  EXPECT_FALSE(CategoryList::FromJSON(json::object()).has_value());
}

TEST(ClientRow, SimulationTwinCopiesScoresUnchanged) {
  Category row(Section::Lower, T::Full_House, 25);
  row.currentScore = {25, -1, 0, 7};
  // Set to a non-default value to show that the rating stays behind: the twin starts with an empty
  // one.
  row.rating.score = 3.5;
  const Sim::Category sim = row.CreateSimulationCategory();
  EXPECT_EQ(sim.Type, T::Full_House);
  EXPECT_EQ(sim.Section, Section::Lower);
  EXPECT_EQ(sim.PossibleScore, 25);
  EXPECT_EQ(sim.CurrentScore, (std::array<int32_t, 4>{25, -1, 0, 7}));
  EXPECT_EQ(sim.Rating, Sim::Rating{});
}

TEST(ClientRow, ScoreOperationsMatchTheSimulationRow) {
  Category aces(Section::Upper, T::Aces, -3);
  // Zero points strike a selectable row. GetScoreRTC shows the stored -1, while GetScore turns it
  // into 0 for adding up.
  aces.SetScore(0, 0);
  EXPECT_EQ(aces.GetScoreRTC(0), -1);
  EXPECT_EQ(aces.GetScore(0), 0);
  EXPECT_TRUE(aces.Finished(0));
  Category bonus(Section::Upper, T::Bonus, 35);
  // The bonus row cannot be selected, so 0 stays 0 here and does not strike it.
  bonus.SetScore(1, 0);
  EXPECT_EQ(bonus.GetScoreRTC(1), 0);
  EXPECT_TRUE(bonus.IsNonSelectable());
  // A seat index outside the four columns is ignored on write and reads as 0.
  aces.SetScore(7, 5);  // no such seat
  EXPECT_EQ(aces.GetScoreRTC(7), 0);
}

// --- Grades -----------------------------------------------------------------------------

TEST(ClientRow, CoolFactors) {
  struct Case {
    const char* what;
    CategoryType type;
    int32_t score;
    int32_t dice;
    CoolFactor expected;
  };
  // Face rows are graded against par times face: Fours need 3 * 4 = 12 with five dice and 4 * 4 =
  // 16 with six, so 12 drops from Normal to Bad. Chance also shifts with the dice count, as 25 is
  // Good_Wow with five dice but Normal with six.
  const Case cases[] = {
      {"struck aces", T::Aces, -1, 5, CoolFactor::Bad},
      {"fours above par", T::Fours, 16, 5, CoolFactor::Good},
      {"fours at par", T::Fours, 12, 5, CoolFactor::Normal},
      {"fours at five-dice par with six dice", T::Fours, 12, 6, CoolFactor::Bad},
      {"quintra", T::Quintra, 50, 5, CoolFactor::Good_Wow},
      {"struck quintra", T::Quintra, -1, 5, CoolFactor::Bad_Sigh},
      {"struck chance", T::Chance, -1, 5, CoolFactor::Bad_Sigh},
      {"chance 25", T::Chance, 25, 5, CoolFactor::Good_Wow},
      {"chance 20", T::Chance, 20, 5, CoolFactor::Normal},
      {"chance 19", T::Chance, 19, 5, CoolFactor::Bad},
      {"chance 25 with six dice", T::Chance, 25, 6, CoolFactor::Normal},
      {"two pairs", T::Two_Pairs, 20, 5, CoolFactor::Normal},
      {"struck two pairs", T::Two_Pairs, -1, 5, CoolFactor::Bad},
      {"one pair", T::One_Pair, 10, 5, CoolFactor::Bad},
      {"full house", T::Full_House, -1, 5, CoolFactor::Normal},
      {"small street", T::Small_Street, 30, 5, CoolFactor::Normal},
      {"struck three pairs", T::Three_Pairs, -1, 6, CoolFactor::Bad_Sigh},
      {"poker", T::Poker, 45, 6, CoolFactor::Good_Wow},
      {"total", T::Total, 300, 5, CoolFactor::Bad},
  };
  for (const Case& c : cases) {
    RuleOptions o;
    o.settings_diceCount = c.dice;
    // The section is Lower even for Aces and Fours, so the grade has to follow from the type.
    Category row(Section::Lower, c.type, 0);
    // Written directly, so -1 can be stored as it is. Using column 2 shows that the seat argument
    // is respected.
    row.currentScore[2] = c.score;
    EXPECT_EQ(row.getCoolFactor(2, o), c.expected) << c.what;
  }
}

// --- Texts --------------------------------------------------------------------------------

class ClientRowTexts : public testing::Test {
 protected:
  void SetUp() override {
    // Wraps each key in angle brackets, so the expected strings show which parts were looked up
    // and which are fixed text.
    TextLookup::Register([](std::string_view key) { return "<" + std::string(key) + ">"; });
  }
  // Drops the lookup again, or the test for unregistered keys would see brackets when it runs in
  // the same process.
  void TearDown() override { TextLookup::Register({}); }
  // The row's possible score is 0, so the numbers in the text must come from the type and the
  // options.
  static std::string Rating(CategoryType type, const RuleOptions& o) {
    return Category(Section::Lower, type, 0).GetRatingText(o);
  }
  static std::string Name(CategoryType type, const RuleOptions& o) {
    return Category(Section::Lower, type, 0).GetDescriptionText(true, o);
  }
};

TEST_F(ClientRowTexts, PointsTexts) {
  RuleOptions fixedStreets;
  fixedStreets.street_is_1to5 = 1;
  RuleOptions byDice;
  byDice.settings_1pair = byDice.settings_drilling = byDice.settings_quintra = byDice.settings_bonus = 0;
  byDice.settings_poker = 2;
  struct Case {
    CategoryType type;
    RuleOptions options;
    const char* expected;
  };
  // The match is exact down to the space before the key, which the fixed large street and the
  // default quintra do not have.
  const Case cases[] = {
      {T::Large_Street, fixedStreets, "20<Settings_Points>"},
      {T::Large_Street, RuleOptions{}, "40 <Settings_Points>"},
      {T::Small_Street, fixedStreets, "15 <Settings_Points>"},
      {T::One_Pair, RuleOptions{}, "10 <Settings_Points>"},
      {T::One_Pair, byDice, "<GameSetup_Pair>"},
      {T::Three_Of_A_Kind, RuleOptions{}, "<CategoryDesc_All>"},
      {T::Three_Of_A_Kind, byDice, "<CategoryDesc_Sum1>"},
      {T::Quintra, RuleOptions{}, "50<CategoryDesc_SumX>"},
      {T::Quintra, byDice, "50 <Settings_Points>"},
      {T::Bonus, byDice, "35 <Settings_Points>"},
      {T::Bonus, RuleOptions{}, "50 <Settings_Points>"},
      {T::Poker, byDice, "30 <Settings_Points>"},
      {T::Fives, RuleOptions{}, "<CategoryDesc_Fives>"},
      {T::Total, RuleOptions{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Rating(c.type, c.options), c.expected) << int(c.type);
  RuleOptions sixByDice = byDice;
  sixByDice.settings_diceCount = 6;
  // Six dice raise both values: the quintra from 50 to 100, the bonus from 35 to 100.
  EXPECT_EQ(Rating(T::Quintra, sixByDice), "100 <Settings_Points>");
  EXPECT_EQ(Rating(T::Bonus, sixByDice), "100 <Settings_Points>");
}

TEST_F(ClientRowTexts, RowNames) {
  RuleOptions fixedStreets;
  fixedStreets.street_is_1to5 = 1;
  EXPECT_EQ(Name(T::Small_Street, fixedStreets), "<Category_Small_Street>\n1-2-3-4-5");
  // Passing true adds a second line. A street of free range shows one sample run marked as an
  // example, while the fixed range shows its only valid run without that mark.
  EXPECT_EQ(Name(T::Small_Street, RuleOptions{}), "<Category_Small_Street>\n<Example> 2-3-4-5");
  EXPECT_EQ(Name(T::Full_House, RuleOptions{}), "<Category_Full_House>\n<Example> 1-1-1-2-2");
  EXPECT_EQ(Name(T::Full_House, SixDice()), "<Category_Full_House>\n<Example> 1-1-1-1-2-2");
  EXPECT_EQ(Name(T::Poker, SixDice()), "<Category_Poker>\n1-2-3-4-5-6");
  EXPECT_EQ(Name(T::Chance, RuleOptions{}), "<Category_Chance>");
  EXPECT_EQ(Category(Section::Upper, T::SubTotal, 0).GetDescriptionText(false), "<Game_Summe>");
  // 30 is no row type, so a fixed word is returned without asking the lookup.
  EXPECT_EQ(Category(Section::Upper, static_cast<CategoryType>(30), 0).GetDescriptionText(true), "undefiniert");
}

TEST(ClientRowTextsUnregistered, KeysReadAsThemselves) {
  // With no lookup registered, the key itself is the text.
  EXPECT_EQ(Category(Section::Upper, T::Aces, 0).GetDescriptionText(false), "Category_Aces");
}

TEST(ClientRowPicture, FullHouseByDiceCount) {
  const Category row(Section::Lower, T::Full_House, 25);
  EXPECT_EQ(row.GetDescriptionImage(RuleOptions{}), RowPicture::Full_House);
  EXPECT_EQ(row.GetDescriptionImage(SixDice()), RowPicture::Fuller_House);
  EXPECT_EQ(Category(Section::Upper, T::Bonus, 0).GetDescriptionImage(), RowPicture::None);
}

// --- Client card --------------------------------------------------------------------------

TEST(ClientCard, SumsAgreeWithTheSimulationCard) {
  RuleOptions o;
  o.settings_bonus = 0;
  ScoreCard card;
  card.Init(o);
  std::vector<Sim::Category> sim;
  // The simulation rows are made from the client's rows, so both cards start equal and share the
  // same indexes.
  for (const Category& row : card.categories.list) sim.push_back(row.CreateSimulationCategory());
  const std::pair<CategoryType, int32_t> commits[] = {
      {T::Aces, 3}, {T::Twos, 6}, {T::Threes, 9}, {T::Fours, 12}, {T::Fives, 15}, {T::Sixes, 18}, {T::Chance, 22}};
  bool bonus = false;
  for (const auto& [type, points] : commits) {
    // CommitPoints stores and sums in one call. The client needs two steps, and UpdateScores must
    // come after SetScore or the sums lag one commit behind.
    Sim::CommitPoints(sim, 1, type, points, o);
    Sim::FindRow(card.categories.list, type)->SetScore(1, points);
    bonus = card.UpdateScores(1, o);
  }
  // The flag comes from the last update, the one for Chance. The bonus was already earned by Sixes
  // one commit earlier, so UpdateScores reports that it is granted, not that it is new.
  EXPECT_TRUE(bonus);
  for (size_t i = 0; i < sim.size(); ++i)
    EXPECT_EQ(card.categories.list[i].CreateSimulationCategory(), sim[i]) << i;
  EXPECT_EQ(Sim::GetCategory(sim, T::Total).GetScore(1), 63 + 35 + 22);
  // All six face rows are finished, so the first open selectable row is the first lower one.
  EXPECT_EQ(card.GetForcedCategory(1)->type, T::One_Pair);
  EXPECT_EQ(card.CountFinished(1), 7);
  EXPECT_EQ(card.CountCanceled(1), 0);
}

TEST(ClientCard, SetBlockChoosesTheDiceCountsRows) {
  ScoreCard card;
  RuleOptions o = SixDice();
  // Both extra rows are needed to reach the full 21 rows of a six-dice card.
  o.threepair = o.twotripple = 1;
  card.Init(o);
  EXPECT_EQ(card.categories.list.size(), 21u);
  // Picks the five-dice rows although the options still say six dice: 8 upper and 10 lower rows
  // remain.
  card.SetBlock5(o);
  EXPECT_EQ(card.categories.list.size(), 18u);
  EXPECT_EQ(card.categories.list.front().possibleScore, Category::POINTS_DICE_SELECTED);
}

}  // namespace

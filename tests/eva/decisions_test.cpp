// Which row the evaluator aims at before the last roll and which it writes after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eva_fixture.h"
#include "platform/core/log.h"
#include "sim/client/eva.h"
#include "sim/client/roll.h"

namespace {

using namespace evatest;

using SetUp = std::function<void(SimCard&, const Sim::RuleOptions&)>;

// One position: setUp changes a fresh card built from options, then the evaluator is asked with
// numRoll, roll and level. With numRoll 1 or 2 the expected row is the one aimed at, with 3 the
// one written, and T::None means that no row is chosen.
struct DecisionCase {
  std::string name;
  Sim::RuleOptions options;
  SetUp setUp;
  int32_t numRoll;
  Sim::Roll roll;
  int32_t level;
  T expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the struct would be dumped as bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

// Classic rules with settings_waterfall at 0, under which the cases below expect the first open
// row to be forced on the player.
Sim::RuleOptions FromTheTop() {
  Sim::RuleOptions o = Preset(0);
  o.settings_waterfall = 0;
  return o;
}

// Returns a set-up step that strikes every selectable row not listed; an empty list therefore
// fills the card. The list is copied into a vector because the array behind an initializer_list is
// gone by the time the step runs.
SetUp Open(std::initializer_list<T> rows) {
  std::vector<T> open(rows);
  return [open](SimCard& r, const Sim::RuleOptions& o) {
    for (Sim::Category& row : r) {
      bool keep = false;
      for (T t : open) keep = keep || t == row.Type;
      // Computed rows such as SubTotal and Total are left alone, since their values come from the
      // other rows.
      if (!keep && !row.IsNonSelectable()) row.SetScore(kSeat, 0);
    }
    // The strikes bypass CommitPoints, so the seat's sums have to be brought up to date here.
    Sim::UpdateActorScores(r, kSeat, o);
  };
}

// Returns a set-up step that writes the given points, where 0 is a strike, and leaves the other
// rows open. Unlike Open it does not end with UpdateActorScores; CardOf makes that call
// afterwards.
SetUp Scores(std::initializer_list<std::pair<T, int32_t>> scores) {
  std::vector<std::pair<T, int32_t>> s(scores);
  return [s](SimCard& r, const Sim::RuleOptions& o) {
    for (const auto& [type, points] : s) Sim::CommitPoints(r, kSeat, type, points, o);
  };
}

// Upper rows at par for Aces to Threes; every lower row but Four_Of_A_Kind, Large_Street
// and Quintra written with points, so nothing is struck.
const SetUp kBonusRace = Scores({{T::Aces, 3},
                                 {T::Twos, 6},
                                 {T::Threes, 9},
                                 {T::One_Pair, 10},
                                 {T::Two_Pairs, 20},
                                 {T::Three_Of_A_Kind, 15},
                                 {T::Full_House, 25},
                                 {T::Small_Street, 30},
                                 {T::Chance, 20}});

// For cases that play on a fresh card with every selectable row open.
void Nothing(SimCard&, const Sim::RuleOptions&) {}

std::vector<DecisionCase> Cases() {
  const Sim::RuleOptions classic = Preset(0);
  const Sim::RuleOptions six = Preset(2);
  // Ratings below: Aces 5111, Twos 10222, Threes 15333 (no die shows them, 0.078 x face).
  const SetUp lowUpper = Open({T::Aces, T::Twos, T::Threes});
  const SetUp acesAndFours = Open({T::Aces, T::Fours});  // 5111 and 20444
  // Small_Street complete (30) is best and already scores; Large_Street 40 x GetChance2(2).
  const SetUp streets = Open({T::Small_Street, T::Large_Street});
  // Small_Street 2-3-4 (30 x GetChance2(4) = 1577730) does not score yet; Fours 20 x GetChance(6).
  const SetUp streetAndFours = Open({T::Small_Street, T::Fours});
  // Shows no 1, 2 or 3, so the three low upper rows each need three dice and their ratings differ
  // only by face value.
  const Sim::Roll noLow = MakeRoll({4, 5, 6, 4, 5});
  // At level 0 the runner-up is taken when it is close enough: 10222 against 15333 qualifies, 5111
  // against 20444 does not. Small_Street at 30 keeps its place over Large_Street at about 22.2
  // because it already scores, whereas at about 24.1 without scoring it yields to Fours at about
  // 13.3. Most later cases use roll 3 and name the chain step or strike rule that decides; several
  // steps can fit one roll, so their order matters.
  std::vector<DecisionCase> cases{
      {"OneOpenRowLevel0", classic, Open({T::Fives}), 1, MakeRoll({1, 2, 3, 4, 6}), 0, T::Fives},
      {"OneOpenRowLevel2", classic, Open({T::Fives}), 2, MakeRoll({1, 2, 3, 4, 6}), 2, T::Fives},
      {"RatedOneTwoThreeLevel0TakesSecond", classic, lowUpper, 1, noLow, 0, T::Twos},
      {"RatedOneTwoThreeLevel2TakesBest", classic, lowUpper, 1, noLow, 2, T::Threes},
      {"SecondBelowHalfLevel0TakesBest", classic, acesAndFours, 1, MakeRoll({2, 3, 5, 6, 2}), 0, T::Fours},
      {"ScoringLowerBestLevel0TakesBest", classic, streets, 1, MakeRoll({2, 3, 4, 5, 5}), 0, T::Small_Street},
      {"OpenLowerBestLevel0TakesSecond", classic, streetAndFours, 1, MakeRoll({2, 3, 4, 4, 6}), 0, T::Fours},
      {"OpenLowerBestLevel2TakesBest", classic, streetAndFours, 1, MakeRoll({2, 3, 4, 4, 6}), 2, T::Small_Street},
      // After the third roll: the fixed chain.
      {"ChainQuintra", classic, Nothing, 3, MakeRoll({6, 6, 6, 6, 6}), 2, T::Quintra},
      {"ChainLargeStreet", classic, Nothing, 3, MakeRoll({2, 3, 4, 5, 6}), 2, T::Large_Street},
      {"ChainFourOfAFaceToUpper", classic, Nothing, 3, MakeRoll({3, 3, 3, 3, 5}), 2, T::Threes},
      {"ChainFullHouse", classic, Nothing, 3, MakeRoll({1, 1, 1, 2, 2}), 2, T::Full_House},
      {"ChainRichThreeOfAKind", classic, Nothing, 3, MakeRoll({6, 6, 6, 2, 3}), 2, T::Three_Of_A_Kind},
      {"ChainSmallStreet", classic, Nothing, 3, MakeRoll({1, 2, 3, 4, 6}), 2, T::Small_Street},
      {"ChainParUpperBeforePoorThree", classic, Nothing, 3, MakeRoll({5, 5, 5, 1, 2}), 2, T::Fives},
      {"ChainTwoPairs", classic, Open({T::Two_Pairs, T::One_Pair, T::Chance}), 3, MakeRoll({1, 1, 2, 2, 6}), 2,
       T::Two_Pairs},
      {"ChainChance", classic, Open({T::Chance, T::Quintra}), 3, MakeRoll({1, 2, 3, 5, 6}), 2, T::Chance},
      {"ChainPokerFirstOnSixDice", six, Nothing, 3, MakeRoll({6, 5, 4, 3, 2, 1}), 2, T::Poker},
      {"ChainFixedSmallStreetEarly", [] {
         // With the fixed ranges 1-2-3-4-5 is the small street itself, so this roll must go to
         // Small_Street although it is five in a row.
         Sim::RuleOptions o = Preset(0);
         o.street_is_1to5 = 1;
         return o;
       }(),
       Nothing, 3, MakeRoll({1, 2, 3, 4, 5}), 2, T::Small_Street},
      // 4-4-4-4-2 ahead of par with Four_Of_A_Kind open: the Fours are passed over, 18 is not
      // more than 20 for steps 6 and 8, so step 11 writes Four_Of_A_Kind.
      {"FourFoursAheadOfPar", classic, Scores({{T::Sixes, 24}}), 3, MakeRoll({4, 4, 4, 4, 2}), 2, T::Four_Of_A_Kind},
      {"FourFoursAtPar", classic, Scores({{T::Sixes, 18}}), 3, MakeRoll({4, 4, 4, 4, 2}), 2, T::Fours},
      {"FourFoursAheadWithFourDone", classic, Scores({{T::Sixes, 24}, {T::Four_Of_A_Kind, 20}}), 3,
       MakeRoll({4, 4, 4, 4, 2}), 2, T::Fours},
      // Nothing fits. The bonus is worth protecting: strike the lower row least likely to come
      // (Quintra); at level 0, or once too many rows are struck, write the least-loss upper row.
      {"CancelStrikesQuintra", classic, kBonusRace, 3, MakeRoll({1, 2, 3, 5, 6}), 2, T::Quintra},
      {"CancelLevel0WritesUpper", classic, kBonusRace, 3, MakeRoll({1, 2, 3, 5, 6}), 0, T::Fives},
      {"CancelTwoStruckWritesUpper", classic,
       Scores({{T::Aces, 3}, {T::Twos, 6}, {T::Threes, 9}, {T::One_Pair, 0}, {T::Two_Pairs, 0},
               {T::Three_Of_A_Kind, 15}, {T::Full_House, 25}, {T::Small_Street, 30}, {T::Chance, 20}}),
       3, MakeRoll({1, 2, 3, 5, 6}), 2, T::Fives},
      // Five upper rows open are too many to protect the bonus: write the least-loss Twos.
      {"CancelFiveUpperOpenWritesUpper", classic,
       Scores({{T::Aces, 3}, {T::One_Pair, 10}, {T::Two_Pairs, 20}, {T::Three_Of_A_Kind, 15}, {T::Full_House, 25},
               {T::Small_Street, 30}, {T::Chance, 20}}),
       3, MakeRoll({1, 2, 3, 5, 6}), 2, T::Twos},
      // Two rows at 0.9 each: the earlier is struck.
      {"CancelTieStrikesEarlierRow", classic,
       Open({T::One_Pair, T::Two_Pairs}), 3, MakeRoll({1, 2, 3, 5, 6}), 2, T::One_Pair},
      {"CancelManyUpperOpenWritesUpper", classic,
       Open({T::Aces, T::Twos, T::Threes, T::Fours, T::Fives, T::Sixes, T::Quintra}), 3, MakeRoll({1, 2, 3, 5, 6}), 2,
       T::Aces},
      {"CancelOnlyLowerLeft", classic, Open({T::Quintra, T::Large_Street}), 3, MakeRoll({1, 2, 3, 5, 6}), 2,
       T::Quintra},
      // From the top: the forced row is written whatever it scores.
      {"FromTheTopWritesForcedRow", FromTheTop(), Nothing, 3, MakeRoll({2, 3, 4, 5, 6}), 2, T::Aces},
      {"FromTheTopAimsAtForcedRow", FromTheTop(), Scores({{T::Aces, 2}}), 1, MakeRoll({2, 2, 4, 5, 6}), 0, T::Twos},
      {"RollFourGivesNoRow", classic, Nothing, 4, MakeRoll({2, 3, 4, 5, 6}), 2, T::None},
      {"RollZeroGivesNoRow", classic, Nothing, 0, MakeRoll({2, 3, 4, 5, 6}), 2, T::None},
      {"FullCardGivesNoRow", classic, Open({}), 3, MakeRoll({2, 3, 4, 5, 6}), 2, T::None},
  };
  return cases;
}

// Both instances start from this card, so a difference between them cannot come from the set-up.
// The sums are refreshed last because Scores leaves that to its caller; after Open the call merely
// repeats.
SimCard CardOf(const DecisionCase& c) {
  SimCard rows = MakeSimCard(c.options);
  c.setUp(rows, c.options);
  Sim::UpdateActorScores(rows, kSeat, c.options);
  return rows;
}

class EvaDecision : public ::testing::TestWithParam<DecisionCase> {};

// No case uses level 1, so the evaluator can run here without a random source.
TEST_P(EvaDecision, FixedPointInstance) {
  const DecisionCase& c = GetParam();
  SimCard rows = CardOf(c);
  EXPECT_EQ(Evaluate(rows, c.numRoll, c.roll, c.options, c.level).Type, c.expected);
}

// The case names become test names, so each has to be unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Positions, EvaDecision, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// The client always plays at level 2.
class EvaDecisionClient : public ::testing::TestWithParam<DecisionCase> {};

// Runs the same positions through the client's evaluator, which takes no level argument, with the
// card mirrored row by row.
TEST_P(EvaDecisionClient, DoubleInstance) {
  const DecisionCase& c = GetParam();
  ClientCard client = MirrorCard(CardOf(c));
  const ::Category* chosen = Eva::Evaluate(client, c.numRoll, Roll(c.roll, c.options.settings_diceCount), kSeat, c.options);
  // The client returns a pointer and signals that there is no row with nullptr, where the
  // simulation returns a row of type None. Mapping one to the other lets both tests share the
  // expected column.
  EXPECT_EQ(chosen != nullptr ? chosen->type : T::None, c.expected);
}

// Drops the level 0 cases, whose expected row can differ from what the client picks.
std::vector<DecisionCase> LevelTwoCases() {
  std::vector<DecisionCase> cases;
  for (const DecisionCase& c : Cases())
    if (c.level == 2) cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Positions, EvaDecisionClient, ::testing::ValuesIn(LevelTwoCases()),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// With one roll left the three rows rate 0.025 x face, raw 1638, 3276 and 4914, so Threes is best
// and Twos second. The draws 50 and 51 pin the boundary: 51 and above aims at the best, 50 and
// below at the second.
TEST(EvaDecisionLevels, LevelOneTossesOneToHundredAndAimsAtBestAboveFifty) {
  const Sim::RuleOptions o = Preset(0);
  for (const auto& [draw, expected] : std::vector<std::pair<int32_t, T>>{{51, T::Threes}, {100, T::Threes},
                                                                         {50, T::Twos}, {1, T::Twos}}) {
    SimCard rows = MakeSimCard(o);
    Open({T::Aces, T::Twos, T::Threes})(rows, o);
    // Records the bounds of each draw, so the last check proves both the range, 1 to 100
    // inclusive, and that one evaluation draws exactly once. A second draw would put every later
    // user of the same random source out of step.
    std::vector<std::pair<int32_t, int32_t>> asked;
    // The init-capture copies the structured binding under a new name, as C++17 does not allow
    // capturing the binding itself.
    const Sim::eva::RandomDraw coin = [&asked, value = draw](int32_t low, int32_t high) {
      asked.emplace_back(low, high);
      return value;
    };
    EXPECT_EQ(Evaluate(rows, 2, MakeRoll({4, 5, 6, 4, 5}), o, 1, coin).Type, expected) << "draw " << draw;
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 100}}));
  }
}

TEST(EvaDecisionLevels, LevelTwoNeverDraws) {
  const Sim::RuleOptions o = Preset(0);
  SimCard rows = MakeSimCard(o);
  int32_t draws = 0;
  const Sim::eva::RandomDraw coin = [&draws](int32_t, int32_t) { return ++draws; };
  // The two calls cover both paths, aiming after the first roll and writing after the third.
  Evaluate(rows, 1, MakeRoll({1, 2, 3, 4, 5}), o, 2, coin);
  Evaluate(rows, 3, MakeRoll({1, 2, 3, 4, 5}), o, 2, coin);
  EXPECT_EQ(draws, 0);
}

TEST(EvaDecisionFromTheTop, UnratedCardAimsAtLastOpenRowWithItsOldMask) {
  const Sim::RuleOptions o = FromTheTop();
  SimCard rows = MakeSimCard(o);
  // Leaves Small_Street, Large_Street, Quintra and Chance open, so Small_Street is the row that is
  // forced.
  Scores({{T::Aces, 2}, {T::Twos, 4}, {T::Threes, 6}, {T::Fours, 8}, {T::Fives, 10}, {T::Sixes, 12}, {T::One_Pair, 10},
          {T::Two_Pairs, 20}, {T::Three_Of_A_Kind, 15}, {T::Four_Of_A_Kind, 20}, {T::Full_House, 25}})(rows, o);
  // Planted leftovers from an earlier evaluation. The mask on Chance should survive, because
  // nothing rates that row, while the score on Quintra should be cleared.
  RowOf(rows, T::Chance).Rating.keep = Keep({0, 1, 0, 1, 0});
  RowOf(rows, T::Quintra).Rating.score = core::FP::FromInt(9);
  // The forced Small_Street finds no usable window in 1-1-6-6-6 and rates 0.
  const Sim::Category target = Evaluate(rows, 1, MakeRoll({1, 1, 6, 6, 6}), o);
  // The only rated row came out at 0, so there is no best row and the choice falls back to the
  // last open one.
  EXPECT_EQ(target.Type, T::Chance);
  EXPECT_EQ(target.Rating.keep, Keep({0, 1, 0, 1, 0}));
  // Scores are reset on rows that are not rated, but masks are not, so a mask on its own does not
  // show that a row was just rated.
  EXPECT_EQ(RowOf(rows, T::Quintra).Rating.score.Raw(), 0);
}

// The returned row is a value, so its rating has to match the one left on the card. The mask marks
// dice by position: the 5s lie first and third in the roll, hence 1, 0, 1.
TEST(EvaDecisionCopies, SimulationReturnsACopyWithTheKeepMask) {
  const Sim::RuleOptions o = Preset(0);
  SimCard rows = MakeSimCard(o);
  Open({T::Fives})(rows, o);
  const Sim::Category target = Evaluate(rows, 1, MakeRoll({5, 1, 5, 2, 3}), o);
  EXPECT_EQ(target.Rating, RowOf(rows, T::Fives).Rating);
  EXPECT_EQ(target.Rating.keep, Keep({1, 0, 1}));
}

// Collects what the evaluators write to the KI and Flow channels while a test runs.
class EvaClientLog : public ::testing::Test {
 protected:
  void SetUp() override {
    core::log::SetChannel("KI", true);
    core::log::SetChannel("Flow", true);
    // Stores each line as channel, bar, text. Only the part up to the first colon and space is cut
    // off, so later ones inside the text, as in the Evaluate line, stay in place.
    core::log::SetSink([this](core::log::Level, std::string_view channel, std::string_view line) {
      lines.emplace_back(std::string(channel) + "|" + std::string(line.substr(line.find(": ") + 2)));
    });
  }
  // The sink captures this fixture and must be gone before the fixture is destroyed. The channels
  // are switched off too, so that later tests start quiet.
  void TearDown() override {
    core::log::SetSink({});
    core::log::SetChannel("KI", false);
    core::log::SetChannel("Flow", false);
  }
  // Compares whole lines, so a change in spacing or in the number of decimals counts as a failure.
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::vector<std::string> lines;
};

TEST_F(EvaClientLog, WritesPreparationRatingsAndAim) {
  const Sim::RuleOptions o = Preset(0);
  SimCard rows = MakeSimCard(o);
  Open({T::Fives, T::Sixes})(rows, o);
  ClientCard client = MirrorCard(rows);
  Eva::Evaluate(client, 1, Roll(MakeRoll({5, 5, 1, 2, 3}), 5), kSeat, o);
  // Aces to Fours are struck, and par for them is 3 + 6 + 9 + 12 = 30, hence the difference of
  // -30.
  EXPECT_TRUE(Has("KI|## Evaluate: Dices: 5 / 5 / 1 / 2 / 3 /  Bonusdiff: -30")) << ::testing::PrintToString(lines);
  // Two 5s need one more: 21 x (1 - (5/6)^6) = 21 x 0.6651, about 13.967. The full digits pin the
  // double arithmetic as well as the format.
  EXPECT_TRUE(Has("KI|### Evaluate_Upper(5) 13.967142489711934 Chance: 66.51 %")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has("KI|## Best: Fives"));
  // No die shows a 6, so Sixes rates far below Fives and is too weak a runner-up; both picks land
  // on Fives.
  EXPECT_TRUE(Has("KI|## Bad : Fives"));
}

TEST_F(EvaClientLog, WritesLowerChancesWhenStriking) {
  const Sim::RuleOptions o = Preset(0);
  SimCard rows = MakeSimCard(o);
  kBonusRace(rows, o);
  // The set-up step is called directly here and not through CardOf, so the sums have to be
  // refreshed by hand before the card is mirrored.
  Sim::UpdateActorScores(rows, kSeat, o);
  ClientCard client = MirrorCard(rows);
  Eva::Evaluate(client, 3, Roll(MakeRoll({1, 2, 3, 5, 6}), 5), kSeat, o);
  std::vector<std::string> chanceLines;
  for (const std::string& line : lines)
    if (line.rfind("Flow|## Chance for ", 0) == 0) chanceLines.push_back(line);
  // Four_Of_A_Kind, Large_Street and Quintra in card order, 1 - (1 - p)^5 each.
  const std::vector<std::string> expected{"Flow|## Chance for Four_Of_A_Kind : 0.82058",
                                          "Flow|## Chance for Large_Street : 0.77973",
                                          "Flow|## Chance for Quintra : 0.20990"};
  // Ends the test on a wrong number of lines, since the loop below indexes both vectors by the
  // expected size.
  ASSERT_EQ(chanceLines.size(), expected.size()) << ::testing::PrintToString(lines);
  // Only the start of each line is compared, so digits after the fifth decimal are free to vary.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(chanceLines[i].rfind(expected[i], 0), 0u) << chanceLines[i];
}

// Both the aiming and the writing path run with the two channels switched on, so the silence comes
// from the simulation instance and not from a closed channel.
TEST_F(EvaClientLog, SimulationInstanceWritesNothing) {
  const Sim::RuleOptions o = Preset(0);
  SimCard rows = MakeSimCard(o);
  Evaluate(rows, 1, MakeRoll({5, 5, 1, 2, 3}), o);
  Evaluate(rows, 3, MakeRoll({5, 5, 1, 2, 3}), o);
  EXPECT_TRUE(lines.empty());
}

}  // namespace

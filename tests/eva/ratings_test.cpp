// Ratings of single rows in the fixed-point instance, by the documented rounding, and the
// same positions in the double instance where the two tables agree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eva_fixture.h"
#include "sim/client/eva.h"
#include "sim/client/roll.h"

namespace {

using namespace evatest;

struct RatingCase {
  std::string name;
  Sim::RuleOptions options;
  std::function<void(SimCard&, const Sim::RuleOptions&)> setUp;
  int32_t numRoll;
  Sim::Roll roll;
  T row;
  int64_t raw;
  std::array<int32_t, 6> keep;
};

void PrintTo(const RatingCase& c, std::ostream* os) { *os << c.name; }

void Nothing(SimCard&, const Sim::RuleOptions&) {}

Sim::RuleOptions FixedStreets(int32_t mode) {
  Sim::RuleOptions o = Preset(mode);
  o.street_is_1to5 = 1;
  return o;
}

std::vector<RatingCase> Cases() {
  const Sim::RuleOptions classic = Preset(0);
  const Sim::RuleOptions six = Preset(2);
  return {
      // need 1: (16 + 5) x GetChance(2 rolls x 3 dice) = 21 x 43588.
      {"UpperFivesWithTwoFives", classic, Nothing, 1, MakeRoll({5, 5, 1, 2, 3}), T::Fives, 915348, Keep({1, 1})},
      // need 3 with one roll left: 0.025 x 6; need 3 otherwise (0.078) after the third roll.
      {"UpperNeedThreeOneRollLeft", classic, Nothing, 2, MakeRoll({1, 2, 3, 4, 5}), T::Sixes, 1638 * 6, Keep({})},
      {"UpperNeedThreeAfterThirdRoll", classic, Nothing, 3, MakeRoll({1, 1, 2, 3, 4}), T::Fives, 5111 * 5, Keep({})},
      // need 4 on six dice: 0.02 x 1.
      {"UpperNeedFourOnSixDice", six, Nothing, 1, MakeRoll({2, 3, 4, 5, 6, 6}), T::Aces, 1310, Keep({})},
      // After the third roll no throw is left, but the two-alike table still answers (0.40).
      {"ThirdRollTwoIdenticalColumn", classic, Nothing, 3, MakeRoll({1, 1, 2, 3, 4}), T::Twos, (10 + 2) * 26214,
       Keep({0, 0, 1})},
      {"ThirdRollGetChanceIsZero", classic, Nothing, 3, MakeRoll({1, 1, 2, 3, 4}), T::Aces, 0, Keep({1, 1})},
      {"UpperMade", classic, Nothing, 1, MakeRoll({6, 6, 6, 6, 2}), T::Sixes, 2 * 6 * 4 * 65536, Keep({1, 1, 1, 1})},
      // 1-4 holds face 1 and is incomplete, so 2-5 gives 2-3: 20 x GetChance(6, 2).
      {"SmallStreetSkipsWindowWithOne", classic, Nothing, 1, MakeRoll({1, 2, 3, 1, 1}), T::Small_Street, 20 * 13165,
       Keep({0, 1, 1})},
      {"SmallStreetComplete", classic, Nothing, 1, MakeRoll({2, 3, 4, 5, 5}), T::Small_Street, 30 * 65536,
       Keep({1, 1, 1, 1})},
      {"SmallStreetEdgeComplete", classic, Nothing, 1, MakeRoll({6, 3, 4, 5, 5}), T::Small_Street, 25 * 65536,
       Keep({1, 1, 1, 1})},
      // 2-3-4 is open at both ends: 30 x GetChance2(2 x 2).
      {"SmallStreetOpenTriple", classic, Nothing, 1, MakeRoll({2, 3, 4, 4, 6}), T::Small_Street, 30 * 52591,
       Keep({1, 1, 1})},
      {"LargeStreetGapLow", classic, Nothing, 1, MakeRoll({1, 2, 3, 5, 5}), T::Large_Street, 20 * 20024,
       Keep({1, 1, 1, 1})},
      {"LargeStreetGapHigh", classic, Nothing, 1, MakeRoll({2, 3, 4, 6, 6}), T::Large_Street, 20 * 20024,
       Keep({1, 1, 1, 1})},
      {"LargeStreetOpenMiddle", classic, Nothing, 1, MakeRoll({2, 3, 4, 5, 5}), T::Large_Street, 40 * 36409,
       Keep({1, 1, 1, 1})},
      {"LargeStreetClosedEnd", classic, Nothing, 1, MakeRoll({1, 2, 3, 4, 4}), T::Large_Street, 40 * 20024,
       Keep({1, 1, 1, 1})},
      {"LargeStreetMade", classic, Nothing, 1, MakeRoll({6, 5, 4, 3, 2}), T::Large_Street, 40 * 65536,
       Keep({1, 1, 1, 1, 1})},
      // 1-5 and 2-6 as fixed ranges: 15 x GetChance(2), 20 x GetChance(2).
      {"FixedSmallStreet", FixedStreets(0), Nothing, 1, MakeRoll({1, 2, 3, 4, 6}), T::Small_Street, 15 * 20024,
       Keep({1, 1, 1, 1})},
      {"FixedLargeStreet", FixedStreets(0), Nothing, 1, MakeRoll({1, 2, 3, 4, 6}), T::Large_Street, 20 * 20024,
       Keep({0, 1, 1, 1, 1})},
      // Six 6s: 2-6 lists one face, 20 x GetChance(2 x 5, 4).
      {"FixedLargeStreetSixSixes", FixedStreets(2), Nothing, 1, MakeRoll({6, 6, 6, 6, 6, 6}), T::Large_Street, 15060,
       Keep({1})},
      // A finished pair of 2s (0.5 x 2 = 1.0) beats an open pair of 4s (4 / 5 = 0.8).
      {"OnePairPrefersFinishedUpper", classic, [](SimCard& r, const Sim::RuleOptions& o) { Fill(r, o, {{T::Twos, 6}}); },
       1, MakeRoll({2, 2, 4, 4, 6}), T::One_Pair, 65536, Keep({1, 1})},
      {"OnePairOpenUpper", classic, Nothing, 1, MakeRoll({2, 2, 4, 4, 6}), T::One_Pair, 4 * 65536 / 5, Keep({0, 0, 1, 1})},
      // Ties keep the higher face: faces are scanned from 6 down. 50 x GetChance(6, 3).
      {"QuintraTieKeepsFives", classic, Nothing, 1, MakeRoll({3, 3, 5, 5, 1}), T::Quintra, 50 * 2630,
       Keep({0, 0, 1, 1})},
      {"QuintraMade", classic, Nothing, 2, MakeRoll({4, 4, 4, 4, 4}), T::Quintra, 50 * 65536, Keep({1, 1, 1, 1, 1})},
      // 19 x 1.1 x 1.03 x 1.05, each product truncated.
      {"ThreeOfAKindMade", classic, Nothing, 1, MakeRoll({4, 4, 4, 1, 2}), T::Three_Of_A_Kind, 1481301,
       Keep({1, 1, 1})},
      // 18 x 0.6 (Threes finished) x 1.1 x 1.03 x 1.05.
      {"ThreeOfAKindFinishedLowUpper", classic,
       [](SimCard& r, const Sim::RuleOptions& o) { Fill(r, o, {{T::Threes, 9}}); }, 1, MakeRoll({3, 3, 3, 1, 2}),
       T::Three_Of_A_Kind, 841989, Keep({1, 1, 1})},
      // The roll already scores the small street: x 0.9 as well; 14 x .. x GetChance(6).
      {"ThreeOfAKindBesideAStreet", classic, Nothing, 1, MakeRoll({1, 2, 3, 4, 4}), T::Three_Of_A_Kind, 653347,
       Keep({0, 0, 0, 1, 1})},
      // Four alike go to the open Four_Of_A_Kind: only the 2 is a candidate, 7 x .. x 0.35.
      {"ThreeOfAKindLeavesFourAlike", classic, Nothing, 1, MakeRoll({4, 4, 4, 4, 2}), T::Three_Of_A_Kind, 191004,
       Keep({0, 0, 0, 0, 1})},
      // 4 x 3 + 3.5 + 10 + 3 + 5 + 10 = 43.5, x GetChance(2 x 2).
      {"FourOfAKindFromThree", classic, Nothing, 1, MakeRoll({3, 3, 3, 1, 2}), T::Four_Of_A_Kind, 1475955,
       Keep({1, 1, 1})},
      {"FullHouseMade", classic, Nothing, 1, MakeRoll({2, 2, 2, 5, 5}), T::Full_House, 25 * 65536,
       Keep({1, 1, 1, 1, 1})},
      // One missing beside three alike: 25 x GetChance(2); the pair face 1 comes first.
      {"FullHouseOneMissing", classic, Nothing, 1, MakeRoll({2, 2, 2, 5, 1}), T::Full_House, 25 * 20024,
       Keep({1, 1, 1, 0, 1})},
      {"TwoPairsMade", classic, Nothing, 1, MakeRoll({2, 2, 5, 5, 1}), T::Two_Pairs, 12 * 65536, Keep({1, 1, 1, 1})},
      // 3.5 x (5 - 2 high dice) / 100 while Three_Of_A_Kind is open.
      {"ChanceWhileOthersOpen", classic, Nothing, 1, MakeRoll({1, 2, 3, 4, 6}), T::Chance, 7 * 65536 * 3 / 2 / 100,
       Keep({0, 0, 0, 1, 1})},
      {"ChanceAsLastResort", classic,
       [](SimCard& r, const Sim::RuleOptions& o) {
         Fill(r, o, {{T::Aces, 3}, {T::Twos, 6}, {T::Threes, 9}, {T::Fours, 12}, {T::Sixes, 18}, {T::Three_Of_A_Kind, 20}});
       },
       1, MakeRoll({1, 2, 3, 4, 6}), T::Chance, 7 * 65536 * 3 / 2, Keep({0, 0, 0, 1, 1})},
      // Six dice: (1, 2, 3) misses one 3: 40 x GetChance(2 x 1) and holds 1-1-2-2-3.
      {"ThreePairsOneMissing", six, Nothing, 1, MakeRoll({1, 1, 2, 2, 3, 4}), T::Three_Pairs, 40 * 20024,
       Keep({1, 1, 1, 1, 1})},
      // At most two dice of a face count toward a pair: three 1s hold two.
      {"ThreePairsHoldsTwoOfAFace", six, Nothing, 1, MakeRoll({1, 1, 1, 2, 2, 3}), T::Three_Pairs, 40 * 20024,
       Keep({1, 1, 0, 1, 1, 1})},
      {"TwoTriplesOneMissing", six, Nothing, 1, MakeRoll({2, 2, 2, 5, 5, 1}), T::TwoTripples, 21 * 20024,
       Keep({1, 1, 1, 1, 1})},
      // Five faces of six: the fixed points (45) x GetChance(2 x 1).
      {"PokerOneMissing", six, Nothing, 1, MakeRoll({1, 2, 3, 4, 5, 5}), T::Poker, 45 * 20024, Keep({1, 1, 1, 1, 1})},
  };
}

class EvaRating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(EvaRating, FixedPointScoreAndKeep) {
  const RatingCase& c = GetParam();
  SimCard rows = MakeSimCard(c.options);
  c.setUp(rows, c.options);
  Evaluate(rows, c.numRoll, c.roll, c.options);
  const Sim::Category& row = RowOf(rows, c.row);
  EXPECT_EQ(row.Rating.score.Raw(), c.raw);
  EXPECT_EQ(row.Rating.keep, c.keep);
}

// The client rates the same position to within the fixed point's truncation, except where
// its own tables differ (two-alike and upper need tables, factors).
TEST_P(EvaRating, ClientInstanceRatesCloseAndKeepsTheSameDice) {
  const RatingCase& c = GetParam();
  SimCard rows = MakeSimCard(c.options);
  c.setUp(rows, c.options);
  ClientCard client = MirrorCard(rows);
  Eva::Evaluate(client, c.numRoll, Roll(c.roll, c.options.settings_diceCount), kSeat, c.options);
  const ::Category& row = RowOf(client, c.row);
  EXPECT_NEAR(row.rating.score, static_cast<double>(c.raw) / 65536.0, 0.02 * (1 + static_cast<double>(c.raw) / 65536.0));
  ASSERT_EQ(row.rating.keep.size(), static_cast<size_t>(c.options.settings_diceCount));
  for (size_t i = 0; i < row.rating.keep.size(); ++i) EXPECT_EQ(row.rating.keep[i], c.keep[i] == 1) << "die " << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, EvaRating, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RatingCase>& info) { return info.param.name; });

TEST(EvaRatingEdges, EmptyStreetListKeepsScoreZeroAndThePreviousMask) {
  const Sim::RuleOptions o = FixedStreets(2);
  SimCard rows = MakeSimCard(o);
  RowOf(rows, T::Small_Street).Rating.keep = Keep({1, 0, 1, 0, 1, 0});
  RowOf(rows, T::Small_Street).Rating.score = core::FP::FromInt(7);
  Evaluate(rows, 1, MakeRoll({6, 6, 6, 6, 6, 6}), o);
  EXPECT_EQ(RowOf(rows, T::Small_Street).Rating.score.Raw(), 0);
  EXPECT_EQ(RowOf(rows, T::Small_Street).Rating.keep, Keep({1, 0, 1, 0, 1, 0}));
}

TEST(EvaRatingEdges, OnePairWithoutCandidateHoldsNothing) {
  Sim::RuleOptions o = Preset(0);
  o.settings_diffPairs = 2;  // neither rule: no pair counts
  SimCard rows = MakeSimCard(o);
  RowOf(rows, T::One_Pair).Rating.keep = Keep({1, 1, 1, 1, 1});
  Evaluate(rows, 1, MakeRoll({2, 2, 4, 4, 6}), o);
  EXPECT_EQ(RowOf(rows, T::One_Pair).Rating.score.Raw(), 0);
  EXPECT_EQ(RowOf(rows, T::One_Pair).Rating.keep, Keep({}));
}

TEST(EvaRatingEdges, FinishedAndComputedRowsAreResetNotRated) {
  const Sim::RuleOptions o = Preset(0);
  SimCard rows = MakeSimCard(o);
  Fill(rows, o, {{T::Fives, 15}});
  for (Sim::Category& row : rows) row.Rating.score = core::FP::FromInt(3);
  Evaluate(rows, 1, MakeRoll({5, 5, 5, 1, 2}), o);
  EXPECT_EQ(RowOf(rows, T::Fives).Rating.score.Raw(), 0);
  EXPECT_EQ(RowOf(rows, T::SubTotal).Rating.score.Raw(), 0);
  EXPECT_EQ(RowOf(rows, T::Total).Rating.score.Raw(), 0);
  EXPECT_GT(RowOf(rows, T::Sixes).Rating.score.Raw(), 0);
}

}  // namespace

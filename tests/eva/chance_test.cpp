// The chance helpers of both instances. Expected raw values follow the fixed-point rules:
// every product is (a x b) >> 16, x^k is k - 1 products from the left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "sim/client/client_eva_traits.h"
#include "sim/client/eva.h"
#include "sim/eva/eva_chance.h"
#include "sim/eva/sim_eva_traits.h"

namespace {

using FixedChance = Sim::eva::EvaChance<Sim::eva::SimEvaTraits>;
using DoubleChance = Sim::eva::EvaChance<ClientEvaTraits>;

// One row for a helper that takes a single count. The expected value is the raw fixed-point
// integer, where 65536 stands for 1.0, so a difference of one unit fails the test.
struct OneArg {
  int32_t n;
  int64_t raw;
};

// (5/6)^2 = 54614 x 54614 >> 16 = 45512, so GetChance(2) = 65536 - 45512 = 20024;
// (5/6)^3 = 45512 x 54614 >> 16 = 37927, 65536 - 37927 = 27609; and so on.
TEST(EvaChanceFixed, GetChanceIsOneMinusTruncatedPowerOfFiveSixths) {
  // Counts of zero and below must give 0. One die gives 10922, which is 65536 - 54614, so 5/6 is
  // held as one minus the truncated sixth.
  const std::vector<OneArg> cases{{-3, 0},    {0, 0},     {1, 10922}, {2, 20024},  {3, 27609},  {4, 33930},
                                  {6, 43588}, {8, 50295}, {10, 54953}, {12, 58187}};
  for (const OneArg& c : cases) EXPECT_EQ(FixedChance::GetChance(c.n).Raw(), c.raw) << "n = " << c.n;
}

// (2/3)^2 = 43691 x 43691 >> 16 = 29127, 65536 - 29127 = 36409.
TEST(EvaChanceFixed, GetChance2IsOneMinusTruncatedPowerOfTwoThirds) {
  // The base is 43691, that is 65536 - 21845, one minus the truncated third. Rounding 2/3 down to
  // 43690 instead would shift the results.
  const std::vector<OneArg> cases{{0, 0}, {1, 21845}, {2, 36409}, {3, 46118}, {4, 52591}, {6, 59783}, {12, 65032}};
  for (const OneArg& c : cases) EXPECT_EQ(FixedChance::GetChance2(c.n).Raw(), c.raw) << "n = " << c.n;
}

// Shared by the BinC and the two-argument GetChance tables, both called as (n, m).
struct TwoArgs {
  int32_t n;
  int32_t m;
  int64_t raw;
};

TEST(EvaChanceFixed, BinCDividesFixedByFixed) {
  // Coefficients are whole numbers scaled by 65536. Fewer than m elements give 0. The pair 16 and
  // 17 pins the upper end of the range: 16 over 2 is 120, while 17 over 2 is expected as 0.
  const std::vector<TwoArgs> cases{{0, 2, 0},          {1, 2, 0},          {2, 2, 65536},      {3, 2, 3 * 65536},
                                   {4, 2, 6 * 65536},  {6, 2, 15 * 65536}, {12, 2, 66 * 65536}, {5, 3, 10 * 65536},
                                   {4, 1, 4 * 65536},  {16, 2, 120 * 65536}, {17, 2, 0}};
  for (const TwoArgs& c : cases) EXPECT_EQ(FixedChance::BinC(c.n, c.m).Raw(), c.raw) << c.n << " over " << c.m;
}

// (1/6)^2 = 10922 x 10922 >> 16 = 1820, so GetChance(3, 2) = (3 x 1820) x 54614 >> 16 = 4550.
// C(n, 2) for every m: (1/6)^3 = 1820 x 10922 >> 16 = 303, and GetChance(5, 3) is
// (10 x 303) x (5/6)^2 >> 16 = 3030 x 45512 >> 16 = 2104.
TEST(EvaChanceFixed, GetChanceOfMissingDiceUsesPairCoefficient) {
  // Truncation adds up with large m. For (10, 5) the powers of 1/6 run 10922, 1820, 303, 50, 8, so
  // the result is (45 x 8) x 26338 >> 16 = 144, where exact arithmetic would give about 152.
  // Changing the order of the products changes these numbers.
  const std::vector<TwoArgs> cases{{0, 2, 0},    {1, 2, 0},    {2, 2, 1820}, {3, 2, 4550}, {4, 2, 7583},
                                   {6, 2, 13165}, {3, 3, 909}, {4, 3, 1515}, {5, 3, 2104}, {6, 3, 2630},
                                   {8, 3, 3409}, {2, 1, 9101}, {3, 1, 22754}, {10, 5, 144}};
  for (const TwoArgs& c : cases) EXPECT_EQ(FixedChance::GetChance(c.n, c.m).Raw(), c.raw) << c.n << ", " << c.m;
}

TEST(EvaChanceFixed, GetChanceFor2IdenticalReadsItsTable) {
  struct Case {
    int32_t dice;
    int32_t rollsLeft;
    int64_t raw;
  };
  // Only 1 and 2 rolls left have columns of their own; other values, 0 and -1 included, share a
  // further answer, which for two and five dice equals the column for 2. Dice counts 1 and 6 are
  // outside the table and give 0.
  const std::vector<Case> cases{{2, 1, 1769},  {2, 2, 6094},  {2, 0, 6094},  {3, 1, 4849},  {3, 2, 14614},
                                {3, 0, 21037}, {4, 1, 8519},  {4, 2, 22937}, {4, 0, 26214}, {4, 3, 26214},
                                {5, 1, 30146}, {5, 2, 31457}, {5, -1, 31457}, {1, 1, 0},    {6, 2, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(FixedChance::GetChanceFor2Identical(c.dice, c.rollsLeft).Raw(), c.raw) << c.dice << ", " << c.rollsLeft;
}

// 1 - (1 - p)^t with (1 - p)^t by truncating products: Quintra's 3016 gives 65536 - 62520 = 3016
// for one turn and 65536 - (62520 x 62520 >> 16 = 59642) = 5894 for two.
TEST(EvaChanceFixed, CalcChanceOverTurns) {
  // Zero turns leave the power at 1, so the chance is 0 whatever p is.
  EXPECT_EQ(FixedChance::CalcChance(core::FP::FromRaw(3016), 0).Raw(), 0);
  EXPECT_EQ(FixedChance::CalcChance(core::FP::FromRaw(3016), 1).Raw(), 3016);
  EXPECT_EQ(FixedChance::CalcChance(core::FP::FromRaw(3016), 2).Raw(), 5894);
  // The chance of missing starts at 65536 - 23781 = 41755 and shrinks to 26603, 16949, 10798 and
  // 6879 over five turns; 65536 - 6879 = 58657.
  EXPECT_EQ(FixedChance::CalcChance(core::FP::FromRaw(23781), 5).Raw(), 58657);
  EXPECT_EQ(FixedChance::CalcChance(core::FP::FromRaw(19057), 7).Raw(), 59623);
}

TEST(EvaChanceDouble, FollowsTheClosedForms) {
  for (int32_t n = 1; n <= 12; ++n) {
    EXPECT_DOUBLE_EQ(DoubleChance::GetChance(n), 1 - std::pow(5.0 / 6.0, n));
    EXPECT_DOUBLE_EQ(DoubleChance::GetChance2(n), 1 - std::pow(2.0 / 3.0, n));
    // The coefficient stays n(n - 1)/2 while m runs, as in the fixed-point instance, so a single
    // die gives 0 even for m = 1.
    for (int32_t m = 1; m <= n; ++m)
      EXPECT_DOUBLE_EQ(DoubleChance::GetChance(n, m),
                       n * (n - 1) / 2.0 * std::pow(1.0 / 6.0, m) * std::pow(5.0 / 6.0, n - m));
  }
  EXPECT_EQ(DoubleChance::GetChance(0), 0.0);
  EXPECT_EQ(DoubleChance::BinC(6, 2), 15.0);
  // The double instance has its own two-alike table: this entry is about 0.4086, where the
  // fixed-point one holds 26214, about 0.40.
  EXPECT_DOUBLE_EQ(DoubleChance::GetChanceFor2Identical(4, 0), 889516711.0 / 2176782336.0);
  EXPECT_EQ(DoubleChance::GetChanceFor2Identical(5, 2), 0.48);
  // The same chance as the raw 3016 in the fixed-point test: 0.04602864 x 65536 truncates to 3016.
  EXPECT_DOUBLE_EQ(DoubleChance::CalcChance(0.04602864, 2), 1 - std::pow(1 - 0.04602864, 2));
}

TEST(EvaChanceDouble, BadDiceCountForTwoIdenticalIsLogged) {
  std::vector<std::string> lines;
  core::log::SetChannel("KI", true);
  // The sink refers to the local vector, so it has to be removed before this test returns.
  core::log::SetSink([&lines](core::log::Level, std::string_view, std::string_view line) { lines.emplace_back(line); });
  // EXPECT rather than ASSERT, so a wrong result still reaches the lines that reset the sink and
  // the channel.
  EXPECT_EQ(DoubleChance::GetChanceFor2Identical(6, 1), 0.0);
  core::log::SetSink({});
  core::log::SetChannel("KI", false);
  // Stops here unless exactly one line arrived, because the next check indexes the first.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("diceanz nuss 2, 3, 4 oder 5 sein !!!!!!!!!!"), std::string::npos);
}

// Values from 0 to 1 are shown as percentages, both ends included. 2.5 is no probability and comes
// back as a plain number without the percent sign.
TEST(EvaChanceText, PercentWithTwoDecimals) {
  EXPECT_EQ(Eva::GetChanceString(0.416666), "41.67 %");
  EXPECT_EQ(Eva::GetChanceString(1.0), "100.00 %");
  EXPECT_EQ(Eva::GetChanceString(0.0), "0.00 %");
  EXPECT_EQ(Eva::GetChanceString(2.5), "2.5");
}

}  // namespace

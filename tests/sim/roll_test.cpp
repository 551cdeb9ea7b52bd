/*
 * Exercises the dice arithmetic of Roll, where the sign carries state: a negative die is kept, a
 * positive one is free, and its face is the absolute value. Zero is neither. Most methods take a
 * dice count and look only at that many leading dice, limiting the count to 0..6. The tests are
 * tables of dice, count and expected result.
 */
#include "sim/roll.h"

#include <gtest/gtest.h>

#include <array>

namespace Sim {
namespace {

Roll WithDice(std::array<int32_t, 6> dice) {
  Roll roll;
  roll.dice = dice;
  return roll;
}

// valCount is indexed by face, so slot 0 stays unused and reads 0 in each case.
struct CalcCase {
  std::array<int32_t, 6> dice;
  int32_t diceCount;
  int32_t sum;
  std::array<int32_t, 7> valCount;
};

TEST(Roll, CalcCountsOnlyTheCountedDiceByTheirFaces) {
  // In the first case 3 + 3 + 5 + 5 + 2 gives 18, with two 3s, two 5s and one 2; signs do not
  // matter. Counting the sixth die adds 6, for 24.
  const CalcCase cases[] = {
      {{-3, 3, 5, -5, 2, 6}, 5, 18, {0, 0, 1, 2, 0, 2, 0}},  // the sixth die is ignored with five
      {{-3, 3, 5, -5, 2, 6}, 6, 24, {0, 0, 1, 2, 0, 2, 1}},
      {{1, 1, 1, 1, 1, 1}, 6, 6, {0, 6, 0, 0, 0, 0, 0}},
      {{-6, -6, -6, -6, -6, -6}, 5, 30, {0, 0, 0, 0, 0, 0, 5}},
      {{0, 0, 0, 0, 0, 0}, 5, 0, {0, 0, 0, 0, 0, 0, 0}},
      // A count outside 0..6 never reads past the arrays.
      {{2, 2, 2, 2, 2, 2}, 99, 12, {0, 0, 6, 0, 0, 0, 0}},
      {{2, 2, 2, 2, 2, 2}, -1, 0, {0, 0, 0, 0, 0, 0, 0}},
      // A face outside 1..6 adds to the sum but never indexes valCount.
      {{7, -9, 1, 1, 1, 1}, 5, 19, {0, 3, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    Roll roll = WithDice(c.dice);
    // Stale values are planted first, so Calc must reset both results and not add to them.
    roll.valCount.fill(9);
    roll.diceSum = 99;
    roll.Calc(c.diceCount);
    EXPECT_EQ(roll.diceSum, c.sum) << "dice count " << c.diceCount;
    EXPECT_EQ(roll.valCount, c.valCount) << "dice count " << c.diceCount;
  }
}

TEST(Roll, RolledDiceCountIsTheCountedDiceThatAreNotKept) {
  const struct {
    std::array<int32_t, 6> dice;
    int32_t diceCount;
    int32_t rolled;
  } cases[] = {
      {{-3, 3, 5, -5, 2, 4}, 5, 3},
      {{-3, 3, 5, -5, 2, 4}, 6, 4},
      {{-1, -2, -3, -4, -5, -6}, 6, 0},
      {{0, 0, 0, 0, 0, 0}, 5, 0},  // a zero is neither kept nor a face
      {{1, 2, 3, 4, 5, 6}, 7, 6},
      {{1, 2, 3, 4, 5, 6}, -3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithDice(c.dice).GetRolledDiceCount(c.diceCount), c.rolled) << "dice count " << c.diceCount;
  }
}

// The sign is set afresh from the flag, not toggled: -3 with flag 0 becomes 3, and -5 with flag 1
// stays -5. Dice beyond the count keep their sign, so with five dice the final 4 stays free
// despite its flag.
TEST(Roll, UpdateKeepKeepsAndReleasesTheCountedDice) {
  const struct {
    std::array<int32_t, 6> dice;
    std::array<int32_t, 6> keep;
    int32_t diceCount;
    std::array<int32_t, 6> expected;
  } cases[] = {
      {{-3, 3, 5, -5, 2, 4}, {0, 1, 1, 1, 0, 1}, 5, {3, -3, -5, -5, 2, 4}},
      {{-3, 3, 5, -5, 2, 4}, {0, 1, 0, 0, 0, 0}, 5, {3, -3, 5, 5, 2, 4}},
      {{-3, 3, 5, -5, 2, 4}, {0, 1, 0, 0, 0, 1}, 6, {3, -3, 5, 5, 2, -4}},
      {{1, 2, 3, 4, 5, 6}, {2, -1, 1, 0, 1, 1}, 6, {1, 2, -3, 4, -5, -6}},  // only 1 keeps
      {{1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1}, 42, {-1, -2, -3, -4, -5, -6}},
  };
  for (const auto& c : cases) {
    Roll roll = WithDice(c.dice);
    roll.UpdateKeep(c.diceCount, c.keep);
    EXPECT_EQ(roll.dice, c.expected) << "dice count " << c.diceCount;
  }
}

TEST(Roll, DiceValueIsTheFaceAndZeroOutsideTheCup) {
  const Roll roll = WithDice({-3, 3, 5, -5, 2, -6});
  const int32_t expected[] = {3, 3, 5, 5, 2, 6};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(roll.GetDiceValue(i), expected[i]);
  // Zero is not a face, so it can stand for an index outside the dice.
  EXPECT_EQ(roll.GetDiceValue(-1), 0);
  EXPECT_EQ(roll.GetDiceValue(6), 0);
}

}  // namespace
}  // namespace Sim

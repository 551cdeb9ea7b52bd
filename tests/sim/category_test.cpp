/*
 * Checks how a category row keeps one number for each of the seats 0 to 3. A raw 0 is an open
 * column, -1 a struck one and a positive number the points. SetScore turns a 0 into a strike on
 * rows a player can choose, InitScore stores it as it is, and GetScore shows a strike as 0 where
 * GetScoreRTC shows the raw number.
 */
#include "sim/category.h"

#include <gtest/gtest.h>

namespace Sim {
namespace {

Category Row(CategoryType type) {
  Category row;
  row.Type = type;
  return row;
}

TEST(Category, StoringScoresFollowsTheRowScoreEncoding) {
  const struct {
    CategoryType type;
    int32_t points;
    int32_t stored;
  } cases[] = {
      {CategoryType::Aces, 0, Category::CATEGORY_CANCELED},  // a commit of 0 strikes the row
      {CategoryType::Quintra, 0, Category::CATEGORY_CANCELED},
      {CategoryType::Chance, 23, 23},
      {CategoryType::Bonus, 0, 0},  // computed rows keep a 0
      {CategoryType::Total, 0, 0},
      {CategoryType::SubTotal, 0, 0},
      {CategoryType::Bonus, 35, 35},
  };
  for (const auto& c : cases) {
    Category row = Row(c.type);
    row.SetScore(2, c.points);
    EXPECT_EQ(row.GetScoreRTC(2), c.stored) << CategoryTypeName(c.type);
    EXPECT_EQ(row.GetScoreRTC(1), 0) << "another seat's column changed";
  }
}

// Seats 2 and 3 were never written, so their raw 0 is unfinished, although GetScore gives 0 for
// the struck seat 0 as well.
TEST(Category, StruckRowReadsZeroRawMinusOneAndIsFinished) {
  Category row = Row(CategoryType::Fours);
  row.CancelScore(0);
  row.SetScore(1, 12);
  EXPECT_EQ(row.GetScore(0), 0);
  EXPECT_EQ(row.GetScoreRTC(0), -1);
  const struct {
    int32_t id;
    bool finished;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
  for (const auto& c : cases) EXPECT_EQ(row.Finished(c.id), c.finished) << "actor " << c.id;
}

// The same 0 through SetScore would strike this row and finish it.
TEST(Category, InitScoreStoresTheValueUnchanged) {
  Category row = Row(CategoryType::Aces);
  row.InitScore(3, 0);
  EXPECT_EQ(row.GetScoreRTC(3), 0);
  EXPECT_FALSE(row.Finished(3));
}

TEST(Category, ActorIdOutsideTheColumnsReadsZeroAndWritesNothing) {
  Category row = Row(CategoryType::Sixes);
  const auto before = row;
  // 4 is the first id past the columns; the two extremes would expose a range check that
  // calculates with the id and overflows.
  for (int32_t id : {-1, 4, 5, INT32_MIN, INT32_MAX}) {
    row.SetScore(id, 18);
    row.CancelScore(id);
    row.InitScore(id, 7);
    EXPECT_EQ(row.GetScoreRTC(id), 0);
    EXPECT_FALSE(row.Finished(id));
  }
  EXPECT_EQ(row, before);
}

TEST(Category, OnlyBonusTotalAndSubTotalAreNonSelectable) {
  for (int32_t t = 0; t < kCategoryTypeCount; ++t) {
    const auto type = static_cast<CategoryType>(t);
    // The loop covers every type below kCategoryTypeCount, so a new computed row has to be named
    // here as well.
    const bool computed = type == CategoryType::Bonus || type == CategoryType::Total || type == CategoryType::SubTotal;
    EXPECT_EQ(Row(type).IsNonSelectable(), computed) << CategoryTypeName(type);
  }
}

TEST(Category, ResetRatingClearsTheScoreAndKeepsTheFlags) {
  Category row = Row(CategoryType::Chance);
  row.Rating.keep = {1, 0, 1, 0, 1, 0};
  row.Rating.score = core::FP::FromInt(12);
  row.ResetRating();
  EXPECT_EQ(row.Rating.score, core::FP::Zero());
  EXPECT_EQ(row.Rating.keep, (std::array<int32_t, 6>{1, 0, 1, 0, 1, 0}));
}

}  // namespace
}  // namespace Sim

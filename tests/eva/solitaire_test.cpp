// Whole solitaire games of the five-dice preset: the computer seat fills its card every
// game, and its mean total rises with the level inside bands that a broken chance
// function leaves (with every GetChance at 0 the hard level averages about 218).
#include <gtest/gtest.h>

#include "solitaire.h"

namespace {

using namespace evatest;

constexpr int32_t kGames = 2000;

struct Band {
  int32_t level;
  double low;
  double high;
};

TEST(EvaSolitaire, MeanTotalRisesWithTheLevel) {
  const Sim::RuleOptions o = Preset(1);
  std::array<double, 3> mean{};
  for (const Band& band : {Band{0, 210, 225}, Band{1, 219, 233}, Band{2, 224, 237}}) {
    int64_t sum = 0;
    for (int32_t game = 0; game < kGames; ++game) {
      const GameResult result = PlaySolitaire(o, band.level, static_cast<uint64_t>(game));
      ASSERT_TRUE(result.wroteEveryTurn) << "level " << band.level << " game " << game;
      sum += result.total;
    }
    mean[static_cast<size_t>(band.level)] = static_cast<double>(sum) / kGames;
    EXPECT_GE(mean[static_cast<size_t>(band.level)], band.low) << "level " << band.level;
    EXPECT_LE(mean[static_cast<size_t>(band.level)], band.high) << "level " << band.level;
  }
  EXPECT_LT(mean[0], mean[1]);
  EXPECT_LT(mean[1], mean[2]);
}

// Every preset and option mix that the corpus uses plays to a full card at each level.
TEST(EvaSolitaire, EveryPresetFillsTheCard) {
  for (int32_t mode = 0; mode <= 2; ++mode) {
    for (int32_t fromTheTop = 0; fromTheTop <= 1; ++fromTheTop) {
      for (int32_t streets = 0; streets <= 1; ++streets) {
        Sim::RuleOptions o = Preset(mode);
        o.settings_waterfall = fromTheTop == 1 ? 0 : 1;
        o.street_is_1to5 = streets;
        for (int32_t level = 0; level <= 2; ++level) {
          for (uint64_t game = 0; game < 20; ++game) {
            EXPECT_TRUE(PlaySolitaire(o, level, game).wroteEveryTurn)
                << "mode " << mode << " from the top " << fromTheTop << " streets " << streets << " level " << level;
          }
        }
      }
    }
  }
}

}  // namespace

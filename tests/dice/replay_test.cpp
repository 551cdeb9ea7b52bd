// Every committed throw, every die, every value: the die shows the value once the replay
// ends and again once it sits in the keep row.
#include <gtest/gtest.h>

#include "play/dice/dice_data_cache.h"
#include "tests/dice/dice_table.h"

namespace dice_test {
namespace {

TEST(Replay, EveryThrowLandsEachDieOnTheDecidedFaceAndKeepsItInTheRow) {
  for (const int count : {5, 6}) {
    // Coarse steps: the replay and the tweens end on time at any step.
    DiceTable t({.dice = count, .step_seconds = 0.1});
    const auto& list = count == 5 ? DiceDataCache::DDC->cache5 : DiceDataCache::DDC->cache6;
    ASSERT_EQ(list.size(), 10u);
    for (int sample = 1; sample <= 10; ++sample) {
      ASSERT_TRUE(list[static_cast<size_t>(sample - 1)]) << "throw " << sample << " did not load";
      const DiceData& data = *list[static_cast<size_t>(sample - 1)];
      for (int value = 1; value <= 6; ++value) {
        t.cup().ResetDices(nullptr);
        t.Roll(std::vector<int>(static_cast<size_t>(count), value), sample);
        ASSERT_EQ(t.cup().diceData.get(), &data);
        ASSERT_TRUE(t.Land());
        const std::vector<int> want(static_cast<size_t>(count), value);
        EXPECT_EQ(t.FacesUp(), want) << count << " dice, throw " << sample << ", landed";
        for (int i = 0; i < count; ++i) {
          EXPECT_LT(glm::distance(t.die(i).node().WorldPosition(), data.dice[static_cast<size_t>(i)].back().Position()), 1e-4f);
        }
        ASSERT_TRUE(t.StackAll());
        EXPECT_EQ(t.FacesUp(), want) << count << " dice, throw " << sample << ", stacked";
      }
    }
  }
}

}  // namespace
}  // namespace dice_test

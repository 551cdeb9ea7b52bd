// A local match in the whole program, self-play on: the controller drives the table's
// cup, and whenever a roll has been presented the dice on top are the simulation's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "play/dice/dice.h"
#include "play/dice/dice_cup.h"
#include "tests/play/match_app.h"

namespace dice_test {
namespace {

TEST(RealMatch, TheControllerShowsEveryRollOnTheTablesDice) {
  // Five dice thrown, six dice shaken: the other two pairings run in MatchFaces.
  for (const auto& [mode, animation] : {std::pair{0, 1}, std::pair{1, 0}}) {
    {
      play_test::MatchApp m;
      ASSERT_TRUE(m.app.WaitForMainMenu());
      m.StartMatch({"human", "bot1"}, mode);
      Prefs::diceanimation = animation;
      ASSERT_TRUE(m.RunUntilSetUp());
      ASSERT_TRUE(m.app.WaitForScene("UI_Game"));
      DiceCup* cup = m.app.driver().engine().FindComponent<DiceCup>();
      ASSERT_NE(cup, nullptr);
      m.app.driver().Frames(1);
      ASSERT_EQ(m.game().diceCup, cup) << "the controller still drives its viewless cup";
      const int count = cup->DiceCount();
      int shown = 0;
      bool was_working = false;
      // The moment the controller reports a roll presented: the dice must show it then.
      const bool done = m.app.driver().RunUntil(
          [&] {
            const Sim::Frame* frame = m.Frame();
            if (!frame) return false;
            const Sim::TurnData& turn = frame->Global().CurrentTurn;
            const bool reported = was_working && !m.game().working && turn.Status == Sim::TurnStatus::Rolling;
            was_working = m.game().working;
            if (reported) {
              ++shown;
              for (int i = 0; i < count; ++i) {
                EXPECT_EQ(cup->GetDice(i)->GetValue(), std::abs(turn.Roll.dice[static_cast<size_t>(i)]))
                    << "mode " << mode << ", animation " << animation << ", roll " << shown << ", die " << i;
                EXPECT_EQ(cup->GetDice(i)->kept, turn.Roll.dice[static_cast<size_t>(i)] < 0);
              }
            }
            return frame->Global().GameOver || shown >= 12;
          },
          20000);
      EXPECT_TRUE(done);
      EXPECT_GE(shown, 12) << "mode " << mode << ", animation " << animation;
    }
  }
}

}  // namespace
}  // namespace dice_test

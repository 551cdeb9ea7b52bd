// A local match saved mid-turn, the program dropped, and the match continued by tapping
// Continue in the main menu: the restored bubbles are a preview until the start countdown
// is over, then the person's row lands and leaving works.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "sim/components.h"
#include "tap_player.h"

namespace card_test {
namespace {

nlohmann::json Saved() { return nlohmann::json::parse(Prefs::saveGame, nullptr, false); }

class ContinuedGame : public ::testing::TestWithParam<int> {};

TEST_P(ContinuedGame, BubblesAreAPreviewDuringTheCountdownThenTheRowLandsAndLeavingWorks) {
  const int savedRoll = GetParam();
  auto data = std::make_shared<TempFolder>();
  nlohmann::json saved;
  {
    play_test::MatchApp first({.selfPlay = 0}, data);
    ASSERT_TRUE(first.app.WaitForMainMenu());
    Prefs::autoRoll = 0;
    Prefs::diceanimation = Prefs::ANIMATION_AUS;
    first.StartMatch({"human", "bot1"}, Prefs::MODUS_CLASSIC);
    ASSERT_TRUE(first.RunUntilSetUp());
    TapPlayer player(first);
    // The person's turn saved after the roll asked for; dropped there, no quit.
    ASSERT_TRUE(first.app.driver().RunUntil(
        [&] {
          const nlohmann::json s = Saved();
          if (s.is_object() && s["currentRoll"] == savedRoll && s["currentPlayer"] == 0) return true;
          player.Step();
          return false;
        },
        play_test::kMatchFrames));
    saved = Saved();
    for (const std::string& f : player.faults) ADD_FAILURE() << "first run: " << f;
  }

  play_test::MatchApp second({.selfPlay = 0}, data);
  ASSERT_TRUE(second.app.WaitForMainMenu());
  ASSERT_TRUE(second.app.TapWhenReady("ButtonContinue"));
  TapPlayer player(second);
  testkit::Driver& d = second.app.driver();
  // Until a person may act, whatever the card shows is refused.
  int previewFrames = 0;
  bool ready = false;
  for (int i = 0; i < 3000 && !ready; ++i) {
    d.Frames(1);
    player.CheckOffers();
    if (!second.game().GUI || !second.Frame()) continue;
    ready = second.game().SetupStatus == SetupStatus::SetupComplete && second.game().PersonMayAct();
    if (ready) break;
    const auto bubbles = player.ShownBubbles();
    if (!bubbles.empty()) ++previewFrames;
    for (const auto& [type, right] : bubbles) {
      EXPECT_FALSE(d.Tap(GameUI::BubbleName(type, right))) << GameUI::BubbleName(type, right) << " taken too early";
    }
    EXPECT_FALSE(d.Tap("RollButton")) << "roll taken before the person may act";
  }
  ASSERT_TRUE(ready) << "the continued turn never came to the person";
  EXPECT_GT(previewFrames, 0) << "the restored roll shows its bubbles as a preview";
  const Sim::Frame* frame = second.Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Global().CurrentTurn.RollCount, savedRoll);
  EXPECT_EQ(player.commitsReceived, 0);
  const auto dice = second.game().diceCup->GetRuntimeConfig();
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(std::abs(dice[i]), saved["dices"][i].get<int>()) << "die " << i;

  // The person finishes the turn by taps: its row lands.
  for (const std::string& f : player.faults) ADD_FAILURE() << "before the turn: " << f;
  player.faults.clear();
  ASSERT_TRUE(d.RunUntil([&] { return !player.Step() || player.commitsReceived == 1; }, 3000));
  EXPECT_EQ(player.commitsReceived, 1);
  EXPECT_EQ(player.commitTaps, 1);
  EXPECT_EQ(player.rollTaps, 3 - savedRoll) << "the rolls left, then the row";
  EXPECT_EQ(player.rollsReceived, player.rollTaps);

  // Leaving: carried out once the person may act again, then the main menu offers Continue.
  ASSERT_TRUE(second.app.TapWhenReady("BackButton"));
  ASSERT_TRUE(second.app.WaitForScene("UI_Game", false, play_test::kMatchFrames));
  EXPECT_TRUE(second.app.WaitForMainMenu());
  EXPECT_EQ(second.game().GUI, nullptr);
  EXPECT_TRUE(Prefs::SaveGameAvailable());
  EXPECT_TRUE(d.IsActive("ButtonContinue"));
  for (const std::string& f : player.faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(SavedAfter, ContinuedGame, ::testing::Values(2, 3),
                         [](const auto& info) { return "roll" + std::to_string(info.param); });

}  // namespace
}  // namespace card_test

// A local match saved after a person's second roll, the program dropped without quitting,
// and the match continued from the main menu's call.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "match_app.h"
#include "sim/components.h"

namespace play_test {
namespace {

nlohmann::json Saved() { return nlohmann::json::parse(Prefs::saveGame, nullptr, false); }

TEST(ContinueMatch, GoesOnFromTheSecondRollWithOneRollLeft) {
  auto data = std::make_shared<TempFolder>();
  nlohmann::json saved;
  {
    MatchApp first({}, data);
    ASSERT_TRUE(first.app.WaitForMainMenu());
    first.StartMatch({"human", "bot1", "bot1"}, 0);
    // Saved after the person's second roll of a turn.
    ASSERT_TRUE(first.app.driver().RunUntil(
        [&] {
          const nlohmann::json s = Saved();
          return s.is_object() && s["currentRoll"] == 2 && s["currentPlayer"] == 0;
        },
        kMatchFrames));
    saved = Saved();
    // Dropped here: no quit, no game over.
  }
  MatchApp second({}, data);
  ASSERT_TRUE(second.app.WaitForMainMenu());
  int rollsBeforeCommit = 0;
  bool committed = false;
  auto& events = RoomManager::Runners().events();
  int token = 0;
  events.Subscribe<Sim::EventPlayCommandReceived>(&token, [&](const Sim::EventPlayCommandReceived& e) {
    if (!committed && e.Player == lockstep::PlayerRef::FromSlot(0)) ++rollsBeforeCommit;
  });
  events.Subscribe<Sim::EventCommitCommandReceived>(&token, [&](const auto&) { committed = true; });
  // The main menu offers the saved match; its button makes the continue call.
  ASSERT_TRUE(second.app.TapWhenReady("ButtonContinue"));
  ASSERT_TRUE(second.RunUntilSetUp());

  const Sim::RuntimeConfig& config = World::getInstance()->runtimeConfigContainer()->Config;
  EXPECT_TRUE(config.ContinueGame);
  EXPECT_EQ(config.CurrentRoll, 2);
  EXPECT_EQ(config.CurrentPlayer, 0);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(config.Dice[i], saved["dices"][i].get<int>()) << i;
  ASSERT_EQ(config.categories.size(), saved["Categories"].size());
  for (size_t i = 0; i < config.categories.size(); ++i) {
    for (int32_t seat = 0; seat < 4; ++seat) {
      EXPECT_EQ(config.categories[i].CurrentScore[static_cast<size_t>(seat)],
                saved["Categories"][i][3 + static_cast<size_t>(seat)].get<int>());
    }
  }
  // The person's turn resumes with its two rolls made: one roll, then the row.
  const Sim::Frame* frame = second.Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Global().CurrentTurn.RollCount, 2);

  ASSERT_TRUE(second.RunUntilConfirmed(1));
  events.Unsubscribe(&token);
  EXPECT_EQ(rollsBeforeCommit, 1);
  for (const auto& e : second.app.services.analytics.events) EXPECT_NE(e.name, "EventGamestarted");
  EXPECT_EQ(Prefs::saveGame, "");
}

}  // namespace
}  // namespace play_test

// Leaving a local match from the play screen: the back key's request waits until a person
// could act, then the main menu with the saved match offered.
#include <gtest/gtest.h>

#include "sim/components.h"
#include "tap_player.h"

namespace card_test {
namespace {

TEST(PlayScreenExits, ALeaveDuringAComputerTurnWaitsForThePersonThenTheMainMenuOffersContinue) {
  play_test::MatchApp m({.selfPlay = 0});
  ASSERT_TRUE(m.app.WaitForMainMenu());
  Prefs::autoRoll = 0;
  Prefs::diceanimation = Prefs::ANIMATION_AUS;
  m.StartMatch({"human", "bot1", "bot1", "bot1"}, Prefs::MODUS_CLASSIC);
  ASSERT_TRUE(m.RunUntilSetUp());
  TapPlayer player(m);
  // The person writes one row; then a computer plays.
  ASSERT_TRUE(m.app.driver().RunUntil(
      [&] {
        // Plays at most one step per frame, before the turn is looked at, so the person's row gets
        // written by taps.
        player.Step();
        const Sim::Frame* f = m.Frame();
        // There may be no frame yet, or no actor for the current turn. Both give null, which
        // counts as not there yet.
        const Sim::Actor* seat = f ? f->Get<Sim::Actor>(f->Global().CurrentTurn.Entity) : nullptr;
        return player.commitTaps >= 1 && seat && seat->IsBot;
      },
      play_test::kMatchFrames));
  auto* screen = dynamic_cast<GameUI*>(m.game().GUI);
  ASSERT_NE(screen, nullptr);
  // The key only files a request: the flag is set and the back button goes away at once, while the
  // play screen stays loaded as long as a computer is playing.
  m.app.driver().Back();
  EXPECT_TRUE(screen->backToMainmenuRequested());
  EXPECT_FALSE(m.app.driver().IsActive("BackButton"));
  // Still the computers' turns: nothing is carried out yet.
  m.app.driver().Frames(5);
  EXPECT_TRUE(m.app.SceneLoaded("UI_Game"));
  // Once the person's roll button would be usable, the match stops and the menu comes.
  ASSERT_TRUE(m.app.WaitForScene("UI_Game", false, play_test::kMatchFrames));
  EXPECT_TRUE(m.app.WaitForMainMenu());
  for (const std::string& f : player.faults) ADD_FAILURE() << f;
  EXPECT_EQ(m.game().GUI, nullptr);
  // The kind of each seat must survive the leave, with a person first and a computer second, as
  // the match was started.
  EXPECT_EQ(Prefs::gegnerart[0], Globals::GEGNER_MENSCH);
  EXPECT_EQ(Prefs::gegnerart[1], Globals::GEGNER_CPU);
  EXPECT_TRUE(Prefs::SaveGameAvailable());
  EXPECT_TRUE(m.app.driver().IsActive("ButtonContinue"));
}

TEST(PlayScreenExits, TheBackKeyOnTheGameOverPopupIsItsOk) {
  play_test::MatchApp m({.selfPlay = 0});
  ASSERT_TRUE(m.app.WaitForMainMenu());
  m.StartMatch({"human", "bot1"}, Prefs::MODUS_CLASSIC);
  ASSERT_TRUE(m.RunUntilSetUp());
  // The popup is opened directly, so no match has to be played to its end.
  m.game().ShowGameOverRequester(Sim::EndReason::Normal);
  ASSERT_TRUE(m.app.WaitForScene("UI_PopupGameover"));
  m.app.driver().Frames(30);
  m.app.driver().Back();
  // Exactly one confirmation: the key must count as the OK, and count once.
  EXPECT_EQ(m.game().MatchesConfirmed(), 1);
  EXPECT_TRUE(m.app.WaitForScene("UI_Game_Result"));
}

TEST(PlayScreenExits, NeuGivesAFreshCardAndAPlayableFirstTurn) {
  play_test::MatchApp m({.selfPlay = 0});
  ASSERT_TRUE(m.app.WaitForMainMenu());
  Prefs::autoRoll = 0;
  Prefs::diceanimation = Prefs::ANIMATION_AUS;
  m.StartMatch({"human", "bot1"}, Prefs::MODUS_CLASSIC);
  ASSERT_TRUE(m.RunUntilSetUp());
  TapPlayer player(m);
  // Two rows are written first, so the empty card checked later is the work of the restart and not
  // just an unused one.
  ASSERT_TRUE(m.app.driver().RunUntil([&] { return player.Step() && player.commitTaps >= 2; }, play_test::kMatchFrames));
  auto* screen = dynamic_cast<GameUI*>(m.game().GUI);
  ASSERT_NE(screen, nullptr);
  screen->ShowButtonPanel();
  ASSERT_TRUE(m.app.TapWhenReady("ButtonNeu"));
  // Gives the restart time to begin. Without these frames the wait below could be met by the old
  // match, which is already set up.
  m.app.driver().Frames(3);
  ASSERT_TRUE(m.RunUntilSetUp());
  ASSERT_TRUE(m.app.driver().RunUntil([&] { return m.app.driver().IsActive("RollButton") && m.game().PersonMayAct(); }, 2000));
  for (const Category& row : GameData::GetCategoryList()) {
    // Zero means open, so neither a written score nor a strike may be left for either seat.
    for (int32_t seat = 0; seat < 2; ++seat) EXPECT_EQ(row.GetScoreRTC(seat), 0) << Sim::CategoryTypeName(row.type);
  }
  EXPECT_FALSE(m.app.driver().IsActive("ButtonPanel"));
  EXPECT_EQ(m.game().GUI, screen) << "the screen stays over the restart";
  // The counter still includes the rolls of the match before, so the new roll is measured against
  // its present value.
  const int before = player.rollsReceived;
  ASSERT_TRUE(m.app.TapWhenReady("RollButton"));
  EXPECT_TRUE(m.app.driver().RunUntil([&] { return player.rollsReceived == before + 1; }, 600));
}

}  // namespace
}  // namespace card_test

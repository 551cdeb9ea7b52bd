// A local match against three computers played by taps alone through the driver, the
// shell started as the program starts it, on the real simulation and the Local runner.
#include <gtest/gtest.h>

#include "play/controller/game_over_table.h"
#include "shell/node_helpers.h"
#include "tap_player.h"

namespace card_test {
namespace {

// One parameter set of the match test. rows is the length the category list must have once the
// match is set up, and name becomes the test's suffix, so it has to be unique and hold only
// letters, digits and underscores.
struct Case {
  const char* name;
  int32_t mode;
  int32_t level;
  int32_t animation;
  size_t rows;
};

// Turns on the options that lead to the 21-row card expected in the second case. They are static
// Prefs, so they have to be in place before StartMatch.
void FreeSixDiceEveryRowFromTheTop() {
  Prefs::usersettings_diceCount = 6;
  Prefs::usersettings_waterfall = 0;  // from the top
  Prefs::useronepair = Prefs::usertwopair = Prefs::userthreepair = Prefs::usertwotripple = 1;
  Prefs::usersettings_1pair = Prefs::usersettings_2pair = Prefs::usersettings_3pair = 1;
  Prefs::usersettings_poker = Prefs::userpoker = 1;
}

class MatchByTaps : public ::testing::TestWithParam<Case> {};

TEST_P(MatchByTaps, FromTheFirstRollToTheGameOverPopupAndOn) {
  const Case c = GetParam();
  play_test::MatchApp m({.selfPlay = 0});
  ASSERT_TRUE(m.app.WaitForMainMenu());
  Prefs::autoRoll = 0;
  Prefs::diceanimation = c.animation;
  if (c.mode == Prefs::MODUS_USER) FreeSixDiceEveryRowFromTheTop();
  // Level 2 gives "bot2", and all three computer seats get the same name.
  const std::string bot = "bot" + std::to_string(c.level);
  m.StartMatch({"human", bot, bot, bot}, c.mode);
  ASSERT_TRUE(m.RunUntilSetUp());
  ASSERT_TRUE(m.app.WaitForScene("UI_Game"));
  // A card of the wrong length would spoil the commit count below, so the test stops here.
  ASSERT_EQ(GameData::GetCategoryList().size(), c.rows);

  TapPlayer player(m);
  bool over = false;
  {
    // The scope ends right after play, which gives the canvas back before the popup and the card
    // texts are checked.
    Undrawn fast(m.app.driver());
    over = player.PlayToGameOver();
  }
  // Gathers the state of a hung match into one message: taps against commands received, the turn,
  // the client's waiting flags. The last item really taps the roll button to show the driver's
  // answer, so it must stay behind everything else; the ASSERT_TRUE that follows ends the test.
  if (!over) {
    const Sim::Frame* f = m.Frame();
    const auto& t = f->Global().CurrentTurn;
    ADD_FAILURE() << "stuck: rolls " << player.rollTaps << "/" << player.rollsReceived << " commits " << player.commitTaps
                  << "/" << player.commitsReceived << " turn type " << static_cast<int>(t.Type) << " status "
                  << static_cast<int>(t.Status) << " R " << t.RollCount << " working " << static_cast<bool>(t.Working)
                  << " pending " << m.game().pending << " gworking " << m.game().working << " count "
                  << m.game().countAnimPlaying << " stacking " << m.game().stacking << " current " << Globals::currentPlayer
                  << " faults " << player.faults.size() << " first " << (player.faults.empty() ? "" : player.faults[0]) << " may " << m.game().PersonMayAct() << " setup " << static_cast<int>(m.game().SetupStatus) << " tap " << m.app.driver().Tap("RollButton").message();
  }
  ASSERT_TRUE(over) << "the match did not end";
  // Prints five faults at most, since one broken state can repeat every frame; the next check
  // gives the full number.
  for (size_t i = 0; i < player.faults.size() && i < 5; ++i) ADD_FAILURE() << player.faults[i];
  EXPECT_TRUE(player.faults.empty()) << player.faults.size() << " faults";
  EXPECT_GT(player.rollTaps, 0);
  // Taps are counted when the driver accepts them and commands when the simulation's event
  // arrives, so a lost or doubled tap breaks the equality.
  EXPECT_EQ(player.rollTaps, player.rollsReceived);
  EXPECT_EQ(player.commitTaps, player.commitsReceived);
  // The person fills one row per commit, so a full match takes as many commits as this list has
  // rows.
  EXPECT_EQ(player.commitTaps, static_cast<int>(GameData::GetSelectableCategoryList(0, true).size()));
  // The counter rises when a different computer seat comes up, so one round against three
  // computers already reaches 3.
  EXPECT_GE(player.computerTurnsChecked, 3);

  ASSERT_TRUE(m.app.WaitForScene("UI_PopupGameover"));
  // The cells are compared with the frame only after the running animations have ended.
  ASSERT_TRUE(m.app.driver().RunUntil([&] { return !m.game().countAnimPlaying; }));
  const Sim::Frame* frame = m.Frame();
  ASSERT_NE(frame, nullptr);
  for (const std::string& miss : CardMismatches(m.app.driver(), *frame)) ADD_FAILURE() << miss;

  const GameOverEntry entry = GameOverTableEntry(Sim::EndReason::Normal, GameData::player[0].endState, 4);
  m.app.driver().Frames(2);
  // The key of the own end state, as the result table has it.
  EXPECT_EQ(m.app.Text("GameoverHeadline"), entry.headline.empty() ? "" : shell::UiText(entry.headline));
  // A headline of one character or none must leave the node inactive, though its text is still
  // compared above.
  EXPECT_EQ(m.app.driver().IsActive("GameoverHeadline"), entry.headline.size() > 1);
  ASSERT_FALSE(entry.text.empty());
  EXPECT_EQ(m.app.Text("GameoverText"), shell::UiText(entry.text));
  EXPECT_EQ(m.app.driver().IsActive("Glow"), GameData::player[0].endState == Sim::EndState::Win);
  EXPECT_FALSE(Prefs::SaveGameAvailable()) << "the saved game is cleared";
  ASSERT_TRUE(m.app.TapWhenReady("ButtonGameoverOK"));
  EXPECT_EQ(m.game().MatchesConfirmed(), 1);
  EXPECT_TRUE(m.app.WaitForScene("UI_Game_Result"));
}

// The two cases differ in mode, computer level and dice animation as well as in row count, 18
// against 21.
INSTANTIATE_TEST_SUITE_P(Modes, MatchByTaps,
                         ::testing::Values(Case{"classic", Prefs::MODUS_CLASSIC, 1, Prefs::ANIMATION_AN, 18},
                                           Case{"free_six_dice_every_row", Prefs::MODUS_USER, 2, Prefs::ANIMATION_AUS, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace card_test

// The result screen: after a match played by self-play (a person and a computer,
// classic rules), and from game-state fixtures for the cases a match rarely reaches.
#include <gtest/gtest.h>

#include "fake_game_ui.h"
#include "match_app.h"
#include "platform/engine/engine.h"
#include "shell/text/localization_manager.h"

namespace play_test {
namespace {

// Looks the text up in the running language, so a title check does not depend on which language is
// set.
std::string Ui(std::string_view key) { return LocalizationManager::instance().GetLocalizedValue(key); }

// Reads the total from the simulation's frame, not from the client's card, so the screen is
// checked against the source. The seat counts from 0 and must exist in the row's scores. Without a
// Total row the result is -1.
int32_t FrameTotal(const Sim::Frame& frame, int32_t seat) {
  for (const Sim::Category& row : *frame.Global().ScoreCard.Rows(frame)) {
    if (row.Type == Sim::CategoryType::Total) return row.CurrentScore[static_cast<size_t>(seat)];
  }
  return -1;
}

// Returns the key, not the text. A seat without an end state falls to the default and gets the
// neutral title.
const char* TitleOf(Sim::EndState state) {
  switch (state) {
    case Sim::EndState::Win: return "Result_Won";
    case Sim::EndState::Lost: return "Result_Lost";
    case Sim::EndState::Draw: return "Result_Draw";
    default: return "Result_Spielende";
  }
}

// Plays a person against a computer in classic rules up to the game-over popup.
::testing::AssertionResult PlayToGameOver(MatchApp& m) {
  m.StartMatch({"human", "bot2"}, Prefs::MODUS_CLASSIC);
  if (!m.RunUntilSetUp()) return ::testing::AssertionFailure() << "no set-up";
  // Returns as soon as the game is marked as ended; what happens to the popup and the result
  // screen is left to the caller.
  if (!m.app.driver().RunUntil([&] { return m.game().ended; }, kMatchFrames)) {
    return ::testing::AssertionFailure() << "no game over";
  }
  return ::testing::AssertionSuccess();
}

TEST(GameResult, AfterASelfPlayedMatchShowsTheOutcomeAndHandsOverToThePlayScreen) {
  MatchApp m;
  ASSERT_TRUE(m.app.WaitForMainMenu());
  ASSERT_TRUE(PlayToGameOver(m));
  FakeGameUI screen;
  // The fake screen is set only after the match has ended, so its counters hold just what the
  // popup and the result screen ask for.
  m.game().GUI = &screen;
  ASSERT_TRUE(m.app.TapWhenReady("ButtonGameoverOK"));
  ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result"));
  m.app.driver().Seconds(0.5);
  EXPECT_FALSE(m.app.SceneLoaded("UI_PopupGameover"));

  const Sim::Frame* frame = m.Frame();
  ASSERT_NE(frame, nullptr);
  const Sim::EndState own = GameData::player[0].endState;
  EXPECT_EQ(m.app.Text("ResultTitle"), Ui(TitleOf(own)));
  for (int32_t seat = 0; seat < 2; ++seat) {
    // Node names count from 1 and seats from 0: seat 0 is shown in PlayerPoints1.
    const std::string n = std::to_string(seat + 1);
    EXPECT_EQ(m.app.Text("PlayerPoints" + n), std::to_string(FrameTotal(*frame, seat))) << seat;
    EXPECT_EQ(m.app.Text("PlayerName" + n), GameData::player[static_cast<size_t>(seat)].playername) << seat;
    EXPECT_EQ(m.app.driver().IsActive("PlayerCrown" + n),
              GameData::player[static_cast<size_t>(seat)].endState == Sim::EndState::Win)
        << seat;
  }
  // Two seats played, so the remaining two of the four rows stay hidden.
  EXPECT_FALSE(m.app.driver().IsActive("PlayerRow3"));
  EXPECT_FALSE(m.app.driver().IsActive("PlayerRow4"));
  // Classic rules count in slot 0.
  EXPECT_EQ(m.app.Text("GamesPlayedValue"), "1");
  // A draw counts as played but not as won.
  EXPECT_EQ(m.app.Text("GamesWonValue"), own == Sim::EndState::Win ? "1" : "0");
  EXPECT_EQ(m.app.Text("ResultOffline"), "Offline");
  for (const char* hidden : {"ButtonHistory", "ButtonLeaderboard", "ButtonStatistics"}) {
    EXPECT_FALSE(m.app.driver().IsActive(hidden)) << hidden;
  }
  // A list with one element: the buttons were switched exactly once, and switched off.
  EXPECT_EQ(screen.activated, std::vector<bool>{false});

  ASSERT_TRUE(m.app.TapWhenReady("ButtonResultOK"));
  ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result", false));
  EXPECT_EQ(screen.buttonPanels, 1);
  // OK closes only the result; the play scene stays loaded and is asked for its button panel once.
  EXPECT_TRUE(m.app.SceneLoaded("UI_Game"));
  // The screen is destroyed before m, so the game must let go of it first.
  m.game().GUI = nullptr;
}

struct LeaveCase {
  std::string name;
  bool loggedIn;
  std::string tap;  // empty: the back key
};

TEST(GameResult, MainMenuAndBackKeyLeaveWithThePlayScreenGone) {
  const std::vector<LeaveCase> cases = {
      {"main menu button", false, "ButtonMainMenu"},
      {"main menu button, logged in", true, "ButtonMainMenu"},
      {"back key", false, ""},
  };
  // One app runs all three matches, so each case also shows that leaving the previous one left a
  // state from which a new match can start.
  MatchApp m;
  ASSERT_TRUE(m.app.WaitForMainMenu());
  for (const LeaveCase& c : cases) {
    // Set before the match, so the login state is in place when the result screen opens.
    m.app.backend.logged_in = c.loggedIn;
    ASSERT_TRUE(PlayToGameOver(m)) << c.name;
    ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result")) << c.name;
    m.app.driver().RunUntil([&] { return !m.app.driver().engine().input().touch_block(); });
    m.app.driver().Frames(5);
    EXPECT_EQ(m.app.driver().IsActive("ButtonStatistics"), c.loggedIn) << c.name;
    EXPECT_FALSE(m.app.driver().IsActive("ButtonHistory")) << c.name;
    if (c.tap.empty()) {
      m.app.driver().Back();
    } else {
      ASSERT_TRUE(m.app.TapWhenReady(c.tap)) << c.name;
    }
    EXPECT_TRUE(m.app.WaitForScene("UI_Game_Result", false)) << c.name;
    EXPECT_TRUE(m.app.WaitForScene("UI_Game", false)) << c.name;
    EXPECT_TRUE(m.app.WaitForMainMenu()) << c.name;
    // The flag is set while the statistics are open over a match; left set after a direct exit, it
    // would carry over into the menu.
    EXPECT_FALSE(World::getInstance()->fromResultScreen) << c.name;
  }
}

TEST(GameResult, StatisticsOpenOverThePlayScreenAndComeBackToTheResult) {
  MatchApp m;
  ASSERT_TRUE(m.app.WaitForMainMenu());
  m.app.backend.logged_in = true;
  ASSERT_TRUE(PlayToGameOver(m));
  ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result"));
  ASSERT_TRUE(m.app.TapWhenReady("ButtonStatistics"));
  ASSERT_TRUE(m.app.WaitForScene("UI_Statistic"));
  EXPECT_TRUE(m.app.SceneLoaded("UI_Game")) << "the play screen stays under the statistics";
  EXPECT_TRUE(World::getInstance()->fromResultScreen);
  m.app.driver().RunUntil([&] { return !m.app.driver().engine().input().touch_block(); });
  // Back leads to the result, not to the main menu, because the statistics were opened from there.
  m.app.driver().Back();
  ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result"));
  ASSERT_TRUE(m.app.TapWhenReady("ButtonMainMenu"));
  EXPECT_TRUE(m.app.WaitForScene("UI_Game", false));
  EXPECT_TRUE(m.app.WaitForMainMenu());
}

struct FixtureCase {
  std::string name;
  int32_t modus;
  std::vector<Player> seats;
  // The displayed English text, not a localisation key.
  std::string title;
  bool counters;  // games played and won shown
  bool offline;   // the "Offline" label shown
};

// Ids count from 0 while names and avatars count from 1: id 0 becomes "Seat 1" with avatar 1.
Player Seat(int32_t id, Sim::EndState state, bool me) {
  Player p;
  p.id = id;
  p.playername = "Seat " + std::to_string(id + 1);
  p.endState = state;
  p.me = me;
  p.active = true;
  p.avatar = id + 1;
  return p;
}

TEST(GameResult, FromGameStateFixtures) {
  using E = Sim::EndState;
  // The title follows the own seat, not the winner: without an own seat, or with one that has no
  // end state, it is neutral. Free rules and a single seat also give "Game over", even for a win,
  // and hide the counters and the offline label.
  const std::vector<FixtureCase> cases = {
      {"draw", Prefs::MODUS_CLASSIC, {Seat(0, E::Draw, true), Seat(1, E::Draw, false)}, "A draw!", true, true},
      {"free rules", Prefs::MODUS_USER, {Seat(0, E::Win, true), Seat(1, E::Lost, false)}, "Game over", false, false},
      {"one seat", Prefs::MODUS_6, {Seat(0, E::Win, true)}, "Game over", false, false},
      {"no own seat", Prefs::MODUS_CLASSIC, {Seat(0, E::Win, false), Seat(1, E::Lost, false)}, "Game over", true, true},
      {"own end state none", Prefs::MODUS_CLASSIC, {Seat(0, E::None, true), Seat(1, E::Win, false)}, "Game over", true,
       true},
  };
  shell_test::ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  World* world = World::getInstance();
  for (const FixtureCase& c : cases) {
    Prefs::modus = c.modus;
    Prefs::SetModus(c.modus);
    Globals::playerCount = static_cast<int32_t>(c.seats.size());
    GameData::Clear();
    GameData::Init();
    // The seats are written last, over whatever Clear and Init have set up.
    for (size_t i = 0; i < c.seats.size(); ++i) GameData::player[i] = c.seats[i];
    world->LoadScene("UI_Game_Result");
    ASSERT_TRUE(app.WaitForScene("UI_Game_Result")) << c.name;
    app.driver().Frames(2);
    EXPECT_EQ(app.Text("ResultTitle"), c.title) << c.name;
    EXPECT_EQ(app.driver().IsActive("GamesPlayedValue"), c.counters) << c.name;
    EXPECT_EQ(app.driver().IsActive("GamesWonCaption"), c.counters) << c.name;
    EXPECT_EQ(app.driver().IsActive("ResultOffline"), c.offline) << c.name;
    // All four rows are checked, so a row left visible from a case with more seats is noticed, as
    // when one seat follows two.
    for (size_t i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i + 1);
      EXPECT_EQ(app.driver().IsActive("PlayerRow" + n), i < c.seats.size()) << c.name << " " << i;
      if (i < c.seats.size()) {
        EXPECT_EQ(app.driver().IsActive("PlayerCrown" + n), c.seats[i].endState == E::Win) << c.name << " " << i;
        // No match was played, so the fresh card has no points.
        EXPECT_EQ(app.Text("PlayerPoints" + n), "0") << c.name;
      }
    }
    // Unloaded after each case, so the next load builds the screen from the new seats.
    world->UnloadScene("UI_Game_Result");
    ASSERT_TRUE(app.WaitForScene("UI_Game_Result", false)) << c.name;
  }
}

}  // namespace
}  // namespace play_test

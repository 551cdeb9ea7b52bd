// A local match started as the game setup starts it, played to its end by self-play on
// the Local runner inside the program, headless: the seat table, the card against the
// simulation's and against a headless match of the same seed, the result, the saved
// game, the statistics and the analytics.
#include <gtest/gtest.h>

#include <algorithm>

#include "match_app.h"
#include "shell/popup_alert_data.h"
#include "sim/card_rules.h"
#include "sim/headless/match_play.h"

namespace play_test {
namespace {

struct Case {
  int32_t mode;
  int32_t level;
};

class LocalMatch : public ::testing::TestWithParam<Case> {};

std::vector<std::string> Only(const std::vector<std::string>& names, std::initializer_list<std::string_view> keep) {
  std::vector<std::string> out;
  for (const auto& n : names) {
    if (std::find(keep.begin(), keep.end(), n) != keep.end()) out.push_back(n);
  }
  return out;
}

TEST_P(LocalMatch, RunsToItsEndAndRecordsIt) {
  const Case c = GetParam();
  MatchApp m;
  ASSERT_TRUE(m.app.WaitForMainMenu());
  // One case with the throw animation on: the cup's stacking step between landing and report.
  Prefs::diceanimation = c.mode == 1 ? Prefs::ANIMATION_AN : Prefs::ANIMATION_AUS;
  m.StartMatch({"human", "bot" + std::to_string(c.level), "bot" + std::to_string(c.level), "bot" + std::to_string(c.level)},
               c.mode);
  ASSERT_TRUE(m.RunUntilSetUp());
  ASSERT_TRUE(m.app.WaitForScene("UI_Game"));

  // The seat table by actor id: the person here, the computers with their setup names.
  for (int32_t id = 0; id < 4; ++id) {
    const Player& seat = GameData::player[static_cast<size_t>(id)];
    EXPECT_EQ(seat.id, id);
    EXPECT_EQ(seat.me, id == 0) << id;
    EXPECT_EQ(seat.bot, id != 0) << id;
    EXPECT_EQ(seat.color, id);
    EXPECT_EQ(seat.playername, id == 0 ? Prefs::playerName[0] : Prefs::aiName[static_cast<size_t>(id)]);
  }
  EXPECT_EQ(GameData::player[1].backendID, std::optional<std::string>(""));
  // A saved game is written while the match runs.
  ASSERT_TRUE(m.app.driver().RunUntil([] { return Prefs::SaveGameAvailable(); }, 4000));

  ASSERT_TRUE(m.RunUntilConfirmed(1));
  const Sim::Frame* frame = m.Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(static_cast<bool>(frame->Global().GameOver));

  // The client card is the simulation's card.
  const std::vector<Sim::Category>* simRows = frame->Global().ScoreCard.Rows(*frame);
  ASSERT_NE(simRows, nullptr);
  const auto& rows = GameData::GetCategoryList();
  ASSERT_EQ(rows.size(), simRows->size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].type, (*simRows)[i].Type) << i;
    EXPECT_EQ(rows[i].currentScore, (*simRows)[i].CurrentScore) << "row " << i;
  }

  // And a headless match of the same seed, seats and rules ends with the same card.
  Sim::Headless::MatchSpec spec;
  spec.seed = m.Seed();
  spec.seats = {Sim::Headless::SeatKind::Human, Sim::Headless::SeatKind::Bot, Sim::Headless::SeatKind::Bot,
                Sim::Headless::SeatKind::Bot};
  spec.options = Prefs::GetRuleOptions();
  spec.kiLevel = c.level;
  const Sim::Headless::MatchResult headless = Sim::Headless::PlayLocal(spec);
  ASSERT_TRUE(headless.finished) << headless.error;
  for (int32_t id = 0; id < 4; ++id) {
    EXPECT_EQ(GameData::GetScoreForPlayer(id), headless.totals[static_cast<size_t>(id)]) << id;
  }
  ASSERT_EQ(headless.rows.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].currentScore, headless.rows[i].CurrentScore) << i;

  // The result popup and its sound follow the own seat's end state.
  const Sim::EndState own = GameData::player[0].endState;
  ASSERT_NE(own, Sim::EndState::None);
  EXPECT_EQ(PopupAlertData::headline, "");
  EXPECT_EQ(PopupAlertData::text, own == Sim::EndState::Win    ? "Result_Won"
                                  : own == Sim::EndState::Draw ? "Result_Draw"
                                                               : "Result_Lost2");
  const std::string sound = own == Sim::EndState::Win    ? "sounds/Win"
                            : own == Sim::EndState::Draw ? "sounds/Draw"
                                                         : "sounds/Loose";
  const auto& played = m.app.audio().Played();
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [&](const auto& clip) { return clip.clip == sound; }));

  // The saved game is gone, the statistics counted, the top table holds the total.
  EXPECT_EQ(Prefs::saveGame, "");
  EXPECT_EQ(m.app.Stored("prevs_saveGameAvailable"), "0");
  if (c.mode != Prefs::MODUS_USER) {
    EXPECT_EQ(m.app.Stored(Prefs::StatsCounterKey("games", c.mode)), "1");
    EXPECT_EQ(m.app.Stored(Prefs::StatsCounterKey("gameswon", c.mode)), own == Sim::EndState::Win ? "1" : "(missing)");
    const int32_t total = GameData::GetScoreForPlayer(0);
    bool listed = false;
    for (int32_t p = 0; p < 6; ++p) {
      listed = listed || (m.app.Stored(Prefs::StatsPunkteKey(c.mode, p)) == std::to_string(total) &&
                          m.app.Stored(Prefs::StatsNameKey(c.mode, p)) == Prefs::playerName[0]);
    }
    EXPECT_EQ(listed, total >= 150) << total;
  }

  // Analytics in order, every event with the backend id; attribution alike.
  const auto names = Only(m.EventNames(), {"StartFirstGame", "StartSecondGame", "EventGamestarted", "FinishFirstGame",
                                           "EventGameended"});
  EXPECT_EQ(names, (std::vector<std::string>{"StartFirstGame", "EventGamestarted", "FinishFirstGame", "EventGameended"}));
  EXPECT_EQ(Only(m.EventNames(true), {"StartFirstGame", "EventGamestarted", "FinishFirstGame", "EventGameended"}), names);
  for (const auto& e : m.app.services.analytics.events) {
    EXPECT_TRUE(std::any_of(e.params.begin(), e.params.end(), [](const auto& p) { return p.first == "backendid"; }))
        << e.name;
  }
  const auto ended = std::find_if(m.app.services.analytics.events.begin(), m.app.services.analytics.events.end(),
                                  [](const auto& e) { return e.name == "EventGameended"; });
  ASSERT_NE(ended, m.app.services.analytics.events.end());
  EXPECT_EQ(ended->params.front(), (std::pair<std::string, std::string>{"Mode", "Offline"}));
  EXPECT_NE(std::find(ended->params.begin(), ended->params.end(),
                      std::pair<std::string, std::string>{"Won", own == Sim::EndState::Win ? "1" : "0"}),
            ended->params.end());

  // The result screen; its main-menu button leaves the play screen too. The second
  // match sends "StartSecondGame", the first never did.
  ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result"));
  ASSERT_TRUE(m.app.TapWhenReady("ButtonMainMenu"));
  EXPECT_TRUE(m.app.WaitForScene("UI_Game", false));
  EXPECT_TRUE(m.app.WaitForMainMenu());
  if (c.mode == 0) {
    m.StartMatch({"human", "bot2"}, 0);
    ASSERT_TRUE(m.RunUntilConfirmed(2));
    const auto second = Only(m.EventNames(), {"StartFirstGame", "StartSecondGame"});
    EXPECT_EQ(second, (std::vector<std::string>{"StartFirstGame", "StartSecondGame"}));
  }
}

// Two people on one device: every step is reported for each of their seats, or no turn
// would go on.
TEST(LocalMatchOfTwoPeople, ReportsForEachLocalSeatAndEnds) {
  MatchApp m;
  ASSERT_TRUE(m.app.WaitForMainMenu());
  m.StartMatch({"human", "bot1", "human"}, 0);
  ASSERT_TRUE(m.RunUntilConfirmed(1));
  EXPECT_TRUE(GameData::player[0].me);
  EXPECT_FALSE(GameData::player[1].me);
  EXPECT_TRUE(GameData::player[2].me);
  EXPECT_EQ(GameData::player[2].playername, Prefs::playerName[2]);
  EXPECT_TRUE(static_cast<bool>(m.Frame()->Global().GameOver));
}

INSTANTIATE_TEST_SUITE_P(ModesAndLevels, LocalMatch, ::testing::Values(Case{0, 2}, Case{1, 1}, Case{2, 0}),
                         [](const auto& info) {
                           return "mode" + std::to_string(info.param.mode) + "_level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace play_test

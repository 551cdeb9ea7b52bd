// The offline statistics and top tables at the end of a match, and the win milestones.
#include <gtest/gtest.h>

#include "match_app.h"
#include "shell/top_table.h"

namespace play_test {
namespace {

// Places count from 0, so a returned 2 is the third line of the table. No value means the total
// did not get in.
TEST(TopTable, PlacesATotalAmongTheStoredAndDefaultPlaces) {
  shell::TopTable fresh;
  for (int32_t p = 0; p < 6; ++p) fresh[static_cast<size_t>(p)] = shell::DefaultTopPlace(p);
  // 180 on a fresh table: below 200 and 190, above the default 180, which moves down.
  shell::TopTable t = fresh;
  EXPECT_EQ(shell::EnterTopScore(t, "Ann", 180), 2);
  EXPECT_EQ(t[2], (shell::TopPlace{"Ann", 180}));
  EXPECT_EQ(t[3], (shell::TopPlace{"Velora Games", 180}));
  // This 160 stood at index 4 before. Entering at index 2 moves each later place down by one, and
  // the former last place drops out.
  EXPECT_EQ(t[5], (shell::TopPlace{"Velora Games", 160}));
  // Below all six: unchanged.
  t = fresh;
  EXPECT_EQ(shell::EnterTopScore(t, "Ann", 149), std::nullopt);
  // The refused total left the table as it was, so the next case can go on with it without a new
  // copy.
  EXPECT_EQ(t, fresh);
  // Above all: first.
  EXPECT_EQ(shell::EnterTopScore(t, "Ann", 400), 0);
  EXPECT_EQ(t[1], (shell::TopPlace{"Velora Games", 200}));
}

// Runs the statistics against a whole app at its main menu, with self-play off. GoogleTest builds
// a new fixture for each test, so the stored counters and the recorded events start empty each
// time.
class Statistics : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.app.WaitForMainMenu());
    // Both are needed: SetModus selects the rule options, while the plain field is what the
    // free-rules test below changes to steer StatWork.
    Prefs::modus = 0;
    Prefs::SetModus(0);
    Globals::playerCount = 2;
  }
  // The own seat (column 0) with this total, the other with less.
  void Card(int32_t total) {
    // The Chance row alone carries the total, so Card(310) gives 310 against 309.
    GameData::Clear();
    GameData::Init();
    GameData::player[0].me = true;
    GameData::player[0].playername = "Ann";
    GameData::player[1].id = 1;
    GameData::GetCategoryByType(Sim::CategoryType::Chance)->InitScore(0, total);
    // The other seat stays at 0 when the total is 0, since one less would be a negative score.
    GameData::GetCategoryByType(Sim::CategoryType::Chance)->InitScore(1, total > 0 ? total - 1 : 0);
  }
  // Counts exact names among the analytics events only; EventNames leaves the attribution events
  // out unless asked for them.
  int Count(const std::string& name) const {
    const auto names = m.EventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  MatchApp m{{.selfPlay = 0}};
};

TEST_F(Statistics, ALocalMatchCountsInItsModesSlot) {
  // 310 passes the 300-point milestone and also beats the default first place of 200, which is
  // then found at place 1.
  Card(310);
  World::getInstance()->StatWork(Sim::EndState::Win);
  EXPECT_EQ(m.app.Stored(Prefs::StatsCounterKey("games", 0)), "1");
  EXPECT_EQ(m.app.Stored(Prefs::StatsCounterKey("gameswon", 0)), "1");
  EXPECT_EQ(m.app.Stored(Prefs::StatsPunkteKey(0, 0)), "310");
  EXPECT_EQ(m.app.Stored(Prefs::StatsNameKey(0, 0)), "Ann");
  EXPECT_EQ(m.app.Stored(Prefs::StatsPunkteKey(0, 1)), "200");
  EXPECT_EQ(Count("win_1_offline_game"), 1);
  EXPECT_EQ(Count("score_300_in_one_game"), 1);
}

TEST_F(Statistics, OnePlayerAndFreeRulesChangeNothing) {
  Card(310);
  // Two separate reasons to count nothing are tried in turn: first a single player in a counted
  // mode, then two players under free rules. The card would otherwise earn a win and a milestone.
  Globals::playerCount = 1;
  World::getInstance()->StatWork(Sim::EndState::Win);
  Globals::playerCount = 2;
  Prefs::modus = Prefs::MODUS_USER;
  World::getInstance()->StatWork(Sim::EndState::Win);
  EXPECT_EQ(m.app.Stored(Prefs::StatsCounterKey("games", 0)), "(missing)");
  EXPECT_EQ(m.app.Stored(Prefs::StatsPunkteKey(0, 0)), "(missing)");
  EXPECT_EQ(Count("win_1_offline_game"), 0);
  EXPECT_EQ(Count("score_300_in_one_game"), 0);
}

TEST_F(Statistics, AnOnlineMatchEntersSlotOnesTableOnly) {
  Card(250);
  World::getInstance()->multiplayer = true;
  // The match is lost on purpose: the total enters the table of slot 1 whatever the outcome, while
  // the games counter of that slot stays unwritten.
  World::getInstance()->StatWork(Sim::EndState::Lost);
  World::getInstance()->multiplayer = false;
  EXPECT_EQ(m.app.Stored(Prefs::StatsPunkteKey(1, 0)), "250");
  EXPECT_EQ(m.app.Stored(Prefs::StatsCounterKey("games", 1)), "(missing)");
}

TEST_F(Statistics, TheThirdAndFourthWinSendTheThreeWinsEventToo) {
  Card(100);
  for (int win = 1; win <= 4; ++win) World::getInstance()->StatWork(Sim::EndState::Win);
  // The first-win event goes out on each of the four wins. The three-wins event needs a count of
  // at least 3, so wins 3 and 4 send it, twice in all.
  EXPECT_EQ(Count("win_1_offline_game"), 4);
  EXPECT_EQ(Count("win_3_offline_games"), 2);
  const auto& events = m.app.services.analytics.events;
  // Finds the earliest one, sent by the third win, whose parameters are checked next.
  const auto three = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "win_3_offline_games"; });
  ASSERT_NE(three, events.end());
  // The table of the first event, "backendid" included, then its own name.
  EXPECT_EQ(three->params, (services::EventParams{{"win_1_offline_game", "1"}, {"backendid", "B-1"}, {"win_3_offline_games", "1"}}));
  EXPECT_EQ(m.app.Stored("event_games_won_off"), "4");
}

TEST(GameDataQueries, WinnerAndTotalsWithoutATotalRow) {
  Globals::playerCount = 2;
  GameData::Clear();
  GameData::Init();
  GameData::player[0].me = true;
  GameData::player[1].id = 1;
  EXPECT_EQ(GameData::GetWinnerID(), -1);  // every total 0
  GameData::GetCategoryByType(Sim::CategoryType::Chance)->InitScore(0, 20);
  GameData::GetCategoryByType(Sim::CategoryType::Chance)->InitScore(1, 20);
  EXPECT_EQ(GameData::GetWinnerID(), -1);  // shared best
  EXPECT_FALSE(GameData::AmIWinner());
  GameData::GetCategoryByType(Sim::CategoryType::Chance)->InitScore(1, 25);
  EXPECT_EQ(GameData::GetWinnerID(), 1);
  auto& rows = GameData::GetCategoryList();
  // GetCategoryList hands out the live list, so this removes the row from the card itself. The
  // Chance scores of 20 and 25 stay, yet the totals read 0 and nobody wins.
  std::erase_if(rows, [](const Category& r) { return r.type == Sim::CategoryType::Total; });
  EXPECT_EQ(GameData::GetScoreForPlayer(1), 0);
  EXPECT_EQ(GameData::GetBestScore(), 0);
  EXPECT_EQ(GameData::GetWinnerID(), -1);
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

TEST_F(Statistics, ThePersonsBonusIsCheeredOnceAComputersNever) {
  Card(0);
  Prefs::sound = 1;
  // Seat 0 is a person and seat 1 a computer, the only difference between the two that decides who
  // is cheered.
  Prefs::gegnerart = {Globals::GEGNER_MENSCH, Globals::GEGNER_CPU, Globals::GEGNER_AUS, Globals::GEGNER_AUS};
  const auto wows = [&] {
    const auto& played = m.app.audio().Played();
    return std::count_if(played.begin(), played.end(), [](const auto& clip) { return clip.clip == "sounds/Wow"; });
  };
  const Sim::CategoryType upper[] = {Sim::CategoryType::Aces,  Sim::CategoryType::Twos, Sim::CategoryType::Threes,
                                     Sim::CategoryType::Fours, Sim::CategoryType::Fives, Sim::CategoryType::Sixes};
  for (int32_t seat = 0; seat < 2; ++seat) {
    for (int32_t f = 0; f < 6; ++f) {
      // The running sums are 4, 12, 24, 40, 60 and 84, so the bonus is reached only by the last
      // entry, the Sixes.
      GameData::GetCategoryByType(upper[f])->SetScore(seat, 4 * (f + 1));  // 84, above 63
      GameData::UpdateScores(seat);
    }
  }
  // One more update with the bonus long reached: the count of 1 below shows that it does not cheer
  // again.
  GameData::UpdateScores(0);
  EXPECT_EQ(wows(), 1);
  EXPECT_TRUE(GameData::player[0].bonusWow);
  EXPECT_FALSE(GameData::player[1].bonusWow);
  EXPECT_EQ(GameData::GetBonusValue(), 63);
  EXPECT_EQ(GameData::GetBonusPoints(), 50);  // the classic preset's fixed bonus
  // Three of each number make the bonus threshold: 3 * (1 + 2 + 3 + 4 + 5 + 6) = 63.
  EXPECT_EQ(GameData::GetParMul_Int(), 3);
  EXPECT_EQ(GameData::GetParMul_Double(), 3.0);
}

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

TEST_F(Statistics, TheMatchEventsCarryTheirParametersInOrder) {
  // Three seats are taken and the third is off, which gives the opponent count of 2 and the OFF
  // checked below.
  Prefs::gegnerart = {Globals::GEGNER_MENSCH, Globals::GEGNER_CPU, Globals::GEGNER_AUS, Globals::GEGNER_CPU};
  Prefs::kiSkill = 1;
  World::getInstance()->TrackStartEndGame(false, false, Sim::EndState::Draw);
  const auto& e = m.app.services.analytics.events.back();
  EXPECT_EQ(e.name, "EventGameended");
  std::vector<std::string> keys;
  for (const auto& p : e.params) keys.push_back(p.first);
  // The order matters as much as the names, because the checks after this one pick parameters by
  // index: 8 is Settings_Opponents, 12 and 13 are Settings_Opponent1 and Settings_Opponent2, and
  // 15 is Won.
  EXPECT_EQ(keys, (std::vector<std::string>{"Mode", "Settings_Autoroll", "Settings_ShowBestMove", "Settings_ShowPoints",
                                            "Settings_Sounds", "Settings_Vibrations", "Settings_AnimSpeed",
                                            "Settings_Theme", "Settings_Opponents", "Settings_GameType",
                                            "Settings_GameLevel", "Settings_Opponent0", "Settings_Opponent1",
                                            "Settings_Opponent2", "Settings_Opponent3", "Won", "backendid"}));
  EXPECT_EQ(e.params[8].second, "2");  // occupied seats minus one
  EXPECT_EQ(e.params[12].second, "CPU");
  EXPECT_EQ(e.params[13].second, "OFF");
  // A draw is reported as not won.
  EXPECT_EQ(e.params[15].second, "0");
  EXPECT_EQ(m.app.services.attribution.events.back(), e);
}

// Records what the world passes on: the number of values received and the last error text.
class OpenStatisticsScreen final : public StatisticsScreen {
 public:
  void ShowStatistics(const BackendStatistics& result) override { shown = result.values.size(); }
  void ShowStatisticsError(const std::string& error) override { this->error = error; }
  size_t shown = 0;
  std::string error;
};

TEST_F(Statistics, BackendStatisticsReachTheOpenScreenOnly) {
  World& world = *World::getInstance();
  world.StatsOk(BackendStatistics{{{"games", 3}}});  // no screen: nothing happens
  OpenStatisticsScreen screen;
  world.statisticsScreen = &screen;
  world.StatsOk(BackendStatistics{{{"games", 3}, {"won", 1}}});
  world.StatsError("offline");
  // The world keeps a plain pointer and outlives this local screen, so it has to be cleared before
  // the test returns.
  world.statisticsScreen = nullptr;
  EXPECT_EQ(screen.shown, 2u);
  EXPECT_EQ(screen.error, "offline");
}

TEST_F(Statistics, TheTeaserButtonsCountCloseAndOpenTheStorePage) {
  World& world = *World::getInstance();
  world.TeaserClosePressed();
  world.TeaserClosePressed();
  EXPECT_EQ(m.app.Stored("QuintraSprintelTeaser"), "2");
  // The page to open is read from the settings under this key, so it must be stored before the
  // button is pressed.
  m.app.store.SetString(World::kTeaserStoreKey, "https://store.example/sprintel");
  world.TeaserDownloadPressed();
  EXPECT_EQ(m.app.Stored("QuintraSprintel_Downloaded"), "1");
  EXPECT_EQ(m.app.services.address_opener.opened, (std::vector<std::string>{"https://store.example/sprintel"}));
  EXPECT_EQ(m.app.services.analytics.events.back().name, "QS_Teaser_Pressed");
  // The press is an analytics event only and must not reach attribution.
  for (const auto& e : m.app.services.attribution.events) EXPECT_NE(e.name, "QS_Teaser_Pressed");
  EXPECT_FALSE(m.app.driver().IsActive("Teaser"));
}

}  // namespace
}  // namespace play_test

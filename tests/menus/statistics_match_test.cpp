// Two local matches played to their end by the match controller (a person against a
// computer, self-play on): classic rules, then six dice. The statistics screen then
// shows in slots 0 and 2 the counts and top-six places that the final frames give, and
// slot 1 as it was.
#include <gtest/gtest.h>

#include "../play/match_app.h"
#include "shell/screens/statistics/stats_format.h"
#include "menu_app.h"

namespace menu_test {
namespace {

struct Outcome {
  int32_t total = 0;
  bool won = false;
  int32_t quintras = 0;
  bool bonus = false;
};

Outcome PlayMatch(play_test::MatchApp& m, int32_t mode, int32_t confirmed) {
  m.StartMatch({"human", "bot2"}, mode);
  EXPECT_TRUE(m.RunUntilConfirmed(confirmed));
  Outcome o;
  o.total = GameData::GetScoreForPlayer(0);
  o.won = GameData::AmIWinner();
  o.quintras = GameData::player[0].quintras_done;
  const Category* bonus = GameData::GetCategoryByType(Sim::CategoryType::Bonus);
  o.bonus = bonus && bonus->GetScore(0) > 0;
  EXPECT_TRUE(m.app.WaitForScene("UI_Game_Result"));
  EXPECT_TRUE(m.app.TapWhenReady("ButtonMainMenu"));
  EXPECT_TRUE(m.app.WaitForScene("UI_Game", false));
  EXPECT_TRUE(m.app.WaitForMainMenu());
  return o;
}

// The place a total takes in a fresh top table (200, 190, ... 150; a tie goes above).
int PlaceIn(int32_t total) {
  for (int p = 0; p < 6; ++p) {
    if (200 - 10 * p <= total) return p;
  }
  return -1;
}

void ExpectSlot(ShellApp& app, const Outcome& o) {
  EXPECT_EQ(app.Text("StatsGames"), "1");
  EXPECT_EQ(app.Text("StatsGamesWon"), shell::StatShare(o.won ? 1 : 0, 1));
  EXPECT_EQ(app.Text("StatsQuintra"), shell::StatShare(o.quintras, 1));
  EXPECT_EQ(app.Text("StatsBonus"), shell::StatShare(o.bonus ? 1 : 0, 1));
  const int place = PlaceIn(o.total);
  if (place < 0) {
    EXPECT_EQ(app.Text("TopPoints5"), "150");
    return;
  }
  const std::string p = std::to_string(place);
  EXPECT_EQ(app.Text("TopName" + p), Prefs::playerName[0]);
  EXPECT_EQ(app.Text("TopPoints" + p), std::to_string(o.total));
}

TEST(StatisticsAfterMatches, ClassicAndSixDiceMatchesFillTheirSlots) {
  play_test::MatchApp m;
  ASSERT_TRUE(m.app.WaitForMainMenu());
  const Outcome classic = PlayMatch(m, Prefs::MODUS_CLASSIC, 1);
  const Outcome six = PlayMatch(m, Prefs::MODUS_6, 2);
  ASSERT_GT(classic.total, 0);
  ASSERT_GT(six.total, 0);

  ShellApp& app = m.app;
  ASSERT_TRUE(OpenStatistics(app));
  // The last match's rules open their slot.
  ExpectSlot(app, six);
  ASSERT_TRUE(app.driver().Tap("TabClassic"));
  app.driver().Frames(1);
  ExpectSlot(app, classic);
  ASSERT_TRUE(app.driver().Tap("TabFive"));
  app.driver().Frames(1);
  EXPECT_EQ(app.Text("StatsGames"), "0");
  EXPECT_EQ(app.Text("TopName0"), "Velora Games");
  EXPECT_EQ(app.Text("TopPoints0"), "200");
  EXPECT_EQ(app.Stored("prevs_stats_games1"), "(missing)");
}

}  // namespace
}  // namespace menu_test

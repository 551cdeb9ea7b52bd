// The statistics screen over stored statistics: the labels, the tabs by rule mode, the
// reset, the online tab from the backend's answer, and the invitation.
#include <gtest/gtest.h>

#include "platform/ui/toggle.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/prefs.h"
#include "shell/screens/statistics/statistiken.h"
#include "shell/screens/statistics/stats_format.h"
#include "shell/hub/world.h"
#include "menu_app.h"

namespace menu_test {
namespace {

using Seed = std::function<void(engine::SettingsStore&)>;

// Builds launch options whose settings store is filled before the app reads it. The seed runs
// after LaterLaunch, so a test's values win over the ones written there; the optional context step
// comes last.
AppOptions Seeded(const Seed& seed, std::function<void(ShellContext&)> context = nullptr) {
  AppOptions options = LaterLaunchOptions();
  // Both functions are captured by copy because the options outlive this call: they are run later,
  // when the app is built.
  options.prepare = [seed, context](ShellContext& c, engine::SettingsStore& store) {
    LaterLaunch(store);
    seed(store);
    if (context) context(c);
  };
  return options;
}

// Writes the four counters of one slot. Top-six names and points have keys of their own, so a slot
// seeded here alone still shows the default table.
void Counters(engine::SettingsStore& store, int slot, int games, int won, int quintra, int bonus) {
  const std::string s = std::to_string(slot);
  store.SetInt("prevs_stats_games" + s, games);
  store.SetInt("prevs_stats_gameswon" + s, won);
  store.SetInt("prevs_stats_quintra" + s, quintra);
  store.SetInt("prevs_stats_bonus" + s, bonus);
}

// The order is games, won, quintra, bonus, and the expected lists below depend on it. A missing
// label gives "?", which makes the comparison fail instead of stopping the test.
std::vector<std::string> Labels(ShellApp& app) {
  std::vector<std::string> out;
  for (const char* n : {"StatsGames", "StatsGamesWon", "StatsQuintra", "StatsBonus"}) out.push_back(app.Text(n).value_or("?"));
  return out;
}

// Also false when the node or its toggle is missing, so a failed expectation may mean a missing
// tab, not one that is off.
bool ToggleOn(ShellApp& app, std::string_view node) {
  engine::Node* n = app.driver().Find(node);
  return n && n->Get<ui::Toggle>() && n->Get<ui::Toggle>()->is_on();
}

TEST(StatsFormat, SharesCountsAndSlots) {
  EXPECT_EQ(shell::StatShare(2, 3), "66.67 %");
  EXPECT_EQ(shell::StatShare(1, 3), "33.33 %");
  EXPECT_EQ(shell::StatShare(0, 3), "0.00 %");
  // With no games there is nothing to divide by, and the bare count is returned without a percent
  // sign.
  EXPECT_EQ(shell::StatShare(7, 0), "7");
  // Points as a share of a full score, with no percent sign: 190 of 375 is 50.666..., rounded to
  // "50.67". The full scores 450 and 671 return in the screen test below for slots 0 and 2.
  EXPECT_EQ(shell::TopShare(225, 450), "50.00");
  EXPECT_EQ(shell::TopShare(671, 671), "100.00");
  EXPECT_EQ(shell::TopShare(190, 375), "50.67");
  // Modes 0 to 2 have a slot each; any other value tried here, negative ones included, falls back
  // to slot 0.
  for (const auto& [modus, slot] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {7, 0}}) {
    EXPECT_EQ(shell::StatsSlotOfModus(modus), slot) << modus;
  }
  // Three counts near the 32-bit limit add up without wrapping.
  const shell::OnlineTotals big = shell::SumOnline({{{"wins", INT32_MAX}, {"losses", INT32_MAX}, {"ties", 5}}});
  // The LL suffix makes the expected sum 64-bit as well: 2 * 2147483647 + 5 = 4294967299, which a
  // 32-bit int cannot hold.
  EXPECT_EQ(big.games, 2LL * INT32_MAX + 5);
  // For a repeated name the last value counts and an unknown name is ignored: wins 1, then 4,
  // gives 4 games, not 5, and the 9 draws add nothing.
  const shell::OnlineTotals later = shell::SumOnline({{{"wins", 1}, {"draws", 9}, {"wins", 4}}});
  EXPECT_EQ(later.games, 4);
  EXPECT_EQ(later.won, 4);
}

TEST(StatisticsScreen, CountersSharesAndTopSixOfTheStoredSlots) {
  ShellApp app(Seeded([](engine::SettingsStore& store) {
    // Slot 0 gets 3 games, 2 won, 1 quintra, 0 bonus, hence 66.67, 33.33 and 0.00 percent. Just
    // the first place is overwritten in the top table; places 1 to 5 keep the defaults, down to
    // 150.
    Counters(store, 0, 3, 2, 1, 0);
    store.SetInt("prevs_stats_punkte_0_0", 225);
    store.SetString("prevs_stats_name_0_0", "Anna");
    store.SetInt("prevs_stats_punkte_2_0", 671);
  }));
  ASSERT_TRUE(OpenStatistics(app));
  EXPECT_EQ(Labels(app), (std::vector<std::string>{"3", "66.67 %", "33.33 %", "0.00 %"}));
  EXPECT_EQ(app.Text("TopName0"), "Anna");
  EXPECT_EQ(app.Text("TopPoints0"), "225");
  EXPECT_EQ(app.Text("TopShare0"), "50.00");
  EXPECT_EQ(app.Text("TopName1"), "Velora Games");
  EXPECT_EQ(app.Text("TopPoints5"), "150");
  ASSERT_TRUE(app.driver().Tap("TabSix"));
  app.driver().Frames(1);
  // Slot 2 has points but no games, so the labels are bare zeros and not "0.00 %".
  EXPECT_EQ(Labels(app), (std::vector<std::string>{"0", "0", "0", "0"}));
  EXPECT_EQ(app.Text("TopShare0"), "100.00");
  EXPECT_EQ(app.audio().Played().back().clip, "sounds/Button");
}

TEST(StatisticsScreen, TheRuleModeChoosesTheTab) {
  for (const auto& [modus, tab] : std::vector<std::pair<int, std::string>>{
           {0, "TabClassic"}, {1, "TabFive"}, {2, "TabSix"}, {3, "TabClassic"}}) {
    SCOPED_TRACE(modus);
    ShellApp app(Seeded([modus](engine::SettingsStore& store) {
      store.SetInt("prevs_modus", modus);
      // The slots get 10, 11 and 12 games, so the number on the screen tells which slot was read.
      // Mode 3 must show 10, the classic slot.
      for (int slot = 0; slot < 3; ++slot) Counters(store, slot, 10 + slot, 0, 0, 0);
    }));
    ASSERT_TRUE(OpenStatistics(app));
    EXPECT_TRUE(ToggleOn(app, tab));
    EXPECT_EQ(app.Text("StatsGames"), std::to_string(10 + shell::StatsSlotOfModus(modus)));
    EXPECT_FALSE(app.driver().IsActive("TabOnline"));
  }
}

TEST(StatisticsScreen, ResetAfterOKWritesAllThreeSlotsAndCancelKeepsThem) {
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    ShellApp app(Seeded([](engine::SettingsStore& store) {
      // The six-dice tab is the one open at the reset. A reset of the visible slot alone would
      // leave 4 games in slots 0 and 1 and fail the loop below.
      store.SetInt("prevs_modus", 2);
      for (int slot = 0; slot < 3; ++slot) {
        Counters(store, slot, 4, 3, 2, 1);
        store.SetString("prevs_stats_name_" + std::to_string(slot) + "_0", "Eva");
        store.SetInt("prevs_stats_punkte_" + std::to_string(slot) + "_0", 300);
      }
    }));
    ASSERT_TRUE(OpenStatistics(app));
    ASSERT_TRUE(app.driver().Tap("ButtonDeleteStats"));
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
    EXPECT_EQ(app.Text("AlertText"), "Do you really want to delete all statistics?");
    ASSERT_TRUE(app.TapWhenReady(confirm ? "ButtonOK" : "ButtonCancel"));
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
    for (int slot = 0; slot < 3; ++slot) {
      const std::string s = std::to_string(slot);
      EXPECT_EQ(app.Stored("prevs_stats_games" + s), confirm ? "0" : "4");
      EXPECT_EQ(app.Stored("prevs_stats_bonus" + s), confirm ? "0" : "1");
      EXPECT_EQ(app.Stored("prevs_stats_name_" + s + "_0"), confirm ? "Velora Games" : "Eva");
      // The condition includes confirm, so the loop is skipped after Cancel. After OK the stored
      // points fall by ten per place: 190 for place 1 down to 150 for place 5.
      for (int place = 1; place < 6 && confirm; ++place) {
        EXPECT_EQ(app.Stored("prevs_stats_punkte_" + s + "_" + std::to_string(place)), std::to_string(200 - 10 * place));
      }
    }
    // The open screen has to follow the store at once; nothing reopens it or changes its tab
    // between the popup and this check.
    EXPECT_EQ(app.Text("StatsGames"), confirm ? "0" : "4");
    EXPECT_EQ(app.Text("TopPoints0"), confirm ? "200" : "300");
    // The OK event is shared by all alerts. A handler left behind, after Cancel above all, would
    // let the OK of some later alert delete the statistics.
    EXPECT_FALSE(PopupAlertData::okPressed.HasSubscribers());
  }
}

TEST(StatisticsScreen, TheOnlineTabShowsTheBackendsTotalsWhenLoggedIn) {
  ShellApp app(Seeded([](engine::SettingsStore&) {}));
  // Set before the screen opens, because the request goes out on opening: the counter is already 1
  // before an answer exists.
  app.backend.logged_in = true;
  ASSERT_TRUE(OpenStatistics(app));
  EXPECT_EQ(app.backend.statistics_requests, 1);
  EXPECT_FALSE(app.driver().IsActive("TabOnline"));
  // Games are the sum of wins and losses, 5 + 3 = 8; "level" is not a match result and must not be
  // added.
  app.backend.statistics_answer = BackendStatistics{{{"wins", 5}, {"losses", 3}, {"level", 9}}};
  app.driver().Frames(2);
  ASSERT_TRUE(app.driver().Tap("TabOnline"));
  app.driver().Frames(1);
  EXPECT_TRUE(app.driver().IsActive("PanelOnline"));
  EXPECT_FALSE(app.driver().IsActive("PanelOffline"));
  // The reset concerns the statistics stored on the device, so its button goes away with the
  // offline panel and returns with it.
  EXPECT_FALSE(app.driver().IsActive("ButtonDeleteStats"));
  EXPECT_EQ(app.Text("StatsOnlineGames"), "8");
  EXPECT_EQ(app.Text("StatsOnlineGamesWon"), "5");
  ASSERT_TRUE(app.driver().Tap("TabClassic"));
  app.driver().Frames(1);
  EXPECT_TRUE(app.driver().IsActive("PanelOffline"));
  EXPECT_TRUE(app.driver().IsActive("ButtonDeleteStats"));
}

// The inner block ends the first app before the second starts, as both use shared state such as
// the screen's static instance.
TEST(StatisticsScreen, AnErrorKeepsTheOnlineTabHiddenAndALateAnswerIsDropped) {
  {
    ShellApp app(Seeded([](engine::SettingsStore&) {}));
    app.backend.logged_in = true;
    ASSERT_TRUE(OpenStatistics(app));
    app.backend.statistics_error_answer = "Service unavailable";
    app.driver().Frames(2);
    EXPECT_FALSE(app.driver().IsActive("TabOnline"));
  }
  ShellApp app(Seeded([](engine::SettingsStore&) {}));
  app.backend.logged_in = true;
  ASSERT_TRUE(OpenStatistics(app));
  app.driver().Back();
  ASSERT_TRUE(Settled(app, "UI_Profil"));
  app.driver().Back();
  ASSERT_TRUE(BackInMainMenu(app));
  // The screen must clear its static pointer when it goes, since the answer set next arrives with
  // no screen left to show it.
  EXPECT_EQ(Statistiken::instance, nullptr);
  app.backend.statistics_answer = BackendStatistics{{{"wins", 1}}};
  app.driver().Frames(2);
  // The answer has been taken from the fake backend, so the test does not pass merely because
  // nothing was delivered.
  EXPECT_FALSE(app.backend.statistics_answer.has_value());
  EXPECT_TRUE(BackInMainMenu(app));
}

TEST(StatisticsScreen, AnInvitationLeavesFromTheProfileRouteButIsDroppedFromTheResultScreen) {
  {
    ShellApp app(Seeded([](engine::SettingsStore&) {}));
    ASSERT_TRUE(OpenStatistics(app));
    // An open invitation is a room name held by the backend; World::Invited then acts on it. From
    // the profile route the game must leave for the main menu.
    app.backend.soll_joinen = "room-7";
    World::Invited();
    ASSERT_TRUE(BackInMainMenu(app));
  }
  ShellApp app(Seeded([](engine::SettingsStore&) {}));
  ASSERT_TRUE(app.WaitForMainMenu());
  World& world = *World::getInstance();
  // Set before the switch, so the statistics screen opens as it would from a match result, where
  // it must not be left for an invitation.
  world.fromResultScreen = true;
  world.SwitchScreen("UI_Hauptmenu", "UI_Statistic");
  ASSERT_TRUE(Settled(app, "UI_Statistic"));
  app.backend.soll_joinen = "room-7";
  World::Invited();
  // A second of play gives a wrongly started scene change time to show itself.
  app.driver().Seconds(1);
  EXPECT_TRUE(app.SceneLoaded("UI_Statistic"));
  // Dropping means clearing the room name; if it stayed, a later look at the invitation could
  // still act on it.
  EXPECT_EQ(app.backend.soll_joinen, "");
  world.fromResultScreen = false;
}

}  // namespace
}  // namespace menu_test

// The play screen's ends of a broken online match: which of them alert, that one alert
// stands however many arrive, and that its OK leads to the main menu without a game
// over and without counting the match. A running local match plays the online one here
// (the world marked multiplayer), its screen told of the ends directly.
#include <gtest/gtest.h>

#include <functional>

#include "play/screen/game_ui.h"
#include "shell/popups/popup_alert_data.h"
#include "card_table.h"
#include "tests/support/log_capture.h"

namespace card_test {
namespace {

struct OnlineEnd {
  const char* what;
  std::function<void(GameUI&)> arrive;
  bool alerts;
};

void Cause(GameUI& screen, net::RoomDisconnectCause cause) { screen.OnDisconnected(cause); }

TEST(PlayScreenOnlineEnds, ABrokenMatchAlertsOnceAndItsOkReturnsToTheMainMenuUncounted) {
  using C = net::RoomDisconnectCause;
  const OnlineEnd cases[] = {
      {"the server went away", [](GameUI& s) { Cause(s, C::ServerGone); }, true},
      {"the session was refused", [](GameUI& s) { Cause(s, C::SessionRefused); }, true},
      {"the link timed out", [](GameUI& s) { Cause(s, C::Timeout); }, true},
      {"the checksums differ", [](GameUI& s) { s.OnChecksumError(); }, true},
      {"the phone left itself", [](GameUI& s) { Cause(s, C::Own); }, false},
  };
  for (const OnlineEnd& c : cases) {
    SCOPED_TRACE(c.what);
    CardTable table({.seats = {"human", "bot1"}});
    play_test::MatchApp& m = table.m;
    auto* screen = dynamic_cast<GameUI*>(m.game().GUI);
    ASSERT_NE(screen, nullptr);
    const auto* run = RoomManager::Runners().Current();
    ASSERT_TRUE(run && run->IsRunning());
    World* w = World::getInstance();
    w->multiplayer = true;
    PopupAlertData::text.clear();
    test_support::LogCapture log;

    c.arrive(*screen);
    m.app.driver().Frames(3);
    if (!c.alerts) {
      EXPECT_FALSE(m.app.SceneLoaded("UI_PopupAlert"));
      EXPECT_TRUE(run->IsRunning());
      EXPECT_EQ(m.game().GUI, screen);
      w->multiplayer = false;
      continue;
    }
    ASSERT_TRUE(m.app.WaitForScene("UI_PopupAlert"));
    EXPECT_EQ(PopupAlertData::text, "End_Connection_Lost");
    EXPECT_FALSE(run->IsRunning());
    // A second end, of either kind, puts up nothing more.
    PopupAlertData::text.clear();
    Cause(*screen, C::Timeout);
    screen->OnChecksumError();
    m.app.driver().Frames(3);
    EXPECT_EQ(PopupAlertData::text, "");
    EXPECT_EQ(log.CountContaining("OnChecksumError") + log.CountContaining("OnDisconnected"), 3);

    ASSERT_TRUE(m.app.TapWhenReady("ButtonOK"));
    ASSERT_TRUE(m.app.WaitForMainMenu());
    m.app.driver().Frames(30);
    EXPECT_FALSE(m.app.SceneLoaded("UI_Game"));
    EXPECT_FALSE(m.app.SceneLoaded("UI_PopupGameover"));
    EXPECT_FALSE(m.app.SceneLoaded("UI_Game_Result"));
    EXPECT_EQ(m.game().GUI, nullptr);
    EXPECT_EQ(m.game().MatchesConfirmed(), 0);
    for (int32_t slot : {0, 1}) EXPECT_EQ(m.app.Stored(Prefs::StatsCounterKey("games", slot)), "(missing)") << slot;
    w->multiplayer = false;
  }
}

}  // namespace
}  // namespace card_test

// Every menu screen opened from the main menu as a person opens it, and left again by
// the back key and by the bar's Back; the invitation; the settings and manual round trip.
#include <gtest/gtest.h>

#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/hub/world.h"
#include "menu_app.h"

namespace menu_test {
namespace {

struct Route {
  std::string button;  // in the main menu or the bar
  std::string scene;
};

const std::vector<Route> kRoutes = {{"ButtonMenu Settings", "UI_Settings"},
                                    {"ButtonMenu Info", "UI_Info"},
                                    {"ButtonMenu Manual", "UI_Manual"},
                                    {"ButtonInvite", "UI_Invite"},
                                    {"ButtonMenu Profil", "UI_Profil"}};

struct Listeners {
  size_t bar = MenuManager::onPressed.SubscriberCount();
  size_t invited = World::onInvited.SubscriberCount();
  bool operator==(const Listeners&) const = default;
};

TEST(MenuNavigation, EachScreenLeavesByTheBackKeyAndByTheBarsBack) {
  for (const bool bar_back : {false, true}) {
    for (const Route& r : kRoutes) {
      SCOPED_TRACE(r.scene + (bar_back ? " by the bar's Back" : " by the back key"));
      ShellApp app(LaterLaunchOptions());
      ASSERT_TRUE(app.WaitForMainMenu());
      const Listeners in_main_menu;
      ASSERT_TRUE(Open(app, r.button, r.scene));
      EXPECT_FALSE(app.SceneLoaded("UI_Hauptmenu"));
      if (bar_back) {
        ASSERT_TRUE(app.TapWhenReady("ButtonMenu Back"));
      } else {
        app.driver().Back();
      }
      ASSERT_TRUE(BackInMainMenu(app));
      EXPECT_TRUE(World::getInstance()->in_mainmenu);
      EXPECT_EQ(Listeners{}, in_main_menu);
    }
  }
}

TEST(MenuNavigation, TheStatisticsOfTheProfileHubReturnToTheHub) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(OpenStatistics(app));
  EXPECT_FALSE(app.SceneLoaded("UI_Profil"));
  app.driver().Back();
  ASSERT_TRUE(Settled(app, "UI_Profil"));
  EXPECT_FALSE(app.SceneLoaded("UI_Statistic"));
  app.driver().Back();
  EXPECT_TRUE(BackInMainMenu(app));
}

TEST(MenuNavigation, TheInfoScreenLeavesAtOnceTheOthersAfterTheirAnimation) {
  for (const Route& r : kRoutes) {
    SCOPED_TRACE(r.scene);
    ShellApp app(LaterLaunchOptions());
    ASSERT_TRUE(Open(app, r.button, r.scene));
    MenuManager::Pressed(4);
    app.driver().Frames(2);
    EXPECT_EQ(app.SceneLoaded(r.scene), r.scene != "UI_Info");
  }
}

TEST(MenuNavigation, SettingsToManualAndBackKeepsTheWayHome) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
  ASSERT_TRUE(app.TapWhenReady("ButtonMenu Manual"));
  ASSERT_TRUE(Settled(app, "UI_Manual"));
  EXPECT_FALSE(app.SceneLoaded("UI_Settings"));
  app.driver().Back();
  ASSERT_TRUE(Settled(app, "UI_Settings"));
  EXPECT_FALSE(app.SceneLoaded("UI_Manual"));
  app.driver().Back();
  EXPECT_TRUE(BackInMainMenu(app));
}

TEST(MenuNavigation, SettingsOpenedFromTheProfileHubReturnThereAcrossAManualVisit) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(app.WaitForMainMenu());
  World& world = *World::getInstance();
  // What the profile hub does before it opens the settings.
  world.oldscreen = Globals::Old_Profil;
  world.SwitchScreen("UI_Hauptmenu", "UI_Settings");
  ASSERT_TRUE(Settled(app, "UI_Settings"));
  ASSERT_TRUE(app.TapWhenReady("ButtonMenu Manual"));
  ASSERT_TRUE(Settled(app, "UI_Manual"));
  app.driver().Back();
  ASSERT_TRUE(Settled(app, "UI_Settings"));
  app.driver().Back();
  EXPECT_TRUE(Settled(app, "UI_Profil"));
  EXPECT_FALSE(app.SceneLoaded("UI_Settings"));
}

TEST(MenuNavigation, AnInvitationClosesEachScreenButTheShareScreen) {
  for (const Route& r : kRoutes) {
    SCOPED_TRACE(r.scene);
    ShellApp app(LaterLaunchOptions());
    ASSERT_TRUE(Open(app, r.button, r.scene));
    World::Invited();
    if (r.scene == "UI_Invite") {
      app.driver().Seconds(1.5);
      EXPECT_TRUE(app.SceneLoaded("UI_Invite"));
    } else {
      EXPECT_TRUE(BackInMainMenu(app));
    }
  }
}


// The hub's HidePopups also takes the manual away: it goes the way its Back goes, so the
// player is not left on an empty table.
TEST(MenuNavigation, HidingThePopupsSendsTheManualBackToItsOpener) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(Open(app, "ButtonMenu Manual", "UI_Manual"));
  World::getInstance()->HidePopups();
  World::getInstance()->HidePopups();
  EXPECT_TRUE(BackInMainMenu(app));
  int menus = 0;
  for (const std::string& s : app.LoadedScenes()) menus += s == "UI_Hauptmenu" ? 1 : 0;
  EXPECT_EQ(menus, 1);
}


// A bar code that is not Back's (a tap made before the screen opened) closes the share
// screen too; the main menu then shows no Back whose tap nobody would answer.
TEST(MenuNavigation, AStaleBarCodeClosesTheShareScreenAndTheMainMenuShowsNoBack) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(Open(app, "ButtonInvite", "UI_Invite"));
  ASSERT_TRUE(MenuManager::instance->ShownActive(MenuManager::Back));
  MenuManager::Pressed(MenuManager::Manual);
  ASSERT_TRUE(BackInMainMenu(app));
  app.driver().Seconds(0.5);
  EXPECT_FALSE(MenuManager::instance->ShownActive(MenuManager::Back));
  EXPECT_FALSE(app.driver().Tap("ButtonMenu Back"));
}

}  // namespace
}  // namespace menu_test

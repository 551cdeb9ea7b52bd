// The back key over the screens and popups that are up, through the running shell.
#include <gtest/gtest.h>

#include "answer_log.h"
#include "log_capture.h"
#include "platform/engine/engine.h"
#include "shell/menu/menu_manager.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/hub/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

// Screens of other layers, as bare scenes.
constexpr const char* kBareScreen = R"({"nodes": [{"name": "Screen", "components": [{"type": "StartMain"}]}]})";
// The gameover flag marks this popup as the one whose back key confirms instead of cancelling.
constexpr const char* kGameOverPopup = R"({"sort_order": 500, "nodes": [{"name": "PopupGameover_UI",
  "components": [{"type": "PopupAlert", "gameover": true}]}]})";

// Counts the calls of each match hook, so a test can show both that the right one ran and that the
// others did not.
struct Hooked {
  int leave_local = 0, leave_online = 0, game_over = 0, from_result = 0;
};

class BackKeyTest : public ::testing::Test {
 protected:
  // The hooks only count, so no match has to be running. The touch block limit is set to 5 for the
  // test of a blocker left up too long.
  BackKeyTest()
      : app({.prepare = [this](ShellContext& context, engine::SettingsStore&) {
          context.hooks.requestLeaveMatch = [this] { ++hooked.leave_local; };
          context.hooks.leaveOnlineMatch = [this] { ++hooked.leave_online; };
          context.hooks.confirmGameOver = [this] { ++hooked.game_over; };
          context.hooks.returnFromResult = [this] { ++hooked.from_result; };
          context.touch_block_limit = 5;
        }}) {}

  // Bare scenes under the real names are enough, since the back key looks at which screens are up.
  // They are registered before any test switches to them.
  void SetUp() override {
    for (const char* screen : {"UI_Settings", "UI_PlayerProfile", "UI_Game", "UI_Game_Result", "UI_Statistic"}) {
      app.driver().engine().scenes().RegisterText(screen, kBareScreen);
    }
    app.driver().engine().scenes().RegisterText("UI_PopupGameover", kGameOverPopup);
    ASSERT_TRUE(app.WaitForMainMenu());
  }

  World& world() { return *World::getInstance(); }
  bool quit() { return app.driver().engine().quit_requested(); }
  // Leaves the main menu for a screen, as a screen switch does.
  void Show(std::string_view screen) {
    // Leaves UI_Hauptmenu by name, so it fits only while the main menu is the current screen.
    world().SwitchScreen("UI_Hauptmenu", screen);
    // A failed assertion leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(app.WaitForScene(screen));
    app.driver().Frames(1);
  }
  int Clicks(std::string_view code) {
    int n = 0;
    // Adds one for each Clicked event whose first parameter has the code as its value. The name is
    // compared first, so front() is reached only for Clicked events, and these need at least one
    // parameter.
    for (const auto& e : app.services.attribution.events) n += e.name == "Clicked" && e.params.front().second == code;
    return n;
  }

  // Declared before app, whose hooks write to it, so it is still alive while app is being
  // destroyed.
  Hooked hooked;
  ShellApp app;
};

TEST_F(BackKeyTest, InTheMainMenuItEndsTheApp) {
  LogCapture log;
  app.driver().Back();
  EXPECT_TRUE(quit());
  EXPECT_TRUE(log.Contains("Quit pressed"));
}

TEST_F(BackKeyTest, AnOpenAlertIsCancelledFirst) {
  AnswerLog answers;
  world().makeAlert(0, "", "Exit_Warning", true, PopupAlertData::OK_CANCEL_BUTTON);
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  // The popup's scene can be loaded while the touch blocker is still up, and back would be
  // swallowed then.
  ASSERT_TRUE(app.driver().RunUntil([&] { return !world().TouchBlockShown(); }));
  app.driver().Back();
  // Cancelling an alert answers 0, while cancelling an input popup answers -1.
  EXPECT_EQ(answers.answers, (std::vector<int>{0}));
  EXPECT_FALSE(quit());
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  EXPECT_TRUE(app.SceneLoaded("UI_Hauptmenu"));
}

TEST_F(BackKeyTest, AnOpenInputPopupIsCancelledAndNothingElseHappens) {
  Show("UI_PlayerProfile");
  AnswerLog answers;
  world().makeInput(20, 3, "Name", "", "Robin");
  ASSERT_TRUE(app.WaitForScene("UI_PopupInput"));
  ASSERT_TRUE(app.driver().RunUntil([&] { return !world().TouchBlockShown(); }));
  // Code 4 is the bar's back button. Its count is taken before the key press to show that the same
  // press does not also reach the screen below.
  const int clicks = Clicks("4");
  app.driver().Back();
  EXPECT_EQ(answers.answers, (std::vector<int>{-1}));
  // The text Robin given to the popup must not be taken over as input after a cancel.
  EXPECT_EQ(world().userinput, "");
  EXPECT_EQ(Clicks("4"), clicks);
  app.driver().Frames(2);
  EXPECT_FALSE(app.SceneLoaded("UI_PopupInput"));
  EXPECT_TRUE(app.SceneLoaded("UI_PlayerProfile"));
}

TEST_F(BackKeyTest, TheTouchBlockerSwallowsIt) {
  LogCapture log;
  world().SetTouchBlock(true);
  app.driver().Back();
  EXPECT_FALSE(quit());
  EXPECT_TRUE(log.Contains("Back bei touchblock pressed"));
  // The swallowed press is not kept for later: only a new one after the block is lifted ends the
  // app.
  world().SetTouchBlock(false);
  app.driver().Back();
  EXPECT_TRUE(quit());
}

TEST_F(BackKeyTest, ABlockerLeftUpFarTooLongIsLiftedSoBackWorksAgain) {
  LogCapture log;
  world().SetTouchBlock(true);
  // Four seconds are below the limit of 5 set in the fixture, and the further 1.5 make 5.5, just
  // past it.
  app.driver().Seconds(4);
  EXPECT_TRUE(world().TouchBlockShown());
  app.driver().Seconds(1.5);
  EXPECT_FALSE(world().TouchBlockShown());
  // The world and the engine's input each hold a block state, and both have to be released for
  // back to work.
  EXPECT_FALSE(app.driver().engine().input().touch_block());
  EXPECT_TRUE(log.Contains("Touch-Block"));
  app.driver().Back();
  EXPECT_TRUE(quit());
}

TEST_F(BackKeyTest, OnAScreenItIsTheBarsBack) {
  Show("UI_Settings");
  MenuManager::instance->ShowSettings();
  std::vector<int> raised;
  // Subscribed before the key press, so that a code raised too early would be noticed as well.
  const auto token = MenuManager::onPressed.Subscribe([&](int code) { raised.push_back(code); });
  ASSERT_TRUE(app.driver().RunUntil([&] { return !world().TouchBlockShown(); }));
  app.driver().Back();
  // The click is logged at once, although the code itself is raised later.
  EXPECT_EQ(Clicks("4"), 1);
  // The code reaches the screen after Back's own animation.
  EXPECT_TRUE(raised.empty());
  ASSERT_TRUE(app.driver().RunUntil([&] { return !raised.empty(); }));
  EXPECT_EQ(raised, (std::vector<int>{4}));
  MenuManager::onPressed.Unsubscribe(token);
}

TEST_F(BackKeyTest, InALocalMatchItAsksToLeaveWithoutAQuestion) {
  Show("UI_Game");
  app.driver().Back();
  // multiplayer is left unset here; the same screen with it set asks the player first.
  EXPECT_EQ(hooked.leave_local, 1);
  EXPECT_FALSE(app.SceneLoaded("UI_PopupAlert"));
}

TEST_F(BackKeyTest, InAnOnlineMatchItAsksFirstAndCancelKeepsTheMatch) {
  Show("UI_Game");
  world().multiplayer = true;
  app.driver().Back();
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  EXPECT_EQ(app.Text("AlertHeadline"), "Leave game");
  ASSERT_TRUE(app.TapWhenReady("ButtonCancel"));
  // Cancel must leave both the hook and the flag untouched, as the match goes on. The second round
  // then confirms with OK, which sets both, and the hook for local matches stays at zero
  // throughout.
  EXPECT_EQ(hooked.leave_online, 0);
  EXPECT_FALSE(world().backToMainmenuMP);
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  app.driver().Back();
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  ASSERT_TRUE(app.TapWhenReady("ButtonOK"));
  EXPECT_EQ(hooked.leave_online, 1);
  EXPECT_TRUE(world().backToMainmenuMP);
  EXPECT_EQ(hooked.leave_local, 0);
  world().multiplayer = false;
}

TEST_F(BackKeyTest, WithTheGameOverPopupOpenItConfirmsIt) {
  Show("UI_Game");
  // A first argument of 1 brings up the game-over popup, and 0 the ordinary alert.
  world().makeAlert(1, "", "Result_Won", true, PopupAlertData::OK_BUTTON);
  ASSERT_TRUE(app.WaitForScene("UI_PopupGameover"));
  app.driver().Back();
  EXPECT_EQ(hooked.game_over, 1);
  // The popup takes the key, so the match screen below must not get a request to leave as well.
  EXPECT_EQ(hooked.leave_local, 0);
}

TEST_F(BackKeyTest, OnTheResultScreenItReturnsToTheMainMenu) {
  Show("UI_Game");
  world().LoadScene("UI_Game_Result");
  ASSERT_TRUE(app.WaitForScene("UI_Game_Result"));
  // Set by hand, as no match was played; the back key has to clear it again.
  world().fromResultScreen = true;
  app.driver().Back();
  EXPECT_EQ(hooked.from_result, 1);
  EXPECT_FALSE(world().fromResultScreen);
  ASSERT_TRUE(app.WaitForMainMenu());
  // Comparing the whole list shows that the game and result screens are both gone, not just that
  // the menu is back.
  EXPECT_EQ(app.LoadedScenes(), (std::vector<std::string>{"Main", "UI_Menu", "UI_Hauptmenu"}));
  EXPECT_EQ(world().oldscreen, 1);
  EXPECT_TRUE(world().in_mainmenu);
}

TEST_F(BackKeyTest, CodesWithoutAScreenAreNotHandled) {
  for (int code : {0, 18, -1}) {
    // A new capture for each code, so that a line logged for an earlier code cannot satisfy the
    // check.
    LogCapture log;
    world().JumpMenu(code);
    EXPECT_TRUE(log.Contains("Not handled")) << code;
  }
  EXPECT_EQ(Clicks("4"), 0);
}

TEST_F(BackKeyTest, AnAlertAboveTheGameOverPopupIsCancelledAndTheGameOverPopupStays) {
  Show("UI_Game");
  world().makeAlert(1, "", "Result_Won", true, PopupAlertData::OK_BUTTON);
  ASSERT_TRUE(app.WaitForScene("UI_PopupGameover"));
  // The alert goes up over it and waits until back can reach it.
  AnswerLog answers;
  // Opened second, so it lies on top and has to get the first key press.
  world().makeAlert(0, "", "Exit_Warning", true, PopupAlertData::OK_CANCEL_BUTTON);
  // Waits for both conditions together, because the scene alone does not mean that the blocker is
  // down.
  ASSERT_TRUE(app.driver().RunUntil([&] { return app.SceneLoaded("UI_PopupAlert") && !world().TouchBlockShown(); }));
  app.driver().Back();
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  EXPECT_EQ(answers.answers, (std::vector<int>{0})) << "the alert was cancelled";
  EXPECT_TRUE(app.SceneLoaded("UI_PopupGameover")) << "the game-over popup below is left alone";
  app.driver().Back();
  EXPECT_EQ(hooked.game_over, 1) << "the next back reaches the game-over popup";
}

}  // namespace
}  // namespace shell_test

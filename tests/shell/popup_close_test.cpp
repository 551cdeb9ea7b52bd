// Popups closed by code rather than answered: in the middle of their show animation, in
// the frame they were opened, or one above another with a different blur.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/engine.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/hub/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

constexpr const char* kBareScreen = R"({"nodes": [{"name": "Screen", "components": [{"type": "StartMain"}]}]})";
// Holds no buttons of its own, so a tap on "ButtonOK" while it is on top can only reach the alert
// below it.
constexpr const char* kGameOverPopup = R"({"sort_order": 500, "nodes": [{"name": "PopupGameover_UI",
  "components": [{"type": "PopupAlert", "gameover": true}]}]})";

class PopupCloseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* screen : {"UI_Settings", "UI_Statistic"}) {
      app.driver().engine().scenes().RegisterText(screen, kBareScreen);
    }
    app.driver().engine().scenes().RegisterText("UI_PopupGameover", kGameOverPopup);
    ASSERT_TRUE(app.WaitForMainMenu());
  }
  World& world() { return *World::getInstance(); }
  // The input system and the hub each have a touch block. Either one counts as blocked, so a false
  // result needs both to be lifted.
  bool Blocked() { return app.driver().engine().input().touch_block() || world().TouchBlockShown(); }

  ShellApp app;
};

TEST_F(PopupCloseTest, APopupClosedDuringItsShowAnimationTakesTheBlockerWithIt) {
  struct Case {
    const char* what;
    std::function<void(World&)> open, close;
    const char* scene;
  };
  const Case cases[] = {
      {"alert, DeletePopups", [](World& w) { w.makeAlert(0, "", "Exit_Warning", true, PopupAlertData::OK_BUTTON); },
       [](World& w) { w.DeletePopups(); }, "UI_PopupAlert"},
      {"alert, HidePopups", [](World& w) { w.makeAlert(0, "", "Exit_Warning", true, PopupAlertData::OK_BUTTON); },
       [](World& w) { w.HidePopups(); }, "UI_PopupAlert"},
      {"input, DeletePopups", [](World& w) { w.makeInput(10, 0, "Name", "", "", false); },
       [](World& w) { w.DeletePopups(); }, "UI_PopupInput"},
  };
  for (const Case& c : cases) {
    c.open(world());
    ASSERT_TRUE(app.WaitForScene(c.scene)) << c.what;
    app.driver().Frames(3);  // 0.05 s into a 0.25 s animation
    ASSERT_TRUE(Blocked()) << c.what << ": the show animation holds the blocker";
    c.close(world());
    // The second argument turns the wait round: it ends when the scene is no longer loaded.
    ASSERT_TRUE(app.WaitForScene(c.scene, false)) << c.what;
    app.driver().Frames(1);
    EXPECT_FALSE(Blocked()) << c.what;
  }
}

// Each case opens and closes within one call, with no frame between, so the closing arrives before
// the opening has been worked through. If it were dropped, the popup would appear later and stay.
TEST_F(PopupCloseTest, AClosingInTheFrameOfTheOpeningIsCarriedOutAfterIt) {
  struct Case {
    const char* what;
    std::function<void(World&)> both;
    const char* gone;
    // Null when nothing takes the place of the closed scene. Only the SwitchScreen case names a
    // successor, which must be loaded while UI_Settings is gone.
    const char* shown;
  };
  const Case cases[] = {
      {"info",
       [](World& w) {
         w.makeInfo(0, "Bitte warten", false);
         w.closeInfo();
       },
       "UI_PopupInfo", nullptr},
      {"alert, HidePopups",
       [](World& w) {
         w.makeAlert(0, "", "Exit_Warning", true, PopupAlertData::OK_BUTTON);
         w.HidePopups();
       },
       "UI_PopupAlert", nullptr},
      {"screen, SwitchScreen",
       [](World& w) {
         w.LoadScene("UI_Settings");
         w.SwitchScreen("UI_Settings", "UI_Statistic");
       },
       "UI_Settings", "UI_Statistic"},
  };
  for (const Case& c : cases) {
    c.both(world());
    // Half a second, long enough for a late opening to show itself and for a 0.25 s show animation
    // to release the blocker.
    app.driver().Frames(30);
    EXPECT_FALSE(app.SceneLoaded(c.gone)) << c.what;
    if (c.shown) {
      EXPECT_TRUE(app.SceneLoaded(c.shown)) << c.what;
    }
    EXPECT_FALSE(Blocked()) << c.what;
    if (c.shown) world().UnloadScene(c.shown);
    app.driver().Frames(1);
  }
}

TEST_F(PopupCloseTest, EachPopupRestoresTheHintsTickerByTheBlurItOpenedWith) {
  // A blurred alert, then the game-over popup (no blur) above it; the alert is answered.
  world().makeAlert(0, "", "Exit_Warning", true, PopupAlertData::OK_BUTTON);
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  EXPECT_TRUE(world().hintspaused);
  // The counter of 1 asks for the game-over popup, which sets the shared blur flag to false while
  // the blurred alert is still open. An alert that looked at that flag on closing would leave the
  // ticker paused, so it has to go by the blur it was opened with.
  world().makeAlert(1, "", "Result_Won", true, PopupAlertData::OK_BUTTON);
  ASSERT_TRUE(app.WaitForScene("UI_PopupGameover"));
  ASSERT_TRUE(app.driver().RunUntil([&] { return !Blocked(); }));
  ASSERT_TRUE(app.driver().Tap("ButtonOK"));
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  EXPECT_FALSE(world().hintspaused) << "the alert paused the ticker and so lifts the pause";
  // Nobody answers this popup, so it is unloaded by hand before the next part.
  world().UnloadScene("UI_PopupGameover");

  // A blurred info popup closed after an unblurred one was opened.
  world().makeInfo(0, "eins", true);
  ASSERT_TRUE(app.WaitForScene("UI_PopupInfo"));
  EXPECT_TRUE(world().hintspaused);
  // The second call says no blur, yet the pause set by the first must still be lifted. One
  // closeInfo has to be enough for both calls.
  world().makeInfo(0, "zwei", false);
  app.driver().Frames(2);
  world().closeInfo();
  app.driver().Frames(2);
  EXPECT_FALSE(world().hintspaused);

  // A blurred alert taken away without an answer.
  world().makeAlert(0, "", "Exit_Warning", true, PopupAlertData::OK_BUTTON);
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  // No button is pressed here, so the pause must be lifted by the removal itself and not just by
  // the answer.
  world().HidePopups();
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  EXPECT_FALSE(world().hintspaused);
}

}  // namespace
}  // namespace shell_test

// The top bar: its transitions, the relay through Back, and the state it keeps.
#include <gtest/gtest.h>

#include "log_capture.h"
#include "platform/engine/engine.h"
#include "shell/menu/menu_button.h"
#include "shell/menu/menu_manager.h"
#include "shell/hub/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

// Runs the whole shell up to its main menu and writes down the codes that onPressed raises from
// then on. The event, `pressed` and `keepback` are static members of MenuManager, so they outlive
// the fixture and a test can pass them on to the next one.
class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.WaitForMainMenu());
    // Subscribed once the main menu is up, so codes raised while starting are not recorded. The
    // handler captures the fixture and must be taken off again in TearDown, or the static event
    // would call into a destroyed object.
    token = MenuManager::onPressed.Subscribe([this](int code) { raised.push_back(code); });
  }
  void TearDown() override {
    MenuManager::onPressed.Unsubscribe(token);
    // The kept-back case leaves this true, which would change how Back behaves in the next test.
    MenuManager::keepback = false;
  }
  MenuManager& bar() { return *MenuManager::instance; }
  std::vector<std::string> ClickCodes() const {
    std::vector<std::string> codes;
    for (const auto& e : app.services.attribution.events) {
      // Relies on "Click" being the first parameter. A Clicked event without parameters may not
      // occur, since front() on an empty list is undefined.
      if (e.name == "Clicked") codes.push_back(e.params.front().second);
    }
    return codes;
  }
  // Leaves the main menu without starting one of its own actions: the bar fades out.
  void LeaveMainMenu() {
    bar().Clicked(99);
    World::getInstance()->UnloadScene("UI_Hauptmenu");
    // A click raises the touch block, so it is lifted by hand. Half a second then lets the fade
    // end before the records are emptied, and tests start with no codes or events from this step.
    World::getInstance()->SetTouchBlock(false);
    app.driver().Seconds(0.5);
    raised.clear();
    app.services.attribution.events.clear();
    app.services.analytics.events.clear();
  }

  ShellApp app;
  std::vector<int> raised;
  engine::Event<int>::Token token = 0;
};

TEST_F(MenuBarTest, EveryClickSendsOneClickedEventAndBlocksTouches) {
  LeaveMainMenu();
  for (int code : {0, 3, 4, 5, 7, 99}) {
    // Lifted before each click, so a block seen afterwards comes from this code and is not left
    // over from the one before.
    World::getInstance()->SetTouchBlock(false);
    bar().Clicked(code);
    EXPECT_TRUE(World::getInstance()->TouchBlockShown()) << code;
  }
  EXPECT_EQ(ClickCodes(), (std::vector<std::string>{"0", "3", "4", "5", "7", "99"}));
  const auto& first = app.services.attribution.events.front().params;
  EXPECT_EQ(first, (services::EventParams{{"Click", "0"}, {"backendid", "B-1"}}));
  // Analytics hears them too, once it is up.
  EXPECT_EQ(app.services.analytics.events.size(), app.services.attribution.events.size());
}

TEST_F(MenuBarTest, WithBackHiddenACodeWaitsForBacksPressedAnimation) {
  LeaveMainMenu();
  EXPECT_FALSE(bar().ShownActive(MenuManager::Back));
  bar().Clicked(7);
  MenuManager::pressed = 7;
  // Three frames are about 0.05 s, too short for the animation to end; the half second after them
  // is enough.
  app.driver().Frames(3);
  EXPECT_TRUE(raised.empty());
  app.driver().Seconds(0.5);
  EXPECT_EQ(raised, (std::vector<int>{7}));
}

struct BackCase {
  std::string name;
  bool keepback;
  bool raised_at_once;
};

TEST_F(MenuBarTest, WithBackShownCodeFourComesAfterItsClickUnlessKeptBack) {
  const std::vector<BackCase> cases = {{"animated", false, false}, {"kept back", true, true}};
  LeaveMainMenu();
  // The first case ends with Back hidden, so the second shows it again through ShowSettings. Both
  // must end with exactly one 4: a code raised at once may not come a second time when the
  // animation would be over.
  for (const BackCase& c : cases) {
    bar().ShowSettings();
    app.driver().Seconds(0.5);
    ASSERT_TRUE(bar().ShownActive(MenuManager::Back)) << c.name;
    raised.clear();
    MenuManager::keepback = c.keepback;
    bar().Clicked(4);
    EXPECT_EQ(MenuManager::pressed, 4);
    // Looked at before another frame runs, which tells a code raised inside Clicked from one that
    // waits for the animation.
    EXPECT_EQ(!raised.empty(), c.raised_at_once) << c.name;
    app.driver().Seconds(0.5);
    EXPECT_EQ(raised, (std::vector<int>{4})) << c.name;
    // Kept back, Back stays for the screen that keeps it.
    EXPECT_EQ(bar().ShownActive(MenuManager::Back), c.keepback) << c.name;
  }
}

TEST_F(MenuBarTest, CodeFiveOnlyFadesTheActiveButtons) {
  LeaveMainMenu();
  bar().ShowProfil();
  app.driver().Seconds(0.5);
  bar().Clicked(5);
  app.driver().Seconds(1);
  EXPECT_TRUE(raised.empty());
  for (auto b : {MenuManager::Settings, MenuManager::Manual, MenuManager::Back}) {
    EXPECT_EQ(bar().state(b), MenuManager::State::Hidden) << b;
  }
  // ShowProfil had already dimmed this button, so it was not active and the fade passes it by.
  EXPECT_EQ(bar().state(MenuManager::Profil), MenuManager::State::Dimmed);
}

TEST_F(MenuBarTest, TheStateIsKeptNotReadBackFromTheDrawing) {
  LeaveMainMenu();
  bar().ShowSettings();
  // The states hold from the trigger on, before any frame has drawn a fade.
  EXPECT_EQ(bar().state(MenuManager::Settings), MenuManager::State::Dimmed);
  EXPECT_EQ(bar().state(MenuManager::Profil), MenuManager::State::Active);
  EXPECT_EQ(bar().state(MenuManager::Back), MenuManager::State::Active);
  EXPECT_EQ(bar().state(MenuManager::Info), MenuManager::State::Hidden);
  app.driver().Seconds(0.5);
  // A dimmed button cannot be tapped; an active one can.
  EXPECT_FALSE(app.driver().Tap("ButtonMenu Settings"));
  EXPECT_FALSE(app.driver().Tap("ButtonMenu Info"));
  EXPECT_TRUE(app.driver().Tap("ButtonMenu Manual"));
  app.driver().Seconds(1);
  EXPECT_EQ(raised, (std::vector<int>{3}));
  EXPECT_EQ(ClickCodes(), (std::vector<std::string>{"3"}));
}

TEST_F(MenuBarTest, ABarButtonInTheMainMenuRunsItsScreensAnimationAndComesBack) {
  ASSERT_TRUE(app.TapWhenReady("ButtonMenu Info"));
  ASSERT_TRUE(app.driver().RunUntil([&] { return !raised.empty(); }));
  EXPECT_EQ(raised, (std::vector<int>{2}));
  // The main menu's closing animation opens the info screen; the bar's Back returns.
  ASSERT_TRUE(app.WaitForScene("UI_Info"));
  ASSERT_TRUE(app.TapWhenReady("ButtonMenu Back"));
  ASSERT_TRUE(app.WaitForMainMenu());
  app.driver().Seconds(0.5);
  EXPECT_TRUE(bar().ShownActive(MenuManager::Info));
}

TEST_F(MenuBarTest, ACodeNobodyListensToIsDropped) {
  LeaveMainMenu();
  MenuManager::onPressed.Unsubscribe(token);
  LogCapture log;
  MenuManager::Pressed(7);
  EXPECT_TRUE(log.Contains("Pressed ins nichts..."));
  // Subscribed again so that TearDown has a current token to remove.
  token = MenuManager::onPressed.Subscribe([this](int code) { raised.push_back(code); });
}

struct RelayCase {
  std::string node;
  int param;  // -1: PressedAnimEnd, else PressedAnimEndParam(param)
  std::string clicked;  // "" when nothing happens
  int pressed;
};

TEST_F(MenuBarTest, ScreensAndButtonsHandTheirCodesToTheBarByName) {
  const std::vector<RelayCase> cases = {
      {"ButtonMenu Profil", -1, "0", 0}, {"ButtonMenu Info", -1, "2", 2}, {"ButtonMenu Back", -1, "4", 4},
      {"UI_Hauptmenu", -1, "4", 6},      {"Game_Setup_UI", -1, "4", 7},   {"UI_Profil", -1, "4", 5},
      {"Other", -1, "", -5},             {"Any", 0, "4", 6},              {"Any", 1, "4", 7},
      {"Any", 2, "4", 8},                {"Any", 6, "6", 6},              {"Any", 10, "10", 10},
      {"Any", 11, "11", 11},             {"Any", 3, "", -5},              {"Any", 9, "", -5},
  };
  LeaveMainMenu();
  engine::Engine& e = app.driver().engine();
  for (const RelayCase& c : cases) {
    engine::Node& node = e.CreateNode(c.node);
    auto& relay = node.Add<MenuButton>();
    // -5 is no code in the table, so finding it afterwards shows that the relay wrote nothing. For
    // "Game_Setup_UI" the click event reports 4 while `pressed` ends as 7, so the two are compared
    // separately.
    MenuManager::pressed = -5;
    const size_t before = ClickCodes().size();
    if (c.param < 0) relay.PressedAnimEnd();
    else relay.PressedAnimEndParam(c.param);
    const auto codes = ClickCodes();
    EXPECT_EQ(codes.size() - before, c.clicked.empty() ? 0u : 1u) << c.node << " " << c.param;
    // Without the size check a missing click would compare the previous case's code, or call
    // back() on an empty list.
    if (!c.clicked.empty() && codes.size() > before) {
      EXPECT_EQ(codes.back(), c.clicked) << c.node << " " << c.param;
    }
    EXPECT_EQ(MenuManager::pressed, c.pressed) << c.node << " " << c.param;
    e.Destroy(node);
    app.driver().Frames(1);
  }
}

}  // namespace
}  // namespace shell_test

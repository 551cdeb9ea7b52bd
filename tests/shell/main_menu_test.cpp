// The main menu: its loading phase, its buttons and the questions it asks.
#include <gtest/gtest.h>

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "shell/menu/hauptmenu.h"
#include "shell/menu/menu_manager.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "log_capture.h"
#include "shell_app.h"

namespace shell_test {
namespace {

// A later launch: the settings exist, the first launch's no-advert run is over.
void LaterLaunch(engine::SettingsStore& store) {
  store.SetInt("prevs_language", 1);
  store.SetInt("plx_first", 1);
}

// Three texts of 0.4 s make a cycle of 1.2 s, and the login flag is looked at only when a cycle
// begins. The test measures from t0, the moment the first text appears.
TEST(MainMenuLoading, TheTextStepsEveryFourTenthsUntilTheLoginIsOver) {
  ShellApp app({.login_finished = false});
  testkit::Driver& d = app.driver();
  ASSERT_TRUE(d.RunUntil([&] { return app.Text("LoadingText") == "Loading."; }));
  EXPECT_FALSE(d.IsActive("Block"));
  EXPECT_FALSE(MenuManager::instance->CanvasShown());
  const double t0 = app.Now();
  // Each check lies 0.02 s behind its change, so the frame that makes the change has surely run.
  const std::vector<std::pair<double, std::string>> steps = {
      {0.42, "Loading.."}, {0.82, "Loading..."}, {1.22, "Loading."}, {1.62, "Loading.."}};
  for (const auto& [at, text] : steps) {
    // Runs up to a point counted from t0 rather than by a fixed step, so the rounding of frames
    // does not add up over the checks.
    d.Seconds(t0 + at - app.Now());
    EXPECT_EQ(app.Text("LoadingText"), text) << at;
  }
  // The flag is read at the start of each cycle: next at t0 + 2.4.
  app.backend.finished = true;
  // The flag was set after 1.62, inside the cycle that began at 1.2, so it is seen at 2 x 1.2 =
  // 2.4. From then on the text stands still at the three dots it reached at 2.0.
  d.Seconds(t0 + 2.42 - app.Now());
  EXPECT_EQ(app.Text("LoadingText"), "Loading...");
  EXPECT_TRUE(World::getInstance()->isloading);
  // First launch: no advert, the buttons come 1.6 s after the flag was seen.
  d.Seconds(t0 + 2.4 + 1.55 - app.Now());
  EXPECT_FALSE(d.IsActive("Block"));
  // The two checks close in on the 1.6 s from both sides, 0.05 s before and after.
  d.Seconds(t0 + 2.4 + 1.65 - app.Now());
  EXPECT_TRUE(d.IsActive("Block"));
  EXPECT_FALSE(d.IsActive("LoadingPanel"));
  EXPECT_FALSE(World::getInstance()->isloading);
  // The promotion box waits for the next load of the menu on the first launch.
  EXPECT_FALSE(d.IsActive("rec1"));
}

struct AdvertCase {
  std::string name;
  std::vector<bool> advert_shown;  // the answers of the tries
  int expected_tries;
  // The tries are 0.5 s apart, and 0.2 s pass after an advert was shown: the third try gives 2 x
  // 0.5 + 0.2 = 1.2. Four failures take 4 x 0.5 = 2.0.
  double ends_after;  // seconds after the first try
};

TEST(MainMenuLoading, TheStartAdvertGetsFourShortChances) {
  const std::vector<AdvertCase> cases = {
      {"shown at the first try", {true}, 1, 0.2},
      {"shown at the third try", {false, false, true}, 3, 1.2},
      {"never ready", {false, false, false, false}, 4, 2.0},
  };
  for (const AdvertCase& c : cases) {
    std::vector<double> tries;
    // The hook needs the app's clock, but it is built before the app exists. The pointer is set
    // right after construction, so the hook must not run earlier than that.
    ShellApp* self = nullptr;
    ShellApp app({.prepare = [&](ShellContext& context, engine::SettingsStore& store) {
      LaterLaunch(store);
      context.hooks.showStartAd = [&] {
        tries.push_back(self->Now());
        // The try is already in the list, so the size is its number and size - 1 its answer. A try
        // beyond the listed answers gets false.
        return tries.size() <= c.advert_shown.size() && c.advert_shown[tries.size() - 1];
      };
    }});
    self = &app;
    testkit::Driver& d = app.driver();
    ASSERT_TRUE(d.RunUntil([&] { return !tries.empty(); })) << c.name;
    const double first = tries.front();
    // Buttons still hidden 0.05 s early and shown 0.05 s late pin the end of the phase to a tenth
    // of a second.
    d.Seconds(first + c.ends_after - 0.05 - app.Now());
    EXPECT_FALSE(d.IsActive("Block")) << c.name;
    d.Seconds(first + c.ends_after + 0.05 - app.Now());
    EXPECT_TRUE(d.IsActive("Block")) << c.name;
    // A further second would reveal a try too many before they are counted.
    d.Seconds(1);
    EXPECT_EQ(static_cast<int>(tries.size()), c.expected_tries) << c.name;
    EXPECT_TRUE(d.IsActive("rec1")) << c.name;
  }
}

// The request is set after the app was built and before its first frames here, so the menu finds
// it when loading ends.
TEST(MainMenuLoading, APendingJumpRequestSkipsTheAdvertAndGoesOnline) {
  int tries = 0, lobby = 0;
  ShellApp app({.prepare = [&](ShellContext& context, engine::SettingsStore& store) {
    LaterLaunch(store);
    // The comma counts the try and answers true; an advert offered by mistake would thus be
    // counted and accepted.
    context.hooks.showStartAd = [&] { return ++tries, true; };
    context.hooks.loadMatchMakingScreen = [&] { ++lobby; };
  }});
  app.backend.jump_menu = "Anna";
  app.backend.internet = true;
  // The start of the online core is awaited first, because its result is handed in by the test.
  ASSERT_TRUE(app.driver().RunUntil([&] { return app.services.online_core.initialize_calls == 1; }));
  app.services.online_core.Finish(true);
  ASSERT_TRUE(app.driver().RunUntil([&] { return !World::getInstance()->isloading; }));
  EXPECT_EQ(tries, 0);
  ASSERT_TRUE(app.driver().RunUntil([&] { return lobby == 1; }));
  // The name has moved from jump_menu to soll_joinen. The emptied request cannot fire again at the
  // next load of the menu.
  EXPECT_EQ(app.backend.soll_joinen, "Anna");
  EXPECT_EQ(app.backend.jump_menu, "");
}

struct SavedGameCase {
  std::string name;
  std::string save_game;
  int available;
  bool continue_shown;
  std::string new_game_label;
};

// The flag and the saved text are stored separately, and only both together count as a saved game.
// Either one alone gives the same menu as none.
TEST(MainMenu, TheContinueButtonAndTheNewGameLabelFollowTheSavedGame) {
  const std::vector<SavedGameCase> cases = {
      {"no saved game", "", 0, false, "Play offline"},
      {"a saved game", R"({"currentPlayer":1})", 1, true, "New game"},
      {"flag without a game", "", 1, false, "Play offline"},
      {"game without the flag", R"({"currentPlayer":1})", 0, false, "Play offline"},
  };
  for (const SavedGameCase& c : cases) {
    ShellApp app({.prepare = [&](ShellContext&, engine::SettingsStore& store) {
      LaterLaunch(store);
      store.SetString("prevs_saveGame", c.save_game);
      store.SetInt("prevs_saveGameAvailable", c.available);
    }});
    ASSERT_TRUE(app.WaitForMainMenu()) << c.name;
    EXPECT_EQ(app.driver().IsActive("ButtonContinue"), c.continue_shown) << c.name;
    EXPECT_EQ(app.Text("TextNewGame"), c.new_game_label) << c.name;
    // The promotion box stays between the last button and the hint ticker.
    const engine::Node* invite = app.driver().Find("ButtonInvite");
    const engine::Node* box = app.driver().Find("RecPanel");
    const engine::Node* ticker = app.driver().Find("HintPanel");
    ASSERT_TRUE(invite && box && ticker) << c.name;
    const gfx::Rect below = invite->ReferenceRect(), rec = box->ReferenceRect(), hints = ticker->ReferenceRect();
    // y grows downwards, so the box must start at or below the button's lower edge and end at or
    // above the ticker. Touching edges are allowed.
    EXPECT_GE(rec.y, below.y + below.h) << c.name;
    EXPECT_LE(rec.y + rec.h, hints.y) << c.name;
  }
}

TEST(MainMenu, ANewGameOverASavedOneAsksFirst) {
  ShellApp app({.prepare = [](ShellContext&, engine::SettingsStore& store) {
    LaterLaunch(store);
    store.SetString("prevs_saveGame", R"({"currentPlayer":1})");
    store.SetInt("prevs_saveGameAvailable", 1);
  }});
  ASSERT_TRUE(app.WaitForMainMenu());

  // No keeps the saved game and brings the menu back.
  ASSERT_TRUE(app.TapWhenReady("ButtonOffline"));
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  // The menu is unloaded while the question is open, which is why both answers have to load a
  // screen again.
  EXPECT_FALSE(app.SceneLoaded("UI_Hauptmenu"));
  EXPECT_EQ(app.Text("AlertHeadline"), "Information");
  EXPECT_EQ(app.Text("AlertText"), "A saved game is still open. Do you want to end it and start a new game?");
  EXPECT_EQ(app.Text("OKLabel"), "Yes");
  EXPECT_EQ(app.Text("CancelLabel"), "No");
  ASSERT_TRUE(app.TapWhenReady("ButtonCancel"));
  ASSERT_TRUE(app.WaitForMainMenu());
  EXPECT_TRUE(Prefs::SaveGameAvailable());
  EXPECT_TRUE(app.driver().IsActive("ButtonContinue"));

  // Yes drops it and opens the game setup; back from there, the menu offers no continue.
  ASSERT_TRUE(app.TapWhenReady("ButtonOffline"));
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  ASSERT_TRUE(app.TapWhenReady("ButtonOK"));
  ASSERT_TRUE(app.WaitForScene("UI_Game_Setup"));
  // Dropping the game empties its text and leaves the flag at 1. SaveGameAvailable is false all
  // the same, like the row with a flag and no game.
  EXPECT_FALSE(Prefs::SaveGameAvailable());
  EXPECT_EQ(Prefs::saveGameAvailable, 1);
  EXPECT_EQ(app.Stored("prevs_saveGame"), "");
  // While touches are blocked the back key is refused, so the test waits for the new screen to be
  // released before it presses the key.
  ASSERT_TRUE(app.driver().RunUntil([&] { return !app.driver().engine().input().touch_block(); }));
  app.driver().Back();
  ASSERT_TRUE(app.WaitForMainMenu());
  EXPECT_FALSE(app.driver().IsActive("ButtonContinue"));
  EXPECT_EQ(app.Text("TextNewGame"), "Play offline");
}

// The counterpart to the question above: the setup opens straight from the button, and no popup is
// loaded.
TEST(MainMenu, ANewGameWithoutASavedOneAsksNothing) {
  ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  ASSERT_TRUE(app.TapWhenReady("ButtonOffline"));
  ASSERT_TRUE(app.WaitForScene("UI_Game_Setup"));
  EXPECT_FALSE(app.SceneLoaded("UI_Hauptmenu"));
  EXPECT_FALSE(app.SceneLoaded("UI_PopupAlert"));
  EXPECT_EQ(Prefs::saveGameAvailable, 1);
}

TEST(MainMenu, OnlineWithoutANetworkSaysSoAndComesBack) {
  ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  // The online core is up, so the missing network is the only thing left to stop the start.
  app.services.online_core.Finish(true);
  ASSERT_TRUE(app.TapWhenReady("ButtonOnline"));
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  EXPECT_EQ(app.Text("AlertHeadline"), "");
  EXPECT_EQ(app.Text("AlertText"), "No internet connection. Please check your connection.");
  // A notice with one answer: OK is the only way on, and it leads back to the menu.
  EXPECT_FALSE(app.driver().IsActive("ButtonCancel"));
  ASSERT_TRUE(app.TapWhenReady("ButtonOK"));
  ASSERT_TRUE(app.WaitForMainMenu());
  EXPECT_FALSE(app.SceneLoaded("UI_PopupAlert"));
}

struct OnlineStartCase {
  std::string name;
  std::string old_name;  // stored "prevs_oldname"; empty: none stored
  bool name_changed;
};

// The stored name is compared with the current one, Guest. Without a stored name there is nothing
// to compare, so the first start notes Guest and reports no change.
TEST(MainMenu, OnlineWithANetworkOpensTheLobbyAndNotesTheName) {
  const std::vector<OnlineStartCase> cases = {
      {"never started online", "", false},
      {"same name", "Guest", false},
      {"a new name", "Anna", true},
  };
  for (const OnlineStartCase& c : cases) {
    int lobby = 0, changed = 0;
    ShellApp app({.prepare = [&](ShellContext& context, engine::SettingsStore& store) {
      if (!c.old_name.empty()) store.SetString("prevs_oldname", c.old_name);
      // The hook stands in for the lobby and only counts, so no lobby scene has to exist in the
      // test.
      context.hooks.loadMatchMakingScreen = [&] { ++lobby; };
      context.hooks.displayNameChanged = [&] { ++changed; };
    }});
    app.backend.internet = true;
    ASSERT_TRUE(app.WaitForMainMenu()) << c.name;
    ASSERT_TRUE(app.TapWhenReady("ButtonOnline")) << c.name;
    // The lobby waits for the online-services core.
    app.driver().Seconds(1);
    // A second passes with the core still open and the lobby stays shut; Finish then releases it.
    EXPECT_EQ(lobby, 0) << c.name;
    app.services.online_core.Finish(true);
    ASSERT_TRUE(app.driver().RunUntil([&] { return lobby == 1; })) << c.name;
    // One more frame before counting, so a report made in the same step as the lobby's opening or
    // just after it is included.
    app.driver().Frames(1);
    EXPECT_EQ(changed, c.name_changed ? 1 : 0) << c.name;
    EXPECT_EQ(app.Stored("prevs_oldname"), "Guest") << c.name;
    EXPECT_FALSE(app.SceneLoaded("UI_Hauptmenu")) << c.name;
  }
}

TEST(MainMenu, AnAcceptedInvitationStartsTheOnlineRoadOncePerLoad) {
  int lobby = 0;
  ShellApp app({.prepare = [&](ShellContext& context, engine::SettingsStore&) {
    context.hooks.loadMatchMakingScreen = [&] { ++lobby; };
  }});
  app.backend.internet = true;
  ASSERT_TRUE(app.WaitForMainMenu());
  app.services.online_core.Finish(true);
  // The name of the host is in place before a frame runs, so the menu can find it when it takes up
  // the invitation.
  app.backend.soll_joinen = "Anna";
  World::Invited();
  app.driver().Frames(3);
  auto* animator = app.driver().Find("UI_Hauptmenu")->Get<engine::Animator>();
  EXPECT_EQ(animator->current(), "ONLINE");
  ASSERT_TRUE(app.driver().RunUntil([&] { return lobby == 1; }));
  // The second gives a repeated start time to show up; lobby and the click count below must both
  // stay at 1.
  app.driver().Seconds(1);
  EXPECT_EQ(lobby, 1);
  int online_clicks = 0;
  for (const auto& event : app.services.attribution.events) {
    // Looks at the value of the first parameter only, so the order in which a click's parameters
    // are added matters here.
    if (event.name == "Clicked" && event.params.front().second == "11") ++online_clicks;
  }
  EXPECT_EQ(online_clicks, 1);
}

TEST(MainMenu, TheRateBoxsAnswersOpenTheStoreOrTheFeedbackMail) {
  int mails = 0;
  ShellApp app({.prepare = [&](ShellContext& context, engine::SettingsStore&) {
    context.hooks.openFeedbackMail = [&] { ++mails; };
  }});
  ASSERT_TRUE(app.WaitForMainMenu());
  Hauptmenu& menu = *World::getInstance()->hmenu;

  // Only remembers the address for now; the address opener gets it when the player answers OK.
  menu.onHighRating("https://store.example/quintra");
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  EXPECT_EQ(app.Text("AlertText"), "Thank you! Would you also rate Quintra in the store?");
  EXPECT_FALSE(app.driver().IsActive("ButtonCancel"));
  ASSERT_TRUE(app.TapWhenReady("ButtonOK"));
  EXPECT_EQ(app.services.address_opener.opened, (std::vector<std::string>{"https://store.example/quintra"}));
  // Waits for the popup to go. Otherwise the next wait could find this one still loaded and take
  // it for the new box.
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));

  // The counter runs over both answers: cancel sends nothing and OK one mail, so 1 is the sum of
  // the two rounds.
  for (const char* button : {"ButtonCancel", "ButtonOK"}) {
    menu.onLowRating();
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
    ASSERT_TRUE(app.TapWhenReady(button));
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  }
  EXPECT_EQ(mails, 1);
  // Still the one address from the high rating: the low rating's answers open none.
  EXPECT_EQ(app.services.address_opener.opened.size(), 1u);
}

TEST(MainMenu, TheHintsTickerScrollsOnceTheHintsHaveLoaded) {
  bool loaded = false;
  ShellApp app({.prepare = [&](ShellContext& context, engine::SettingsStore&) {
    // Reads loaded by reference and is asked again while the menu runs, so the test can let the
    // hints arrive late.
    context.hooks.hintsLoaded = [&] { return loaded; };
    context.hooks.hintText = [] { return std::string("Sechs gleiche Würfel sind ein Poker."); };
  }});
  ASSERT_TRUE(app.WaitForMainMenu());
  Hauptmenu& menu = *World::getInstance()->hmenu;
  EXPECT_FALSE(menu.textloaded);
  loaded = true;
  app.driver().Frames(1);
  ASSERT_TRUE(menu.textloaded);
  engine::Node* scroller = app.driver().Find("HintScroller");
  // At least two children, and the first is read below by index.
  ASSERT_GE(scroller->child_count(), 2u);
  EXPECT_EQ(app.Text("HintText"), "Sechs gleiche Würfel sind ein Poker.");
  const float x0 = scroller->child(0).transform().position.x;
  app.driver().Seconds(1);
  // The position falls as the text moves left, so the start comes first in the difference. One
  // second of travel equals HINT_SPEED, with 3 units allowed for the frames at its ends.
  EXPECT_NEAR(x0 - scroller->child(0).transform().position.x, Hauptmenu::HINT_SPEED, 3);
  // A popup with blur pauses it.
  World::getInstance()->hintspaused = true;
  const float x1 = scroller->child(0).transform().position.x;
  app.driver().Seconds(1);
  // Compared exactly, since a paused ticker must not move at all.
  EXPECT_EQ(scroller->child(0).transform().position.x, x1);
}

// The invitation arrives while the intro still plays and the touch blocker is up. Starting the
// online animation at once would cut the intro off before it had done its closing work.
TEST(MainMenu, AnInvitationDuringTheIntroWaitsForItsEndAndThenGoesOnline) {
  int lobby = 0;
  ShellApp app({.prepare = [&](ShellContext& context, engine::SettingsStore&) {
    context.hooks.loadMatchMakingScreen = [&] { ++lobby; };
  }});
  app.backend.internet = true;
  ASSERT_TRUE(app.WaitForScene("UI_Hauptmenu"));
  app.driver().Frames(2);
  auto* animator = app.driver().Find("UI_Hauptmenu")->Get<engine::Animator>();
  // Makes sure that the test really is inside the intro; two frames later or earlier it could pass
  // without testing the case.
  ASSERT_EQ(animator->current(), "Intro");
  ASSERT_TRUE(animator->IsPlaying());
  World::Invited();
  app.services.online_core.Finish(true);
  app.backend.soll_joinen = "Anna";
  ASSERT_TRUE(app.driver().RunUntil([&] { return animator->current() == "ONLINE"; }));
  EXPECT_TRUE(World::getInstance()->hmenu->allready) << "the intro ran to its end first";
  EXPECT_FALSE(World::getInstance()->TouchBlockShown()) << "and its end took the blocker down";
  // The limit turns a stalled start into a failure here instead of an endless wait.
  ASSERT_TRUE(app.driver().RunUntil([&] { return lobby == 1; }, 300)) << "the online road did not stall";
}

TEST(MainMenu, AnInvitationDuringTheBarsAnimationLetsItLeaveForItsScreen) {
  ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  auto* animator = app.driver().Find("UI_Hauptmenu")->Get<engine::Animator>();
  ASSERT_TRUE(app.TapWhenReady("ButtonMenu Profil"));
  // The bar's animation must be running before the invitation comes, or this would only repeat the
  // plain invitation.
  ASSERT_TRUE(app.driver().RunUntil([&] { return animator->current() == "PROFIL"; }));
  World::Invited();
  // The profile screen is not in this build: the menu comes back and the blocker the
  // bar raised goes down, as without the invitation.
  EXPECT_TRUE(app.driver().RunUntil([&] { return !World::getInstance()->TouchBlockShown(); }, 120));
}

}  // namespace
}  // namespace shell_test

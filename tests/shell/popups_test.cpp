// The alert and the input popup, opened through the hub and answered as a person would.
#include <gtest/gtest.h>

#include "answer_log.h"
#include "log_capture.h"
#include "platform/engine/engine.h"
#include "platform/ui/input_field.h"
#include "shell/popups/popup_alert.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/hub/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

// Works on the real hub and on the static data and events of PopupAlertData. Handlers that a test
// subscribes there outlive it unless they are taken off again.
class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app.WaitForMainMenu()); }
  World& world() { return *World::getInstance(); }
  bool Shown(std::string_view node) { return app.driver().IsActive(node); }
  // Opens and waits until the popup can be answered.
  void OpenAlert(std::string_view headline, std::string_view text, bool iskey, int buttons) {
    world().makeAlert(0, headline, text, iskey, buttons);
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
    // The show animation blocks touches even after the scene has loaded, so a tap made earlier
    // would not reach the buttons.
    ASSERT_TRUE(app.driver().RunUntil([&] { return !app.driver().engine().input().touch_block(); }));
  }
  void OpenInput(std::string_view initial, int maxchars = 20, bool password = false) {
    world().makeInput(maxchars, 3, "Your name", "Type here", initial, password);
    ASSERT_TRUE(app.WaitForScene("UI_PopupInput"));
    ASSERT_TRUE(app.driver().RunUntil([&] { return !app.driver().engine().input().touch_block(); }));
  }

  ShellApp app;
};

// The labels are expected for hidden buttons too: NO_BUTTONS still has "OK" and "Cancel" as its
// texts. Only YES_NO_BUTTON changes them.
struct ButtonsCase {
  int buttons;
  bool ok, cancel, ignore;
  std::string ok_label, cancel_label;
};

TEST_F(PopupTest, TheButtonSetDecidesWhichButtonsShowAndTheirLabels) {
  const std::vector<ButtonsCase> cases = {
      {PopupAlertData::NO_BUTTONS, false, false, false, "OK", "Cancel"},
      {PopupAlertData::OK_BUTTON, true, false, false, "OK", "Cancel"},
      {PopupAlertData::OK_CANCEL_BUTTON, true, true, false, "OK", "Cancel"},
      {PopupAlertData::YES_NO_BUTTON, true, true, false, "Yes", "No"},
      {PopupAlertData::THREE_BUTTONS, true, true, true, "OK", "Cancel"},
  };
  for (const ButtonsCase& c : cases) {
    OpenAlert("Exit_Text", "Exit_Warning", true, c.buttons);
    EXPECT_EQ(Shown("ButtonOK"), c.ok) << c.buttons;
    EXPECT_EQ(Shown("ButtonCancel"), c.cancel) << c.buttons;
    EXPECT_EQ(Shown("ButtonIgnore"), c.ignore) << c.buttons;
    EXPECT_EQ(app.Text("OKLabel"), c.ok_label) << c.buttons;
    EXPECT_EQ(app.Text("CancelLabel"), c.cancel_label) << c.buttons;
    if (c.ignore) {
      EXPECT_EQ(app.Text("IgnoreLabel"), "Ignore");
    }
    // Closed by code because the NO_BUTTONS case offers nothing to tap.
    world().DeletePopups();
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  }
}

TEST_F(PopupTest, AnsweringTheTopOfTwoAlertsClosesThatOneAndLeavesTheOther) {
  // Both alerts are scenes of the same name, so they are told apart by their place in the list of
  // loaded scenes: index 0 is the lower one, index 1 the one opened later.
  auto alerts = [&] {
    std::vector<engine::Scene*> found;
    for (engine::Scene* s : app.driver().engine().scenes().Loaded()) {
      if (s->name() == "UI_PopupAlert") found.push_back(s);
    }
    return found;
  };
  OpenAlert("", "Exit_Warning", true, PopupAlertData::OK_BUTTON);
  world().makeAlert(0, "", "Result_Won", true, PopupAlertData::OK_BUTTON);
  ASSERT_TRUE(app.driver().RunUntil([&] { return alerts().size() == 2; }));
  // The serial is kept because name and count cannot show which of the two alerts is left. After
  // the answer it must still be the one from index 0.
  const uint64_t below = alerts()[0]->load_serial();
  // Searched inside the upper scene, since a search by name over all scenes could find the node of
  // the lower alert.
  engine::Node* top = alerts()[1]->Find("PopupAlert_UI");
  ASSERT_NE(top, nullptr);
  top->Get<PopupAlert>()->OK();
  ASSERT_TRUE(app.driver().RunUntil([&] { return alerts().size() == 1; }));
  EXPECT_EQ(alerts()[0]->load_serial(), below);
}

struct TextsCase {
  std::string headline, text;
  bool iskey;
  std::string shown_headline, shown_text;
};

// With iskey true both strings are looked up: "Exit_Text" shows as "Leave game", and an unknown
// key shows a message naming it. An empty string stays empty and does not count as a missing key.
// With iskey false even a valid key is shown as written.
TEST_F(PopupTest, KeysShowTheirTextsAndLiteralTextsShowAsTheyAre) {
  const std::vector<TextsCase> cases = {
      {"Exit_Text", "Exit_Warning", true, "Leave game", "Do you really want to leave this online game?"},
      {"Exit_Text", "Exit_Warning", false, "Exit_Text", "Exit_Warning"},
      {"", "BACKEND_ERROR", true, "", "The server could not be reached. Please try again later."},
      {"", "", true, "", ""},
      {"No_Such_Key", "Anna ist schon dein Freund.", false, "No_Such_Key", "Anna ist schon dein Freund."},
      {"No_Such_Key", "Exit_Text", true, "Localized text not found for key: No_Such_Key", "Leave game"},
  };
  for (const TextsCase& c : cases) {
    OpenAlert(c.headline, c.text, c.iskey, PopupAlertData::OK_BUTTON);
    EXPECT_EQ(app.Text("AlertHeadline"), c.shown_headline) << c.headline;
    EXPECT_EQ(app.Text("AlertText"), c.shown_text) << c.text;
    EXPECT_FALSE(Shown("AlertText2"));
    ASSERT_TRUE(app.driver().Tap("ButtonOK"));
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  }
}

// OK answers 1 and Cancel answers 0, whatever their labels say. Ignore is counted apart and gives
// no answer at all, hence the empty list.
struct AnswerCase {
  std::string button;
  int buttons;
  std::vector<int> answers;
  int ignored;
};

TEST_F(PopupTest, EachButtonAnswersAndRemovesTheAlert) {
  const std::vector<AnswerCase> cases = {
      {"ButtonOK", PopupAlertData::OK_BUTTON, {1}, 0},
      {"ButtonOK", PopupAlertData::YES_NO_BUTTON, {1}, 0},
      {"ButtonCancel", PopupAlertData::YES_NO_BUTTON, {0}, 0},
      {"ButtonCancel", PopupAlertData::OK_CANCEL_BUTTON, {0}, 0},
      {"ButtonIgnore", PopupAlertData::THREE_BUTTONS, {}, 1},
  };
  for (const AnswerCase& c : cases) {
    // New for each case, so the lists compared below hold the answers of this one alert.
    AnswerLog log;
    OpenAlert("Exit_Text", "Exit_Warning", true, c.buttons);
    EXPECT_TRUE(PopupAlertData::open);
    EXPECT_TRUE(world().hintspaused);
    ASSERT_TRUE(app.driver().Tap(c.button)) << c.button;
    // Checked straight after the tap: the answer, the open flag and the ticker do not wait for the
    // scene to be removed, which may take longer.
    EXPECT_EQ(log.answers, c.answers) << c.button;
    EXPECT_EQ(log.ignored, c.ignored) << c.button;
    EXPECT_FALSE(PopupAlertData::open);
    EXPECT_FALSE(world().hintspaused);
    ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false)) << c.button;
  }
}

TEST_F(PopupTest, AnInvitationAlertCarriesItsRoom) {
  AnswerLog log;
  world().makePushAlert("PUSH_TITLE", "Anna", false, "Anna");
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  EXPECT_EQ(PopupAlertData::roomname, "Anna");
  EXPECT_EQ(PopupAlertData::buttons, PopupAlertData::THREE_BUTTONS);
  // This alert was not opened through OpenAlert, so the tap has to wait until the button can be
  // reached.
  ASSERT_TRUE(app.TapWhenReady("ButtonIgnore"));
  EXPECT_EQ(log.ignored, 1);
  EXPECT_TRUE(log.answers.empty());
}

TEST_F(PopupTest, ACounterAboveZeroAsksForTheGameOverAlertWithoutBlur) {
  world().makeAlert(1, "", "Result_Won", true, PopupAlertData::OK_BUTTON);
  // The 1 passed in is already back to 0 when the call returns, so it cannot turn a later alert
  // into a game-over one.
  EXPECT_EQ(PopupAlertData::counter, 0);
  EXPECT_FALSE(PopupAlertData::blur);
  EXPECT_TRUE(PopupAlertData::open);
  world().makeAlert(0, "", "Result_Won", true, PopupAlertData::OK_BUTTON);
  // Blur is decided anew by each call; the false of the game-over alert does not stick.
  EXPECT_TRUE(PopupAlertData::blur);
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
}

TEST_F(PopupTest, AHandlerThatStaysSubscribedHearsTheNextAnswerToo) {
  std::vector<int> heard;
  // One event carries both answers, 1 for OK and 0 for Cancel. Closing an alert does not empty its
  // list of handlers, so a single subscription hears both alerts.
  const auto stays = PopupAlertData::okPressed.Subscribe([&](int answer) { heard.push_back(answer); });
  OpenAlert("", "Exit_Warning", true, PopupAlertData::OK_CANCEL_BUTTON);
  ASSERT_TRUE(app.driver().Tap("ButtonOK"));
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert", false));
  OpenAlert("", "Exit_Warning", true, PopupAlertData::OK_CANCEL_BUTTON);
  ASSERT_TRUE(app.driver().Tap("ButtonCancel"));
  EXPECT_EQ(heard, (std::vector<int>{1, 0}));
  // The handler writes to a local variable while the event is static, so it must be gone before
  // the test returns.
  PopupAlertData::okPressed.Unsubscribe(stays);
}

struct InputCase {
  std::string typed;
  int maxchars;
  int answer;
  std::string userinput;
};

// The answer counts characters, not bytes: "Jörg" takes five bytes in UTF-8 but answers 4.
// "Bartholomew" with a limit of 5 is cut to "Barth" and answers 5. An empty confirmation answers
// 0, which stays distinct from the -1 of Cancel.
TEST_F(PopupTest, TheInputPopupAnswersTheLengthOfWhatWasConfirmed) {
  const std::vector<InputCase> cases = {
      {"Anna", 20, 4, "Anna"},
      {"", 20, 0, ""},
      {"Jörg", 20, 4, "Jörg"},
      {"Bartholomew", 5, 5, "Barth"},
  };
  for (const InputCase& c : cases) {
    AnswerLog log;
    OpenInput("", c.maxchars);
    EXPECT_EQ(app.Text("InputHeadline"), "Your name");
    if (!c.typed.empty()) {
      ASSERT_TRUE(app.driver().Type("InputField", c.typed));
    }
    ASSERT_TRUE(app.driver().Tap("ButtonOK"));
    EXPECT_EQ(log.answers, (std::vector<int>{c.answer})) << c.typed;
    EXPECT_EQ(world().userinput, c.userinput) << c.typed;
    ASSERT_TRUE(app.WaitForScene("UI_PopupInput", false));
  }
}

TEST_F(PopupTest, TheInputPopupStartsWithItsTextAndCancelAnswersMinusOne) {
  AnswerLog log;
  OpenInput("Robin");
  auto* field = app.driver().Find("InputField")->Get<ui::InputField>();
  EXPECT_EQ(field->text(), "Robin");
  EXPECT_EQ(field->placeholder(), "Type here");
  EXPECT_FALSE(field->password());
  ASSERT_TRUE(app.driver().Type("InputField", "x"));
  ASSERT_TRUE(app.driver().Tap("ButtonCancel"));
  EXPECT_EQ(log.answers, (std::vector<int>{-1}));
  // Neither the initial "Robin" nor the typed letter is handed over after a cancel.
  EXPECT_EQ(world().userinput, "");
  ASSERT_TRUE(app.WaitForScene("UI_PopupInput", false));
}

TEST_F(PopupTest, APasswordIsMaskedReadOnceAndNeverKeptOrLogged) {
  LogCapture lines;
  std::string read_in_handler;
  // The password can be read only while this handler runs; once the tap has returned, userinput is
  // empty again. Code that needs it must take it here.
  const auto token = PopupAlertData::okPressed.Subscribe([&](int) { read_in_handler = world().userinput; });
  OpenInput("old-secret", 20, true);
  auto* field = app.driver().Find("InputField")->Get<ui::InputField>();
  EXPECT_TRUE(field->password());
  // One asterisk for each character: ten for "old-secret", then seven for "geheim1".
  EXPECT_EQ(field->ShownText(), "**********");
  // Emptied first, so that what is confirmed is the typed word alone.
  field->SetText("");
  ASSERT_TRUE(app.driver().Type("InputField", "geheim1"));
  EXPECT_EQ(field->ShownText(), "*******");
  ASSERT_TRUE(app.driver().Tap("ButtonOK"));
  PopupAlertData::okPressed.Unsubscribe(token);
  EXPECT_EQ(read_in_handler, "geheim1");
  EXPECT_EQ(world().userinput, "");
  EXPECT_EQ(PopupAlertData::inputtext, "");
  // Read before the wait for the scene's removal, because the field belongs to that scene and the
  // pointer does not outlast it.
  EXPECT_EQ(field->text(), "");
  EXPECT_FALSE(lines.Contains("geheim1"));
  EXPECT_FALSE(lines.Contains("old-secret"));
  // The next input popup is a plain one again.
  ASSERT_TRUE(app.WaitForScene("UI_PopupInput", false));
  OpenInput("");
  EXPECT_FALSE(app.driver().Find("InputField")->Get<ui::InputField>()->password());
}

TEST_F(PopupTest, DeletePopupsCancelsTheAlertAndThenTheInput) {
  AnswerLog log;
  OpenInput("");
  world().makeAlert(0, "", "Exit_Warning", true, PopupAlertData::OK_CANCEL_BUTTON);
  ASSERT_TRUE(app.WaitForScene("UI_PopupAlert"));
  world().DeletePopups();
  // The input was opened first, yet the alert is answered first, with 0 for its Cancel and then -1
  // for the input. Both answers are there as soon as the call returns, while the scenes get two
  // frames to go.
  EXPECT_EQ(log.answers, (std::vector<int>{0, -1}));
  app.driver().Frames(2);
  EXPECT_FALSE(app.SceneLoaded("UI_PopupAlert"));
  EXPECT_FALSE(app.SceneLoaded("UI_PopupInput"));
}

TEST_F(PopupTest, TheInfoPopupShowsItsTextUntilClosed) {
  world().makeInfo(0, "Einen Moment", true);
  ASSERT_TRUE(app.WaitForScene("UI_PopupInfo"));
  EXPECT_EQ(app.Text("InfoText"), "Einen Moment");
  // The third argument of makeInfo asks for blur, and blur is what pauses the ticker; closeInfo
  // has to lift it again.
  EXPECT_TRUE(world().hintspaused);
  world().closeInfo();
  ASSERT_TRUE(app.WaitForScene("UI_PopupInfo", false));
  EXPECT_FALSE(world().hintspaused);
}

}  // namespace
}  // namespace shell_test

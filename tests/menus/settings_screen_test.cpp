// The settings screen: each switch stores its option at once and keeps it across a
// restart, the three themes, the change report, haptics and the consent button.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "shell/components/taptic.h"
#include "shell/components/theme_table.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "menu_app.h"

namespace menu_test {
namespace {

// Keeps the order of the recording. No match gives an empty list, which the tests use to show that
// nothing was reported yet.
std::vector<services::RecordedEvent> Named(const std::vector<services::RecordedEvent>& events, std::string_view name) {
  std::vector<services::RecordedEvent> found;
  for (const auto& e : events) {
    if (e.name == name) found.push_back(e);
  }
  return found;
}

// A missing node or a node without a Toggle also gives false, so false alone does not prove that
// the switch is there and off.
bool ToggleOn(ShellApp& app, std::string_view node) {
  engine::Node* n = app.driver().Find(node);
  return n && n->Get<ui::Toggle>() && n->Get<ui::Toggle>()->is_on();
}

// The picture sits on a node of its own, named after the row: SetSound has SetSoundIcon. A missing
// node or image gives an empty string, which matches none of the expected sprites.
std::string IconOf(ShellApp& app, std::string_view row) {
  engine::Node* n = app.driver().Find(std::string(row) + "Icon");
  return n && n->Get<ui::Image>() ? n->Get<ui::Image>()->sprite() : "";
}

std::string TablePicture(ShellApp& app) {
  engine::Node* table = app.driver().Find("Table");
  return table && table->Get<ui::Image>() ? table->Get<ui::Image>()->sprite() : "";
}

struct Switch {
  std::string row;
  std::string key;
  // Points at the static field in Prefs, so it shows the value the running app holds now, also
  // after a second app has started in the same test.
  int32_t* field;
  std::string stored_after_tap;  // starting from the first-run values
};

// First-run values: sound 1, vibration 0, help 0 (preview shown), best move 0,
// auto-roll 1, throw animation 0, fast animations 1.
const std::vector<Switch> kSwitches = {
    {"SetAutoRoll", "prevs_autoRoll", &Prefs::autoRoll, "0"},
    {"SetBestmove", "prevs_showBestmove", &Prefs::showBestmove, "1"},
    {"SetHelp", "prevs_helpLevel", &Prefs::helpLevel, "1"},
    {"SetSound", "prevs_sound", &Prefs::sound, "0"},
    {"SetVibration", "prevs_vibrationen", &Prefs::vibrationen, "1"},
    {"SetSpeed", "prevs_animspeed", &Prefs::animSpeed, "0"},
    {"SetDiceAnim", "prevs_diceanimation", &Prefs::diceanimation, "1"},
};

// Both apps get the same folder, and the inner block ends the first before the second starts, so
// the second can know the new value only from what was stored. SetSound, for example, starts at 1
// and shown on; the tap stores 0, and after the restart it is shown off.
TEST(SettingsScreen, EachSwitchStoresAtOnceAndIsShownAgainAfterARestart) {
  for (const Switch& s : kSwitches) {
    SCOPED_TRACE(s.row);
    auto folder = std::make_shared<TempFolder>();
    bool shown_on = false;
    {
      ShellApp app(LaterLaunchOptions(), folder);
      ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
      shown_on = ToggleOn(app, s.row);
      // The help switch shows the preview, which a stored 0 means.
      EXPECT_EQ(shown_on, s.row == "SetHelp" ? *s.field == 0 : *s.field != 0);
      EXPECT_EQ(IconOf(app, s.row), shown_on ? "images/switch_on" : "images/switch_off");
      ASSERT_TRUE(app.driver().Tap(s.row));
      app.driver().Frames(1);
      // Read while the first app is still running, which proves that the switch stores at once and
      // not only when the screen or the program ends.
      EXPECT_EQ(app.Stored(s.key), s.stored_after_tap);
      EXPECT_EQ(IconOf(app, s.row), !shown_on ? "images/switch_on" : "images/switch_off");
    }
    ShellApp again(LaterLaunchOptions(), folder);
    ASSERT_TRUE(Open(again, "ButtonMenu Settings", "UI_Settings"));
    EXPECT_EQ(std::to_string(*s.field), s.stored_after_tap);
    // Compared with what was shown before the tap, not with the field, so the help switch needs no
    // special case: its 0 was shown on, its 1 is shown off.
    EXPECT_EQ(ToggleOn(again, s.row), !shown_on);
  }
}

TEST(SettingsScreen, OpeningPlaysNothingAndSoundOffIsSilent) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(app.WaitForMainMenu());
  app.audio().Forget();
  // The screen is switched through World and not by a tap, so no sound of a menu button can get
  // into the recording that was just emptied.
  World::getInstance()->SwitchScreen("UI_Hauptmenu", "UI_Settings");
  ASSERT_TRUE(Settled(app, "UI_Settings"));
  EXPECT_TRUE(app.audio().Played().empty());
  ASSERT_TRUE(app.driver().Tap("SetSound"));  // off
  app.driver().Frames(1);
  // The switch must already be silent for its own tap to off: the new value has to be in force
  // before the sound would play.
  EXPECT_TRUE(app.audio().Played().empty());
  ASSERT_TRUE(app.driver().Tap("SetSound"));  // on again
  app.driver().Frames(1);
  ASSERT_EQ(app.audio().Played().size(), 1u);
  EXPECT_EQ(app.audio().Played()[0].clip, "sounds/Switch_On");
}

TEST(SettingsScreen, ThemesChangeTheTableAndAreStoredWhenTheScreenGoes) {
  for (int theme = 1; theme <= 3; ++theme) {
    SCOPED_TRACE(theme);
    // The start must differ from the theme that is tapped, or the tap would change nothing: theme
    // 1 starts from 3, themes 2 and 3 start from 1.
    const int start = theme == 1 ? 3 : 1;
    AppOptions options = LaterLaunchOptions();
    options.prepare = [start](ShellContext&, engine::SettingsStore& store) {
      LaterLaunch(store);
      store.SetInt("prevs_theme", start);
    };
    ShellApp app(options);
    ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
    EXPECT_TRUE(ToggleOn(app, "Theme" + std::to_string(start)));
    EXPECT_EQ(TablePicture(app), ThemeTable::PictureOf(start));
    // Empties the recording of the start and of the opening tap, so the exact list of clips below
    // holds only those of the theme tap.
    app.audio().Forget();
    ASSERT_TRUE(app.driver().Tap("Theme" + std::to_string(theme)));
    app.driver().Frames(1);
    EXPECT_EQ(TablePicture(app), "images/table_" + std::to_string(theme));
    EXPECT_EQ(app.Stored("olduser_theme_changed"), "1");
    // The theme switched off plays Switch_Off, the one switched on Switch_On.
    std::vector<std::string> clips;
    for (const auto& p : app.audio().Played()) clips.push_back(p.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"sounds/Switch_Off", "sounds/Switch_On"}));
    // The table and olduser_theme_changed follow the tap at once, but the theme itself is still
    // the old one in the store. It is written when the screen goes, as the check after Back shows.
    EXPECT_EQ(app.Stored("prevs_theme"), std::to_string(start));
    app.driver().Back();
    ASSERT_TRUE(BackInMainMenu(app));
    EXPECT_EQ(app.Stored("prevs_theme"), std::to_string(theme));
  }
}

// Back is never pressed here. The end of the inner block destroys the app with the settings still
// open, and the theme has to reach the store on that way too. The second app's options set no
// theme, so its 3 can come only from the shared folder.
TEST(SettingsScreen, TheThemeIsStoredAlsoWhenTheProgramEndsOnTheScreen) {
  auto folder = std::make_shared<TempFolder>();
  {
    ShellApp app(LaterLaunchOptions(), folder);
    ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
    ASSERT_TRUE(app.driver().Tap("Theme3"));
    app.driver().Frames(1);
  }
  ShellApp again(LaterLaunchOptions(), folder);
  ASSERT_TRUE(again.WaitForMainMenu());
  EXPECT_EQ(again.Stored("prevs_theme"), "3");
  EXPECT_EQ(TablePicture(again), "images/table_3");
}

// The report compares the options on leaving with those on opening; it does not count taps. Two
// taps on SetSound lead from 1 to 0 and back to 1 and add no entry, and the throw animation adds
// none even when changed. An entry carries the new value: help and vibration go from 0 to 1, the
// theme becomes 3.
TEST(SettingsScreen, LeavingReportsTheChangedOptionsOnlyThroughBack) {
  struct Case {
    std::string name;
    std::vector<std::string> taps;
    services::EventParams expected;
  };
  const std::vector<Case> cases = {
      {"nothing changed", {}, {{"Settings_Pressed", "1"}, {"backendid", "B-1"}}},
      {"only the throw animation", {"SetDiceAnim"}, {{"Settings_Pressed", "1"}, {"backendid", "B-1"}}},
      {"changed and back again", {"SetSound", "SetSound"}, {{"Settings_Pressed", "1"}, {"backendid", "B-1"}}},
      {"help, vibration and theme",
       {"SetHelp", "SetVibration", "Theme3"},
       {{"Settings_Pressed", "1"}, {"ShowPoints_changed", "1"}, {"Vibrations_changed", "1"}, {"Theme_changed", "3"},
        {"backendid", "B-1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellApp app(LaterLaunchOptions());
    ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
    for (const std::string& tap : c.taps) {
      ASSERT_TRUE(app.driver().Tap(tap));
      // A frame passes between the taps, so that two taps on the same switch are handled one after
      // the other.
      app.driver().Frames(1);
    }
    EXPECT_TRUE(Named(app.services.analytics.events, "EventSettingspressed").empty());
    app.driver().Back();
    ASSERT_TRUE(BackInMainMenu(app));
    const auto reports = Named(app.services.analytics.events, "EventSettingspressed");
    // Stops the test before reports[0] is read from an empty list, and also rules out a second
    // report for one visit.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].params, c.expected);
    EXPECT_EQ(Named(app.services.attribution.events, "EventSettingspressed").size(), 1u);
  }
}

// The manual is a detour from which the player comes back to the settings, and going there sends
// no report. The theme is stored all the same, since that hangs on the screen going away and not
// on Back.
TEST(SettingsScreen, LeavingForTheManualReportsNothingButStoresTheTheme) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
  ASSERT_TRUE(app.driver().Tap("Theme1"));
  ASSERT_TRUE(app.TapWhenReady("ButtonMenu Manual"));
  ASSERT_TRUE(Settled(app, "UI_Manual"));
  EXPECT_TRUE(Named(app.services.analytics.events, "EventSettingspressed").empty());
  EXPECT_EQ(app.Stored("prevs_theme"), "1");
}

TEST(SettingsScreen, TapticVibratesOnlyWithVibrationOn) {
  ShellApp app(LaterLaunchOptions());
  ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
  // The silent half below means something only if vibration is off at the start, so this is
  // checked first.
  ASSERT_EQ(Prefs::vibrationen, 0);
  Taptic::Notification(TapticPlugin::NotificationFeedback::Warning);
  Taptic::Selection();
  EXPECT_EQ(app.vibrator().Count(), 0);
  ASSERT_TRUE(app.driver().Tap("SetVibration"));
  app.driver().Frames(1);
  Taptic::Notification(TapticPlugin::NotificationFeedback::Success);
  Taptic::Impact(TapticPlugin::ImpactFeedback::Heavy);
  // Exactly two, one for each call after the switch: the two calls made while it was off are not
  // made up for, and switching vibration on does not vibrate by itself.
  EXPECT_EQ(app.vibrator().Count(), 2);
}

TEST(SettingsScreen, TheConsentButtonReportsAndOpensTheConsentDialog) {
  int consent_dialogs = 0;
  AppOptions options = LaterLaunchOptions();
  options.prepare = [&](ShellContext& context, engine::SettingsStore& store) {
    LaterLaunch(store);
    // The hook stands in for the dialog and only counts. It is set in prepare, and the counter is
    // declared before the app because the hook holds it by reference.
    context.hooks.editConsent = [&] { ++consent_dialogs; };
  };
  ShellApp app(options);
  ASSERT_TRUE(Open(app, "ButtonMenu Settings", "UI_Settings"));
  EXPECT_EQ(consent_dialogs, 0);
  ASSERT_TRUE(app.driver().Tap("ButtonConsent"));
  // No frame runs between the tap and this check, so the hook has to be called during the tap
  // itself.
  EXPECT_EQ(consent_dialogs, 1);
  const auto events = Named(app.services.analytics.events, "GDPROptions clicked");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].params, (services::EventParams{{"value", "1"}, {"backendid", "B-1"}}));
  // The click goes to both recorders, analytics and attribution, once each; the parameters are
  // compared only for analytics.
  EXPECT_EQ(Named(app.services.attribution.events, "GDPROptions clicked").size(), 1u);
}

}  // namespace
}  // namespace menu_test

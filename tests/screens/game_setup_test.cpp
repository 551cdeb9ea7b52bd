// The game setup, by taps: every rule option, the modes and their presets, the seats,
// leaving with the free-rules panel open, names, and what reaches the match start.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/core/utf8.h"
#include "platform/engine/engine.h"
#include "platform/ui/toggle.h"
#include "online/rooms/room_manager.h"
#include "play/controller/game.h"
#include "play/loader/game_loader.h"
#include "play/state/game_data.h"
#include "screen_app.h"
#include "shell/menu/menu_manager.h"
#include "shell/prefs.h"
#include "shell/screens/game_setup/game_setup.h"
#include "shell/hub/world.h"

namespace shell_test {
namespace {

using Field = int32_t Sim::RuleOptions::*;
using LoadCall = std::tuple<bool, bool, bool>;

// The store and the hook calls a match start would see.
struct SetupApp {
  // With realLoader the recorded start also loads the match.
  explicit SetupApp(AppOptions options = {}, std::shared_ptr<TempFolder> data = nullptr, bool realLoader = false)
      : app(WithHook(std::move(options), realLoader), std::move(data)) {}

  // Runs before app is built and adds to the caller's options a prepare step that installs the
  // recording hook. The lambdas keep this, so a SetupApp must stay where it was constructed and
  // must not be copied or moved.
  AppOptions WithHook(AppOptions options, bool realLoader) {
    // The caller's function is copied out first, because options.prepare is overwritten next and
    // the new function still has to call the old one.
    auto prepare = options.prepare;
    options.prepare = [this, prepare, realLoader](ShellContext& context, engine::SettingsStore& store) {
      // Without realLoader a start is only recorded and no match loads, so the setup screen stays
      // open for further checks.
      context.hooks.loadGame = [this, realLoader](bool m, bool c, bool i) {
        loads.emplace_back(m, c, i);
        // The call is already recorded at this point, so a missing loader skips the loading but
        // not the entry in loads.
        if (GameLoader* loader = realLoader ? GameLoader::Instance() : nullptr) loader->Load(m, c, i);
      };
      // The caller's step comes after the hook is in place and may be empty, as it is for default
      // options.
      if (prepare) prepare(context, store);
    };
    return options;
  }

  testkit::Driver& d() { return app.driver(); }
  // Also false when the node is missing or has no toggle, so a check that something is off proves
  // more when paired with a check that the node is active.
  bool On(std::string_view toggle) {
    engine::Node* n = d().Find(toggle);
    auto* t = n ? n->Get<ui::Toggle>() : nullptr;
    return t && t->is_on();
  }
  // Waits out the transition the tap starts.
  ::testing::AssertionResult TapAndSettle(std::string_view node) {
    // The tap's own result is returned, so a failed tap keeps its message and skips the wait. A
    // transition blocks touches while it runs, and a tap sent too early would be lost.
    auto tapped = app.TapWhenReady(node);
    if (tapped) d().RunUntil([&] { return !d().engine().input().touch_block(); });
    d().Frames(1);
    return tapped;
  }
  ::testing::AssertionResult OpenPanel() {
    // A successful tap alone does not prove that the panel opened, so the mode is checked too.
    // Needs an open setup screen, since GameSetup::instance is dereferenced.
    auto tapped = TapAndSettle("ButtonFreeRules");
    if (tapped && !GameSetup::instance->IsFreeMode()) return ::testing::AssertionFailure() << "the panel stayed shut";
    return tapped;
  }
  // Serves both for closing the free-rules panel and for leaving the screen; which of the two
  // happens depends on whether the panel is open.
  void BackAndSettle() {
    d().Back();
    d().RunUntil([&] { return !d().engine().input().touch_block(); });
    d().Frames(2);
  }
  // Clears the field as a person would and types a new name.
  ::testing::AssertionResult Rename(std::string_view field, std::string_view name) {
    auto tapped = app.TapWhenReady(field);
    if (!tapped) return tapped;
    const std::string shown = *d().Text(field);
    // One Backspace for each character, not each byte: a Cyrillic letter takes two bytes in UTF-8
    // but a single key press. An empty new name leaves the field cleared, and Enter then commits
    // it.
    for (size_t i = 0; i < core::utf8::Length(shown); ++i) d().engine().input().PushKey(engine::Key::Backspace);
    d().engine().input().PushText(std::string(name));
    d().engine().input().PushKey(engine::Key::Enter);
    d().Frames(1);
    return ::testing::AssertionSuccess();
  }

  ShellApp app;
  // One entry for each recorded start, in order, so an empty list means that no start was
  // requested.
  std::vector<LoadCall> loads;
};

// Builds options that write values into the store before the app uses it. The function is captured
// by copy, because prepare runs only later, when the app is built. It is called after the language
// key is written and can override that key.
AppOptions Stored(std::function<void(engine::SettingsStore&)> values, std::string language = "en") {
  AppOptions options;
  options.language = std::move(language);
  options.prepare = [values](ShellContext&, engine::SettingsStore& store) {
    store.SetInt("prevs_language", 1);
    values(store);
  };
  return options;
}

// The pointer to member lets one loop read whichever option a control is meant to change, as
// after.*tap.field.
struct RuleTap {
  std::string control;
  Field field;
  int32_t expected;
};

// From the first-run free rules of an English install, each tap changes one option.
const std::vector<RuleTap> kEveryRule = {
    {"ButtonDice", &Sim::RuleOptions::settings_diceCount, 6},
    {"ToggleWaterfall", &Sim::RuleOptions::settings_waterfall, 0},
    {"ToggleDiffPairs", &Sim::RuleOptions::settings_diffPairs, 0},
    {"ToggleOnePair", &Sim::RuleOptions::onepair, 1},
    {"ToggleTwoPair", &Sim::RuleOptions::twopair, 1},
    {"ToggleThreePair", &Sim::RuleOptions::threepair, 1},
    {"ToggleTwoTripple", &Sim::RuleOptions::twotripple, 1},
    {"ButtonOnePair", &Sim::RuleOptions::settings_1pair, 0},
    {"ButtonTwoPair", &Sim::RuleOptions::settings_2pair, 0},
    {"ButtonThreePair", &Sim::RuleOptions::settings_3pair, 0},
    {"ButtonStreets", &Sim::RuleOptions::street_is_1to5, 1},
    {"ButtonBonus", &Sim::RuleOptions::settings_bonus, 1},
    {"ButtonFullHouse", &Sim::RuleOptions::settings_fullhouse, 0},
    {"ButtonQuintra", &Sim::RuleOptions::settings_quintra, 1},
    {"ButtonDrilling", &Sim::RuleOptions::settings_drilling, 0},
    {"ButtonVierling", &Sim::RuleOptions::settings_vierling, 0},
    {"ButtonPoker", &Sim::RuleOptions::settings_poker, 2},
};

// ChangedFields sees only what is listed here. A new rule option must be added, or a control that
// alters it by mistake would go unnoticed.
const Field kAllFields[] = {
    &Sim::RuleOptions::settings_diceCount, &Sim::RuleOptions::settings_diffPairs, &Sim::RuleOptions::settings_waterfall,
    &Sim::RuleOptions::settings_1pair,     &Sim::RuleOptions::settings_2pair,     &Sim::RuleOptions::settings_3pair,
    &Sim::RuleOptions::settings_poker,     &Sim::RuleOptions::settings_bonus,     &Sim::RuleOptions::settings_fullhouse,
    &Sim::RuleOptions::settings_quintra,   &Sim::RuleOptions::settings_drilling,  &Sim::RuleOptions::settings_vierling,
    &Sim::RuleOptions::street_is_1to5,     &Sim::RuleOptions::threepair,          &Sim::RuleOptions::twopair,
    &Sim::RuleOptions::onepair,            &Sim::RuleOptions::twotripple,
};

// Complements the check of the expected value: a result of exactly 1 shows that a tap changed its
// own option and left the others alone.
int ChangedFields(const Sim::RuleOptions& a, const Sim::RuleOptions& b) {
  int n = 0;
  for (Field f : kAllFields) n += a.*f != b.*f ? 1 : 0;
  return n;
}

// The stored keys of each option: the rule field and its free-rules copy.
const std::vector<std::tuple<Field, std::string, std::string>> kStoredRules = {
    {&Sim::RuleOptions::settings_diceCount, "prevs_settings_dicecount", "prevs_usersettings_dicecount"},
    {&Sim::RuleOptions::settings_waterfall, "prevs_settings_waterfall", "prevs_usersettings_waterfall"},
    {&Sim::RuleOptions::settings_diffPairs, "prevs_settings_diffpairs", "prevs_usersettings_diffpairs"},
    {&Sim::RuleOptions::settings_1pair, "prevs_settings_1pair", "prevs_usersettings_1pair"},
    {&Sim::RuleOptions::settings_2pair, "prevs_settings_2pair", "prevs_usersettings_2pair"},
    {&Sim::RuleOptions::settings_3pair, "prevs_settings_3pair", "prevs_usersettings_3pair"},
    {&Sim::RuleOptions::settings_poker, "prevs_settings_poker", "prevs_usersettings_poker"},
    {&Sim::RuleOptions::settings_bonus, "prevs_settings_bonus", "prevs_usersettings_bonus"},
    {&Sim::RuleOptions::settings_fullhouse, "prevs_settings_fullhouse", "prevs_usersettings_fullhouse"},
    {&Sim::RuleOptions::settings_quintra, "prevs_settings_quintra", "prevs_usersettings_quintra"},
    {&Sim::RuleOptions::settings_drilling, "prevs_settings_drilling", "prevs_usersettings_drilling"},
    {&Sim::RuleOptions::settings_vierling, "prevs_settings_vierling", "prevs_usersettings_vierling"},
    {&Sim::RuleOptions::street_is_1to5, "prevs_street_1to5", "prevs_userstreet_1to5"},
    {&Sim::RuleOptions::onepair, "prevs_onepair", "prevs_useronepair"},
    {&Sim::RuleOptions::twopair, "prevs_twopair", "prevs_usertwopair"},
    {&Sim::RuleOptions::threepair, "prevs_threepair", "prevs_userthreepair"},
    {&Sim::RuleOptions::twotripple, "prevs_twotripple", "prevs_usertwotripple"},
};

TEST(GameSetupByTaps, EveryOptionReachesTheStartAndSurvivesARelaunch) {
  // Held outside the block so that the data folder outlives the first app. The block itself ends
  // that app before the second one starts on the same folder.
  std::shared_ptr<TempFolder> data;
  Sim::RuleOptions chosen;
  {
    // The real loader is needed here, because the rules are later read back from the running
    // match.
    SetupApp s({}, nullptr, true);
    ASSERT_TRUE(OpenGameSetup(s.app));
    EXPECT_EQ(Prefs::modus, Prefs::MODUS_USER);
    ASSERT_TRUE(s.Rename("Name1", "Anna"));
    ASSERT_TRUE(s.TapAndSettle("P3Toggle (2)"));
    // A cleared human name becomes the seat's number, which is why Player 3 is expected in the
    // match and in the store below.
    ASSERT_TRUE(s.Rename("Name3", ""));
    ASSERT_TRUE(s.TapAndSettle("Toggle_Difficulty_3"));
    // The level is counted from 0 while the toggles are numbered from 1, so the third toggle
    // stores 2.
    EXPECT_EQ(Prefs::kiSkill, 2);

    ASSERT_TRUE(s.OpenPanel());
    // The order matters: ButtonDice comes first and switches to six dice, which brings up the rows
    // for three pairs, two triples and poker that later taps need.
    for (const RuleTap& tap : kEveryRule) {
      const Sim::RuleOptions before = Prefs::GetRuleOptions();
      ASSERT_TRUE(s.TapAndSettle(tap.control));
      const Sim::RuleOptions after = Prefs::GetRuleOptions();
      EXPECT_EQ(after.*tap.field, tap.expected) << tap.control;
      EXPECT_EQ(ChangedFields(before, after), 1) << tap.control;
    }
    chosen = Prefs::GetRuleOptions();
    // The panel covers the start button until Back closes it.
    EXPECT_FALSE(s.d().Tap("ButtonStart"));
    s.BackAndSettle();
    EXPECT_FALSE(GameSetup::instance->IsFreeMode());
    ASSERT_TRUE(s.app.TapWhenReady("ButtonStart"));
    ASSERT_TRUE(s.d().RunUntil([&] { return !s.loads.empty(); }));
    EXPECT_EQ(s.loads, (std::vector<LoadCall>{{false, false, false}}));
    // The start hook fires well before the match is ready, so the frame may be read only after
    // setup is complete.
    ASSERT_TRUE(s.d().RunUntil([] { return Game::getInstance()->SetupStatus == SetupStatus::SetupComplete; }, 2000));
    EXPECT_FALSE(s.app.SceneLoaded("UI_Game_Setup"));

    // What the match was started with, read from its verified frame.
    const Sim::Frame* frame = RoomManager::Runners().Current()->VerifiedFrame();
    ASSERT_NE(frame, nullptr);
    const Sim::RuntimeConfig& config = frame->Settings();
    EXPECT_EQ(Sim::RuleOptionsOf(config), chosen);
    EXPECT_EQ(config.KILevel, 2);
    // Two people and one computer seat make three players; the fourth seat is off.
    EXPECT_EQ(config.MaxPlayer, 3);
    EXPECT_TRUE(config.FillRoomWithBots);
    std::vector<std::pair<std::string, int32_t>> blocks;
    // Slots are filled by people alone and without gaps, while id keeps the seat index. Seats 1
    // and 3 therefore take slots 0 and 1 with ids 0 and 2.
    for (int32_t slot = 0; slot < 2; ++slot) {
      const Sim::RuntimePlayer* block = frame->GetPlayerData(lockstep::PlayerRef::FromSlot(slot));
      ASSERT_NE(block, nullptr) << slot;
      blocks.emplace_back(block->DisplayName.value_or("(none)"), block->id);
    }
    EXPECT_EQ(blocks, (std::vector<std::pair<std::string, int32_t>>{{"Anna", 0}, {"Player 3", 2}}));

    // In free mode each choice is stored twice, as the rule in force and as the free-rules copy.
    // The copy is what brings the choices back after a preset has replaced the rules in force.
    for (const auto& [field, key, copy] : kStoredRules) {
      EXPECT_EQ(s.app.Stored(key), std::to_string(chosen.*field)) << key;
      EXPECT_EQ(s.app.Stored(copy), std::to_string(chosen.*field)) << copy;
    }
    EXPECT_EQ(s.app.Stored("prevs_kiSkill"), "2");
    EXPECT_EQ(s.app.Stored("prevs_modus"), "3");
    const std::string kinds[] = {"2", "1", "2", "0"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.app.Stored("prevs_gegnerart" + std::to_string(i) + "neu"), kinds[i]);
    EXPECT_EQ(s.app.Stored("prevs_opponentName1"), "Anna");
    EXPECT_EQ(s.app.Stored("prevs_opponentName3"), "Player 3");
    EXPECT_EQ(s.app.Stored("prevs_opponentName3Input"), "Player 3");
    // The argument counts people, not seats: index 1 is the second person, who sits in seat 3.
    EXPECT_EQ(Prefs::GetHumanName(0), "Anna");
    EXPECT_EQ(Prefs::GetHumanName(1), "Player 3");
    // Taken before the block ends, since otherwise the folder would go with the app that owns it.
    data = s.app.data;
  }

  // Only the data folder is handed over, with no prepared values, so what the screen shows now
  // must come from what the first run saved.
  SetupApp again({}, data);
  ASSERT_TRUE(OpenGameSetup(again.app));
  EXPECT_EQ(Prefs::GetRuleOptions(), chosen);
  EXPECT_EQ(again.app.Text("Name1"), "Anna");
  EXPECT_EQ(again.app.Text("Name2"), "Oliver");
  EXPECT_EQ(again.app.Text("Name3"), "Player 3");
  for (const char* on : {"P1Toggle (2)", "P2Toggle (1)", "P3Toggle (2)", "P4Toggle", "Toggle_Difficulty_3",
                         "Toggle_GameMode_4", "ToggleThreePair", "ToggleTwoTripple", "ToggleOnePair", "ToggleTwoPair"}) {
    EXPECT_TRUE(again.On(on)) << on;
  }
  EXPECT_FALSE(again.On("ToggleWaterfall"));
  EXPECT_FALSE(again.On("ToggleDiffPairs"));
  EXPECT_TRUE(again.d().IsActive("Dice6"));
  EXPECT_FALSE(again.d().IsActive("Dice5"));
  // The texts translate stored option values: a settings_poker of 2 reads 30, and a settings_bonus
  // of 1 reads 50.
  EXPECT_EQ(again.app.Text("PokerValue"), "30");
  EXPECT_EQ(again.app.Text("StreetsValue"), "Fixed straights");
  EXPECT_EQ(again.app.Text("BonusValue"), "50");
  EXPECT_EQ(again.app.Text("FullHouseValue"), "Sum");
}

struct PresetCase {
  std::string name;
  std::string toggle;  // tapped; empty: the stored mode is shown as it is
  int32_t storedModus;
  std::string caption;
  Sim::RuleOptions rules;
};

// Reads the rules that a mode sets by applying it for a moment. Only modus is put back, by plain
// assignment, and other changes made by SetModus stay. That makes no difference to the one caller,
// which passes the mode already in force.
Sim::RuleOptions Preset(int32_t m) {
  const int32_t saved = Prefs::modus;
  Prefs::SetModus(m);
  const Sim::RuleOptions o = Prefs::GetRuleOptions();
  Prefs::modus = saved;
  return o;
}

TEST(GameSetupModes, PresetModesApplyTheirRulesAndRefuseEveryRuleControl) {
  Sim::RuleOptions classic;  // the defaults are the classic rules
  classic.threepair = 0;
  // The values follow the member order of RuleOptions, so reordering its members would change
  // their meaning without a compile error. The two presets differ in the first, the seventh and
  // the last four values.
  Sim::RuleOptions six{6, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1};
  Sim::RuleOptions five{5, 1, 1, 0, 0, 0, 3, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0};
  const std::vector<PresetCase> cases = {
      {"classic tapped", "Toggle_GameMode_1", Prefs::MODUS_USER, "Classic rules", classic},
      {"six dice tapped", "Toggle_GameMode_3", Prefs::MODUS_USER, "Six dice", six},
      {"stored five-dice preset", "", Prefs::MODUS_5, "Five dice", five},
  };
  for (const PresetCase& c : cases) {
    SetupApp s(Stored([&](engine::SettingsStore& store) { store.SetInt("prevs_modus", c.storedModus); }));
    ASSERT_TRUE(OpenGameSetup(s.app)) << c.name;
    if (!c.toggle.empty()) {
      ASSERT_TRUE(s.TapAndSettle(c.toggle)) << c.name;
    }
    EXPECT_EQ(Prefs::GetRuleOptions(), c.rules) << c.name;
    // Applying the current mode again must give the same rules, which ties the rules on screen to
    // the mode itself and not to leftovers from free mode.
    EXPECT_EQ(Preset(Prefs::modus), c.rules) << c.name;
    EXPECT_EQ(s.app.Text("ModusCaption"), c.caption) << c.name;
    // The five-dice preset shows only while it is the stored mode, and is never chosen.
    EXPECT_EQ(s.d().IsActive("Toggle_GameMode_2"), c.storedModus == Prefs::MODUS_5) << c.name;
    EXPECT_FALSE(s.d().Tap("Toggle_GameMode_2")) << c.name;
    EXPECT_FALSE(s.d().Tap("ButtonFreeRules")) << c.name;
    // Even with the panel pulled in by force, no rule control takes a tap.
    GameSetup::instance->Freepressed();
    // Gives the panel time to come in, so that the refused taps below are due to the preset and
    // not to controls still off screen.
    s.d().Seconds(0.5);
    for (const RuleTap& tap : kEveryRule) EXPECT_FALSE(s.d().Tap(tap.control)) << c.name << " " << tap.control;
    EXPECT_EQ(Prefs::GetRuleOptions(), c.rules) << c.name;
  }
}

// Walks through two ways of losing free rules: a preset must only hide them, whereas going down to
// five dice must really switch off the rows that need six.
TEST(GameSetupModes, FreeRulesComeBackAfterAPresetAndFiveDiceDropTheSixDiceRows) {
  SetupApp s;
  ASSERT_TRUE(OpenGameSetup(s.app));
  ASSERT_TRUE(s.OpenPanel());
  // ButtonDice has to be tapped first, because the next three controls are shown only with six
  // dice.
  for (const char* control : {"ButtonDice", "ToggleThreePair", "ToggleTwoTripple", "ButtonPoker", "ButtonQuintra"}) {
    ASSERT_TRUE(s.TapAndSettle(control)) << control;
  }
  const Sim::RuleOptions free = Prefs::GetRuleOptions();
  s.BackAndSettle();
  ASSERT_TRUE(s.TapAndSettle("Toggle_GameMode_1"));
  // Shows that the preset really replaced the rules; otherwise the comparison with free below
  // would pass even if nothing had been restored.
  EXPECT_EQ(Prefs::GetRuleOptions().settings_diceCount, 5);
  ASSERT_TRUE(s.TapAndSettle("Toggle_GameMode_4"));
  EXPECT_EQ(Prefs::GetRuleOptions(), free);

  ASSERT_TRUE(s.OpenPanel());
  for (const char* shown : {"ToggleThreePair", "ToggleTwoTripple", "ButtonPoker", "ButtonThreePair"}) {
    EXPECT_TRUE(s.d().IsActive(shown)) << shown;
  }
  ASSERT_TRUE(s.TapAndSettle("ButtonDice"));
  EXPECT_EQ(Prefs::settings_diceCount, 5);
  for (const char* hidden : {"ToggleThreePair", "ToggleTwoTripple", "ButtonPoker", "ButtonThreePair"}) {
    EXPECT_FALSE(s.d().IsActive(hidden)) << hidden;
  }
  // Both the rule in force and its free-rules copy must be cleared. If a copy kept its 1, the row
  // would be switched on again when free rules are next restored.
  EXPECT_EQ(Prefs::threepair, 0);
  EXPECT_EQ(Prefs::twotripple, 0);
  EXPECT_EQ(Prefs::userthreepair, 0);
  EXPECT_EQ(Prefs::usertwotripple, 0);
  // Back to six: the rows come back, switched off.
  ASSERT_TRUE(s.TapAndSettle("ButtonDice"));
  EXPECT_TRUE(s.d().IsActive("ToggleThreePair"));
  EXPECT_FALSE(s.On("ToggleThreePair"));
  EXPECT_FALSE(s.On("ToggleTwoTripple"));
}

// In kinds, 0 is an empty seat, 1 a computer and 2 a person. An empty seat's name is a single
// space, not an empty string.
struct SeatCase {
  std::string name;
  std::array<int, 4> kinds;
  std::string count;
  bool startTappable, solo, levels;
  std::array<std::string, 4> names;
};

// Default names are numbered by person and not by seat: with computer, human, off, human, seat 2
// is Player 1 and seat 4 is Player 2. Computers alone are enough to start, and one of them is
// enough to show the level panel.
TEST(GameSetupSeats, CountStartSoloNoteLevelsAndNames) {
  const std::vector<SeatCase> cases = {
      {"all off", {0, 0, 0, 0}, "0", false, false, false, {" ", " ", " ", " "}},
      {"one human", {2, 0, 0, 0}, "1", true, true, false, {"Player 1", " ", " ", " "}},
      {"computer, human, off, human", {1, 2, 0, 2}, "3", true, false, true, {"Robin", "Player 1", " ", "Player 2"}},
      {"only computers", {1, 1, 0, 0}, "2", false, false, true, {"Robin", "Oliver", " ", " "}},
  };
  for (const SeatCase& c : cases) {
    SetupApp s(Stored([&](engine::SettingsStore& store) {
      for (int i = 0; i < 4; ++i) store.SetInt("prevs_gegnerart" + std::to_string(i) + "neu", c.kinds[i]);
    }));
    ASSERT_TRUE(OpenGameSetup(s.app)) << c.name;
    EXPECT_EQ(s.app.Text("PlayerCount"), c.count) << c.name;
    EXPECT_EQ(static_cast<bool>(s.d().Tap("ButtonStart")), c.startTappable) << c.name;
    // Where the start button took the tap, a call may have been recorded. The hook loads no match,
    // so the checks that follow still read the same screen.
    s.loads.clear();
    EXPECT_EQ(s.d().IsActive("SoloText"), c.solo) << c.name;
    EXPECT_EQ(s.d().IsActive("DifficultyPanel"), c.levels) << c.name;
    for (int i = 0; i < 4; ++i) {
      const std::string field = "Name" + std::to_string(i + 1);
      EXPECT_EQ(Prefs::playerName[i], c.names[i]) << c.name << " " << i;
      // An off seat's name cannot be edited.
      if (c.kinds[i] == 0) {
        EXPECT_FALSE(s.d().Tap(field)) << c.name << " " << field;
      }
    }
  }
}

// Begins with one person and no computer, the state in which the level panel is hidden although a
// level is stored.
TEST(GameSetupSeats, TypedNamesAndTheLevelPanel) {
  SetupApp s(Stored([](engine::SettingsStore& store) {
    store.SetInt("prevs_kiSkill", 0);
    for (int i = 0; i < 4; ++i) store.SetInt("prevs_gegnerart" + std::to_string(i) + "neu", i == 0 ? 2 : 0);
  }));
  ASSERT_TRUE(OpenGameSetup(s.app));
  EXPECT_FALSE(s.d().IsActive("DifficultyPanel"));
  // The level panel appears with the stored level, though it was hidden at opening.
  ASSERT_TRUE(s.TapAndSettle("P2Toggle (1)"));
  EXPECT_TRUE(s.d().IsActive("DifficultyPanel"));
  EXPECT_TRUE(s.On("Toggle_Difficulty_1"));
  EXPECT_FALSE(s.On("Toggle_Difficulty_2"));

  // One character is too short for a name and the default stays, while two characters are
  // accepted, so the lower limit lies between these two inputs.
  ASSERT_TRUE(s.Rename("Name1", "A"));
  EXPECT_EQ(Prefs::playerName[0], "Player 1");
  ASSERT_TRUE(s.Rename("Name1", "Al"));
  EXPECT_EQ(Prefs::playerName[0], "Al");
  // A cleared computer name takes its default; a cleared human one the seat's number.
  ASSERT_TRUE(s.Rename("Name2", ""));
  EXPECT_EQ(Prefs::aiName[1], "Oliver");
  ASSERT_TRUE(s.TapAndSettle("P3Toggle (2)"));
  ASSERT_TRUE(s.Rename("Name3", ""));
  // The typed text and the name in use are kept separately, and clearing the field has to set
  // both.
  EXPECT_EQ(Prefs::playerNameInput[2], "Player 3");
  EXPECT_EQ(Prefs::playerName[2], "Player 3");

  // A name keeps 20 whole characters, typed in Latin or Cyrillic.
  for (const std::string& letter : {std::string("x"), std::string("Ж")}) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += letter;
    ASSERT_TRUE(s.Rename("Name1", hundred));
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += letter;
    EXPECT_EQ(Prefs::playerNameInput[0], twenty);
    EXPECT_EQ(s.app.Text("Name1"), twenty);
  }
}

TEST(GameSetupSeats, StoredNamesAreCutToTwentyCharactersWhenLoaded) {
  std::string long_name;
  for (int i = 0; i < 30; ++i) long_name += "Ё";
  SetupApp s(Stored([&](engine::SettingsStore& store) {
    store.SetString("prevs_opponentName1Input", long_name);
    store.SetString("prevs_opponentName1", long_name);
    // The Latin tail begins after thirty characters and has to vanish in the cut, so the same
    // prefix is expected for all three names.
    store.SetString("prevs_aiName2", long_name + "abc");
  }));
  // The setup screen is never opened, which shows that the cut happens when the settings are
  // loaded and not when a name is edited.
  ASSERT_TRUE(s.app.WaitForMainMenu());
  for (const std::string* name : {&Prefs::playerNameInput[0], &Prefs::playerName[0], &Prefs::aiName[1]}) {
    EXPECT_EQ(core::utf8::Length(*name), 20u);
    // Twenty letters of two bytes each make 40 bytes; substr counts bytes. The stored keys count
    // seats from 1 and the arrays from 0, so prevs_aiName2 lands in aiName[1].
    EXPECT_EQ(*name, long_name.substr(0, 40));
  }
}

TEST(GameSetupSeats, AHugeStoredNameStillSeatsThePersonInTheMatch) {
  // 5000 two-byte characters would not fit the 8192-byte player block.
  std::string huge;
  for (int i = 0; i < 5000; ++i) huge += "Ж";
  SetupApp s(Stored([&](engine::SettingsStore& store) {
               store.SetString("prevs_opponentName1Input", huge);
               store.SetString("prevs_opponentName1", huge);
             }),
             nullptr, true);
  ASSERT_TRUE(OpenGameSetup(s.app));
  ASSERT_TRUE(s.app.TapWhenReady("ButtonStart"));
  ASSERT_TRUE(s.d().RunUntil([] { return Game::getInstance()->SetupStatus == SetupStatus::SetupComplete; }, 2000));
  const Sim::Frame* frame = RoomManager::Runners().Current()->VerifiedFrame();
  ASSERT_NE(frame, nullptr);
  const Sim::RuntimePlayer* block = frame->GetPlayerData(lockstep::PlayerRef::FromSlot(0));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->DisplayName, huge.substr(0, 40));
  // Checks the seat as well as the name: it must belong to the local person and must not have been
  // handed to a bot.
  EXPECT_TRUE(GameData::player[0].me);
  EXPECT_FALSE(GameData::player[0].bot);
}

// Both ways out follow the same two steps. The first call closes the panel and keeps the screen,
// and the second leaves for the main menu, saving the level on the way.
TEST(GameSetupLeaving, BackAndInvitationCloseOnlyAnOpenPanel) {
  for (const bool invitation : {false, true}) {
    SetupApp s;
    ASSERT_TRUE(OpenGameSetup(s.app));
    ASSERT_TRUE(s.TapAndSettle("Toggle_Difficulty_1"));
    ASSERT_TRUE(s.OpenPanel());
    EXPECT_TRUE(MenuManager::keepback);
    // An invitation needs the same waiting as Back, because either may start a transition that
    // blocks touches.
    auto leave = [&] {
      if (invitation) {
        World::Invited();
        s.d().RunUntil([&] { return !s.d().engine().input().touch_block(); });
        s.d().Frames(2);
      } else {
        s.BackAndSettle();
      }
    };
    leave();
    ASSERT_TRUE(s.app.SceneLoaded("UI_Game_Setup")) << invitation;
    EXPECT_FALSE(GameSetup::instance->IsFreeMode()) << invitation;
    EXPECT_FALSE(MenuManager::keepback) << invitation;
    EXPECT_TRUE(s.d().IsActive("ButtonStart")) << invitation;
    leave();
    ASSERT_TRUE(s.app.WaitForScene("UI_Game_Setup", false)) << invitation;
    EXPECT_TRUE(s.app.WaitForMainMenu()) << invitation;
    EXPECT_EQ(s.app.Stored("prevs_kiSkill"), "0") << invitation;
    EXPECT_EQ(GameSetup::instance, nullptr) << invitation;
    // The accessor must return null as well once the screen is gone, and not hand back or create
    // an instance.
    EXPECT_EQ(GameSetup::getInstance(), nullptr) << invitation;
    EXPECT_TRUE(s.loads.empty()) << invitation;
  }
}

TEST(GameSetupLeaving, LeavingWithThePanelOpenClearsTheImmediateBack) {
  SetupApp s;
  ASSERT_TRUE(OpenGameSetup(s.app));
  ASSERT_TRUE(s.OpenPanel());
  // Unloading the scene directly bypasses Back, so the screen's own teardown has to reset
  // keepback. The flag is static and would otherwise carry over to the next screen.
  s.d().engine().scenes().Unload("UI_Game_Setup");
  s.d().Frames(2);
  EXPECT_FALSE(MenuManager::keepback);
  EXPECT_EQ(GameSetup::instance, nullptr);
}

TEST(GameSetupLeaving, ASecondStartOrALateBackIsIgnored) {
  SetupApp s;
  ASSERT_TRUE(OpenGameSetup(s.app));
  ASSERT_TRUE(s.app.TapWhenReady("ButtonStart"));
  ASSERT_TRUE(s.d().RunUntil([&] { return !s.loads.empty(); }));
  // Both presses go straight to the menu manager and so get past a touch block that would stop a
  // tap. The frames after them leave time for a second start or a scene change to show up.
  MenuManager::Pressed(7);
  MenuManager::Pressed(4);
  s.d().Frames(30);
  EXPECT_EQ(s.loads.size(), 1u);
  EXPECT_TRUE(s.app.SceneLoaded("UI_Game_Setup"));
}

TEST(GameSetupLeaving, QuittingTheAppSavesTheChoices) {
  SetupApp quitting;
  ASSERT_TRUE(OpenGameSetup(quitting.app));
  ASSERT_TRUE(quitting.TapAndSettle("Toggle_Difficulty_3"));
  // The tap changes the level in memory only and the store still holds the old value. The write
  // happens on quitting, which is why the same key is read before and after.
  EXPECT_EQ(quitting.app.Stored("prevs_kiSkill"), "1");
  quitting.d().engine().Quit();
  EXPECT_EQ(quitting.app.Stored("prevs_kiSkill"), "2");
}

}  // namespace
}  // namespace shell_test

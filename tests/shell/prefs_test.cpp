/*
 * Runs the static Prefs state against an in-memory SettingsStore, or in one case a real file. The
 * store decides which path Prefs::Init takes: without the language key it is a first run that
 * fills and stores defaults, with it the stored values are loaded and mended. Rule values then
 * flow from a preset or the free choices into the settings fields, and from there into
 * RuleOptions, a RuntimeConfig block and ClientRules. Because the Prefs fields outlive a test,
 * each test has to call Init before it relies on them.
 */
#include "shell/prefs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/atomic_file.h"
#include "platform/engine/settings_store.h"
#include "shell/globals.h"
#include "sim/client/client_rules.h"
#include "sim/client/text_lookup.h"
#include "sim/runtime_config.h"
#include "tests/shell/log_capture.h"
#include "tests/shell/temp_folder.h"

namespace {

using engine::SettingsStore;

// Gives each test its own empty store and captures the log. The Prefs fields themselves are static
// and are not reset here; only the next Init overwrites them.
class PrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Wraps the key in angle brackets, so a default that went through the lookup shows which key
    // was asked for and cannot be mistaken for stored text.
    TextLookup::Register([](std::string_view key) { return "<" + std::string(key) + ">"; });
  }
  void TearDown() override {
    // The lookup and the rule source are registered statically, so without this reset they would
    // carry over into the next test.
    TextLookup::Register({});
    ClientRules::SetSource({});
  }
  // A store that has seen one first run, so the next Init loads.
  void FirstRun(bool english = false) { Prefs::Init(store, english); }
  // Takes the load path only if the store already holds the language key, through FirstRun or set
  // by hand. On that path the language argument has no effect.
  void Reload() { Prefs::Init(store, false); }
  SettingsStore store;
  LogCapture quiet;
};

TEST_F(PrefsTest, FirstRunOnAnEnglishSystemStartsInFreeRules) {
  FirstRun(true);
  EXPECT_EQ(Prefs::modus, Prefs::MODUS_USER);
  EXPECT_EQ(Prefs::usersettings_diffPairs, 1);
  EXPECT_EQ(Prefs::usersettings_bonus, 0);
  EXPECT_EQ(Prefs::usersettings_quintra, 0);
  // The fallback of -1 is no valid mode, so a missing key cannot pass for a stored value.
  EXPECT_EQ(store.GetInt("prevs_modus", -1), 3);
}

TEST_F(PrefsTest, FirstRunOnAGermanSystemStartsClassic) {
  FirstRun(false);
  EXPECT_EQ(Prefs::modus, Prefs::MODUS_CLASSIC);
  EXPECT_EQ(Prefs::usersettings_diffPairs, 0);
  EXPECT_EQ(Prefs::usersettings_bonus, 1);
  EXPECT_EQ(Prefs::usersettings_quintra, 1);
}

// The two waterfall fields start as 0 and 1 here, the reverse of what a load with missing keys
// gives (1 and 0). Both sets of defaults are intended, so changing one must not drag the other
// along.
TEST_F(PrefsTest, FirstRunValuesAndWhatIsStored) {
  FirstRun();
  EXPECT_EQ(Prefs::settings_waterfall, 0) << "the first run differs from the load default";
  EXPECT_EQ(Prefs::usersettings_waterfall, 1);
  EXPECT_EQ(Prefs::diceLook, 0);
  EXPECT_EQ(Prefs::theme, 2);
  EXPECT_EQ(Prefs::backendAvatar, Globals::STANDARD_AVATAR);
  EXPECT_EQ(Prefs::kiSkill, 1);
  EXPECT_EQ(Prefs::gegnerart, (std::array<int32_t, 4>{2, 1, 0, 0}));
  EXPECT_EQ(Prefs::playerName[0], "<GameSetup_Placeholder1>");
  // Player names run one behind the computer names: seat 3 takes Opponent_Name3 as a player but
  // Opponent_Name4 as a computer, because player seat 0 uses the placeholder text instead.
  EXPECT_EQ(Prefs::playerName[3], "<Opponent_Name3>");
  EXPECT_EQ(Prefs::aiName[3], "<Opponent_Name4>");
  EXPECT_EQ(Prefs::backendName, "<BACKEND_GUEST>");
  // This key marks the first run as done; the next Init finds it and loads.
  EXPECT_EQ(store.GetInt(Prefs::kLanguageKey), 1);
  EXPECT_EQ(store.GetInt("prevs_gegnerart0neu", -1), 2);
  EXPECT_EQ(store.GetInt("prevs_settings_waterfall", -1), 0);
  EXPECT_EQ(store.GetString("prevs_opponentName2Input", "?"), "");
  EXPECT_FALSE(store.HasKey(Prefs::kThemeKey)) << "the theme screen writes the theme";
}

TEST_F(PrefsTest, LaterRunsLoadWhatWasStored) {
  FirstRun(true);
  store.SetInt("prevs_kiSkill", 2);
  store.SetString("prevs_opponentName2", "Oma");
  store.SetInt("prevs_theme", 3);
  // Changes the live field after the store was set, so the 2 expected below can only come from
  // loading.
  Prefs::kiSkill = 0;
  Prefs::Init(store, false);  // the language no longer matters
  EXPECT_EQ(Prefs::kiSkill, 2);
  EXPECT_EQ(Prefs::playerName[1], "Oma");
  EXPECT_EQ(Prefs::modus, 3);
  EXPECT_EQ(Prefs::theme, 3);
}

// With the language key alone in the store, Init takes the load path while every other key is
// missing. That separates the load defaults from the first-run ones.
TEST_F(PrefsTest, MissingKeysTakeTheLoadDefaults) {
  store.SetInt(Prefs::kLanguageKey, 1);
  Reload();
  EXPECT_EQ(Prefs::settings_waterfall, 1);
  EXPECT_EQ(Prefs::usersettings_waterfall, 0);
  EXPECT_EQ(Prefs::autoRoll, 1);
  EXPECT_EQ(Prefs::theme, 2);
  EXPECT_EQ(Prefs::helpLevel, Globals::PREFS_HELPLEVEL);
}

// Each case stores one bad or borderline value, reloads and reads the key back from the store, so
// it checks the mending and the rewriting together.
TEST_F(PrefsTest, OutOfRangeStoredValuesAreMendedAndRewritten) {
  struct Case {
    const char* key;
    int32_t stored;
    int32_t expected;
  };
  // Mending differs by key. Dice counts other than 5 or 6 become 5. An avatar outside the range
  // falls back to 4, so 9 gives 4 and not the nearer 8. Most of the rest end at the nearer bound,
  // such as poker 7 to 3 or kiSkill -2 to 0, but a waterfall of -3 becomes 1 while a street of -1
  // becomes 0. Rows like dice count 6, avatar 8 and poker 2 prove that valid values survive.
  const Case cases[] = {
      {"prevs_settings_dicecount", 7, 5},   {"prevs_settings_dicecount", 4, 5},
      {"prevs_usersettings_dicecount", 0, 5}, {"prevs_settings_dicecount", 6, 6},
      {"prevs_backendAvatar", 0, 4},        {"prevs_backendAvatar", 9, 4},
      {"prevs_backendAvatar", 8, 8},        {"prevs_street_1to5", 2, 1},
      {"prevs_street_1to5", -1, 0},         {"prevs_settings_quintra", 5, 1},
      {"prevs_settings_waterfall", -3, 1},  {"prevs_settings_diffpairs", 4, 1},
      {"prevs_settings_poker", 7, 3},       {"prevs_settings_poker", 2, 2},
      {"prevs_kiSkill", 5, 2},              {"prevs_kiSkill", -2, 0},
      {"prevs_modus", 9, 3},                {"prevs_gegnerart1neu", 7, 2},
      {"prevs_sound", 3, 1},
      {"prevs_animspeed", -5, 0},           {"prevs_userstreet_1to5", 9, 1},
  };
  for (const Case& c : cases) {
    // A fresh store for each case keeps the previous case's key from influencing this one.
    // FirstRun must follow, or the reload would find no language key and write first-run values
    // over the case.
    store = SettingsStore();
    FirstRun();
    store.SetInt(c.key, c.stored);
    Reload();
    // Loading rewrote the store at once with the mended value.
    EXPECT_EQ(store.GetInt(c.key, -100), c.expected) << c.key << "=" << c.stored;
  }
}

// The theme default is 2, so getting 1 from 0 and 3 from 12 shows clamping to the nearer bound
// rather than a fall back to the default.
TEST_F(PrefsTest, OutOfRangeThemeIsClamped) {
  FirstRun();
  store.SetInt(Prefs::kThemeKey, 0);
  Reload();
  EXPECT_EQ(Prefs::theme, 1);
  store.SetInt(Prefs::kThemeKey, 12);
  Reload();
  EXPECT_EQ(Prefs::theme, 3);
}

TEST_F(PrefsTest, DiceLookAlwaysLoadsAsZero) {
  FirstRun();
  store.SetInt("prevs_dicelook", 1);
  Reload();
  EXPECT_EQ(Prefs::diceLook, 0);
}

// A value of the wrong kind counts as missing: text under the sound key gives the default 1, and a
// number under a name key gives the looked-up name.
TEST_F(PrefsTest, WrongTypedAndEmptyStoredValues) {
  FirstRun();
  store.SetString("prevs_sound", "loud");
  store.SetString("prevs_opponentName1", "");
  store.SetInt("prevs_aiName2", 5);
  Reload();
  EXPECT_EQ(Prefs::sound, 1);
  EXPECT_EQ(Prefs::playerName[0], "<GameSetup_Placeholder1>");
  EXPECT_EQ(Prefs::aiName[1], "<Opponent_Name2>");
}

TEST_F(PrefsTest, DamagedSettingsFileGivesTheFirstRunDefaults) {
  TempFolder dir;
  const auto file = dir.path / "settings.json";
  // The text is cut off after the language key. Had the store kept that readable part, Init would
  // load instead of starting a first run.
  ASSERT_EQ(core::WriteFileAtomically(file, "{\"prevs_language\": 1, \"prevs_modus\": "), "");
  SettingsStore fromFile = SettingsStore::OpenFile(file);
  Prefs::Init(fromFile, true);
  EXPECT_EQ(Prefs::modus, 3) << "first-run value of an English system";
  EXPECT_EQ(Prefs::settings_waterfall, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path / "settings.json.damaged"));
  // Nothing in this test calls Save, so finding the values through a second store proves that Init
  // wrote them to disk itself.
  const SettingsStore rewritten = SettingsStore::OpenFile(file);
  EXPECT_EQ(rewritten.GetInt("prevs_language"), 1);
  EXPECT_EQ(rewritten.GetInt("prevs_modus", -1), 3);
  EXPECT_GE(quiet.Count(core::log::Level::Warning), 1u);
}

// --- Rule presets ------------------------------------------------------------------------

TEST_F(PrefsTest, PresetsSetEveryRuleField) {
  FirstRun();
  struct Case {
    int32_t mode;
    Sim::RuleOptions expected;
  };
  // Maps a row of 16 numbers to the rule fields by position, so the order here and in the table
  // below must stay the same. The row for mode 2 starts with 6, 1, 1: six dice, waterfall 1,
  // diffPairs 1. The street rule is not in the row and is expected to be 0 in all three presets.
  auto options = [](std::array<int32_t, 16> v) {
    Sim::RuleOptions o;
    o.settings_diceCount = v[0];
    o.settings_waterfall = v[1];
    o.settings_diffPairs = v[2];
    o.settings_1pair = v[3];
    o.settings_2pair = v[4];
    o.settings_3pair = v[5];
    o.settings_poker = v[6];
    o.settings_bonus = v[7];
    o.settings_fullhouse = v[8];
    o.settings_quintra = v[9];
    o.settings_drilling = v[10];
    o.settings_vierling = v[11];
    o.onepair = v[12];
    o.twopair = v[13];
    o.threepair = v[14];
    o.twotripple = v[15];
    o.street_is_1to5 = 0;
    return o;
  };
  const Case cases[] = {
      {0, options({5, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0})},
      {1, options({5, 1, 1, 0, 0, 0, 3, 0, 1, 0, 1, 1, 0, 0, 0, 0})},
      {2, options({6, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1})},
  };
  for (const Case& c : cases) {
    // Starts from the opposite value, so the expected 0 proves that the preset resets the street
    // rule rather than leaving it alone.
    Prefs::street_is_1to5 = 1;
    Prefs::SetModus(c.mode);
    EXPECT_EQ(Prefs::GetRuleOptions(), c.expected) << "mode " << c.mode;
  }
}

TEST_F(PrefsTest, FreeRulesModeCopiesTheFreeChoicesAndOtherModesChangeNothing) {
  FirstRun();
  Prefs::usersettings_diceCount = 6;
  Prefs::usersettings_waterfall = 0;
  Prefs::usersettings_diffPairs = 1;
  Prefs::usersettings_1pair = 0;
  Prefs::usersettings_poker = 2;
  Prefs::usersettings_quintra = 0;
  Prefs::useronepair = 1;
  Prefs::userthreepair = 1;
  Prefs::userstreet_is_1to5 = 1;
  // A decoy: userpoker is 3 while usersettings_poker is 2, so a mix-up of the two fields shows in
  // the result.
  Prefs::userpoker = 3;
  Prefs::SetModus(Prefs::MODUS_USER);
  const Sim::RuleOptions free = Prefs::GetRuleOptions();
  EXPECT_EQ(free.settings_diceCount, 6);
  EXPECT_EQ(free.settings_waterfall, 0);
  EXPECT_EQ(free.settings_diffPairs, 1);
  EXPECT_EQ(free.settings_1pair, 0);
  EXPECT_EQ(free.settings_poker, 2) << "the free poker choice, not userpoker";
  EXPECT_EQ(free.settings_quintra, 0);
  EXPECT_EQ(free.onepair, 1);
  EXPECT_EQ(free.twopair, 0);
  EXPECT_EQ(free.threepair, 1);
  EXPECT_EQ(free.street_is_1to5, 1);
  // The modes run from 0 to 3. A number on either side must leave the rule fields as the last
  // valid mode set them.
  Prefs::SetModus(4);
  Prefs::SetModus(-1);
  EXPECT_EQ(Prefs::GetRuleOptions(), free);
}

TEST_F(PrefsTest, OnlineMatchesAlwaysUseTheClassicPreset) {
  FirstRun();
  // Sets the field without SetModus, so no preset is applied yet and SetModusForMatch has to do
  // it.
  Prefs::modus = Prefs::MODUS_6;
  Prefs::SetModusForMatch(true);
  EXPECT_EQ(Prefs::settings_diceCount, 5);
  EXPECT_EQ(Prefs::settings_diffPairs, 0);
  // Getting six dice back here shows that the online call replaced the rule fields but kept the
  // chosen mode.
  Prefs::SetModusForMatch(false);
  EXPECT_EQ(Prefs::settings_diceCount, 6);
}

TEST_F(PrefsTest, CopySettingsToFillsEveryRuleFieldAndFeedsTheClientModel) {
  FirstRun();
  Prefs::SetModus(Prefs::MODUS_6);
  // The preset for mode 2 sets poker and the street rule to 0. With other values here, the block
  // can only match if the live fields are copied rather than the preset.
  Prefs::settings_poker = 2;
  Prefs::street_is_1to5 = 1;
  Sim::RuntimeConfig block;
  // Seed is no rule field, so its 77 must survive the copy, while the dice count of 0 set next
  // must be replaced.
  block.Seed = 77;
  block.settings_diceCount = 0;
  Prefs::CopySettingsTo(block);
  EXPECT_EQ(Sim::RuleOptionsOf(block), Prefs::GetRuleOptions());
  EXPECT_EQ(block.settings_poker, 2);
  EXPECT_EQ(block.street_is_1to5, 1);
  EXPECT_EQ(block.Seed, 77);
  EXPECT_EQ(ClientRules::Current(), Prefs::GetRuleOptions());
  Prefs::settings_diceCount = 5;
  EXPECT_EQ(ClientRules::Current().settings_diceCount, 5) << "read live, never a stale copy";
  // The comma expression assigns first and asks afterwards. The flag reads inverted: 0 means
  // waterfall is on.
  EXPECT_TRUE((Prefs::settings_waterfall = 0, Prefs::IsWaterfall()));
}

// --- Seats and the saved game ------------------------------------------------------------

TEST_F(PrefsTest, SeatQueries) {
  FirstRun();
  // CountOpponents is the number of taken seats less one for the player, so a table with no one
  // seated gives -1 and not 0.
  Prefs::gegnerart = {0, 0, 0, 0};
  EXPECT_EQ(Prefs::CountOpponents(), -1);
  // Seat kinds are 0 for empty, 1 for computer and 2 for human. Three seats are taken here, which
  // gives 3 - 1 = 2 opponents, two humans and one computer.
  Prefs::gegnerart = {1, 2, 0, 2};
  Prefs::playerName = {"A", "B", "C", "D"};
  Prefs::aiName = {"KA", "KB", "KC", "KD"};
  EXPECT_EQ(Prefs::CountOpponents(), 2);
  EXPECT_EQ(Prefs::CountHumans(), 2);
  EXPECT_EQ(Prefs::CountKIs(), 1);
  EXPECT_EQ(Prefs::GetHumanIndex(0), 1);
  // The second human sits in seat 3, yet the index is 2: seat 2 is empty, and seat 3 is the third
  // taken one. The name lookup below still returns that seat's own name, D.
  EXPECT_EQ(Prefs::GetHumanIndex(1), 2);
  // There is no third human, so the index falls back to 0. That equals a real index, so callers
  // need to check the count first.
  EXPECT_EQ(Prefs::GetHumanIndex(2), 0);
  EXPECT_EQ(Prefs::GetBotIndex(0), 0);
  EXPECT_EQ(Prefs::GetHumanName(1), "D");
  EXPECT_EQ(Prefs::GetHumanName(2), "HUMAN");
  EXPECT_EQ(Prefs::GetAIName(0), "KA");
  EXPECT_EQ(Prefs::GetAIName(1), "CPU");
  EXPECT_TRUE(Prefs::IsHumanPlayer(3));
  EXPECT_FALSE(Prefs::IsHumanPlayer(0));
  EXPECT_FALSE(Prefs::IsHumanPlayer(-1));
  EXPECT_FALSE(Prefs::IsHumanPlayer(4));
  Prefs::animSpeed = 1;
  EXPECT_EQ(Prefs::GetDiceSpeed(), 0.7f);
  EXPECT_EQ(Prefs::GetAnimSpeed(), 2.2f);
}

TEST_F(PrefsTest, SavedGameIsLeftAloneOnline) {
  FirstRun();
  Prefs::saveGame = "{\"Categories\": []}";
  Prefs::saveGameAvailable = 1;
  // Available needs both the flag and saved text, while SaveGameRunning is content with the flag,
  // as the end of this test shows.
  EXPECT_TRUE(Prefs::SaveGameAvailable());
  EXPECT_FALSE(Prefs::SaveGameAllowedAndAvailable(true));
  EXPECT_TRUE(Prefs::SaveGameAllowedAndAvailable(false));
  // The second argument says that the match is online; the saved game of a local match must then
  // stay untouched.
  Prefs::ClearSaveGame(true, true);
  EXPECT_TRUE(Prefs::SaveGameAvailable());
  Prefs::ClearSaveGame(true, false);
  EXPECT_FALSE(Prefs::SaveGameRunning());
  EXPECT_EQ(store.GetString("prevs_saveGame", "?"), "");
  // Sets and stores the flag, but there is no text until something is saved.
  Prefs::StartNewGame(false);
  EXPECT_TRUE(Prefs::SaveGameRunning());
  EXPECT_FALSE(Prefs::SaveGameAvailable()) << "running, but nothing saved yet";
  EXPECT_EQ(store.GetInt("prevs_saveGameAvailable"), 1);
}

TEST_F(PrefsTest, StatisticsDefaultsAndStoredValues) {
  FirstRun();
  // These values reach the store after Init, so only LoadStatistics can bring them into the
  // fields.
  store.SetInt(Prefs::StatsCounterKey("games", 2), 12);
  store.SetString(Prefs::StatsNameKey(1, 0), "Anna");
  store.SetInt("prevs_stats_punkte_1_0", 321);
  Prefs::LoadStatistics();
  EXPECT_EQ(Prefs::stats_games[2], 12);
  EXPECT_EQ(Prefs::stats_gameswon[0], 0);
  EXPECT_EQ(Prefs::stats_name[1][0], "Anna");
  EXPECT_EQ(Prefs::stats_punkte[1][0], 321);
  EXPECT_EQ(Prefs::stats_name[0][5], "Velora Games");
  // Places without a stored score get falling defaults: 200 for place 0, 190 for place 1, down to
  // 150 for place 5.
  for (int32_t i = 0; i < Prefs::kStatsPlaces; ++i)
    EXPECT_EQ(Prefs::stats_punkte[2][static_cast<size_t>(i)], 200 - 10 * i);
  EXPECT_EQ(Prefs::StatsCounterKey("gameswon", 0), "prevs_stats_gameswon0");
  EXPECT_EQ(Prefs::StatsNameKey(2, 5), "prevs_stats_name_2_5");
}

}  // namespace

#pragma once
// Everything the player sets up and keeps between runs, as one static record that screens
// read and write directly. Each field has one stored key with the prefix "prevs_"; Prefs
// loads them from the settings store, writes them back, applies rule presets and answers
// questions about the seats.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/rule_options.h"

namespace engine {
class SettingsStore;
}

struct Prefs {
  static constexpr int32_t LAYOUT_NEU = 0;
  static constexpr int32_t LAYOUT_VANILLA = 1;
  static constexpr int32_t ANIMATION_AN = 1;
  static constexpr int32_t ANIMATION_AUS = 0;

  static constexpr int32_t MODUS_CLASSIC = 0;
  static constexpr int32_t MODUS_5 = 1;
  static constexpr int32_t MODUS_6 = 2;
  static constexpr int32_t MODUS_USER = 3;

  static constexpr int32_t kSeats = 4;
  static constexpr int32_t kStatsSlots = 3;
  static constexpr int32_t kStatsPlaces = 6;
  // Seat names in whole characters (code points): longer ones would not fit the
  // player block a match start sends.
  static constexpr size_t kMaxNameLength = 20;

  // Seats.
  static inline std::array<std::string, kSeats> playerName;
  static inline std::array<std::string, kSeats> aiName;
  static inline std::array<std::string, kSeats> playerNameInput;
  static inline std::array<int32_t, kSeats> gegnerart{};  // Globals::GEGNER_AUS / _CPU / _MENSCH

  // Player and display.
  static inline std::string backendName;
  static inline int32_t backendAvatar = 0;
  static inline int32_t sound = 0;
  static inline int32_t vibrationen = 0;
  static inline int32_t helpLevel = 0;
  static inline int32_t kiSkill = 0;
  static inline int32_t showBestmove = 0;
  static inline int32_t autoRoll = 0;
  static inline int32_t layout = 0;
  static inline int32_t diceanimation = 0;
  static inline int32_t animSpeed = 0;
  static inline int32_t catIcons = 0;
  static inline int32_t diceLook = 0;
  static inline int32_t theme = 0;  // table theme 1..3, the hub's choice

  // The saved local match.
  static inline std::string saveGame;
  static inline int32_t saveGameAvailable = 0;

  // Rules of the next or running match.
  static inline int32_t modus = 0;
  static inline int32_t settings_diceCount = 0;
  static inline int32_t settings_waterfall = 0;
  static inline int32_t settings_diffPairs = 0;
  static inline int32_t settings_1pair = 0;
  static inline int32_t settings_2pair = 0;
  static inline int32_t settings_3pair = 0;
  static inline int32_t settings_poker = 0;
  static inline int32_t settings_bonus = 0;
  static inline int32_t settings_fullhouse = 0;
  static inline int32_t settings_quintra = 0;
  static inline int32_t settings_drilling = 0;
  static inline int32_t settings_vierling = 0;
  static inline int32_t onepair = 0;
  static inline int32_t twopair = 0;
  static inline int32_t threepair = 0;
  static inline int32_t twotripple = 0;
  static inline int32_t street_is_1to5 = 0;

  // The free-rules choices, kept while a preset mode is active.
  static inline int32_t usersettings_waterfall = 0;
  static inline int32_t usersettings_diceCount = 0;
  static inline int32_t usersettings_diffPairs = 0;
  static inline int32_t usersettings_1pair = 0;
  static inline int32_t usersettings_2pair = 0;
  static inline int32_t usersettings_3pair = 0;
  static inline int32_t usersettings_poker = 0;
  static inline int32_t usersettings_fullhouse = 0;
  static inline int32_t usersettings_drilling = 0;
  static inline int32_t usersettings_vierling = 0;
  static inline int32_t usersettings_bonus = 0;
  static inline int32_t usersettings_quintra = 0;
  static inline int32_t useronepair = 0;
  static inline int32_t usertwopair = 0;
  static inline int32_t userthreepair = 0;
  static inline int32_t usertwotripple = 0;
  static inline int32_t userstreet_is_1to5 = 0;
  static inline int32_t userpoker = 0;

  // Offline statistics per slot, and the top six per slot.
  static inline std::array<int32_t, kStatsSlots> stats_games{};
  static inline std::array<int32_t, kStatsSlots> stats_gameswon{};
  static inline std::array<int32_t, kStatsSlots> stats_quintra{};
  static inline std::array<int32_t, kStatsSlots> stats_bonus{};
  static inline std::array<std::array<std::string, kStatsPlaces>, kStatsSlots> stats_name;
  static inline std::array<std::array<int32_t, kStatsPlaces>, kStatsSlots> stats_punkte{};

  // Start-up, once the texts are loaded: the first run (no "prevs_language") writes the
  // first-run values, later runs load. Makes this record the client model's rule source.
  static void Init(engine::SettingsStore& store, bool systemLanguageIsEnglish);
  static void LoadPrefs();
  // Repairs stored values out of range; false when it changed anything.
  static bool CheckPrefs();
  static void SavePrefs();
  static void SaveGegner();
  // The stored seat kinds again (a match compacts them in memory).
  static void LoadGegner();
  static void LoadStatistics();

  // The rule preset of mode m; a mode outside 0..3 changes nothing.
  static void SetModus(int32_t m);
  // The preset a match starts with: always the classic one online.
  static void SetModusForMatch(bool online);

  static Sim::RuleOptions GetRuleOptions();
  // Into any settings block with fields of the rule options' names (the match settings).
  template <class Settings>
  static void CopySettingsTo(Settings& settings) {
    Sim::CopyRuleOptions(settings, GetRuleOptions());
  }
  static bool IsWaterfall() { return settings_waterfall == 0; }

  // Seats.
  static std::string CutName(std::string_view name);
  static int32_t CountOpponents();
  static int32_t CountHumans();
  static int32_t CountKIs();
  static bool IsHumanPlayer(int32_t seat);
  static int32_t GetHumanIndex(int32_t n);
  static int32_t GetBotIndex(int32_t n);
  static std::string GetHumanName(int32_t n);
  static std::string GetAIName(int32_t n);
  static int32_t GetFieldPos(int32_t player) { return player; }
  static float GetDiceSpeed() { return animSpeed == 1 ? 0.7f : 0.9f; }
  static float GetAnimSpeed() { return animSpeed == 0 ? 1.1f : 2.2f; }

  // The saved local match; online matches never touch it.
  static bool SaveGameAvailable() { return saveGameAvailable == 1 && !saveGame.empty(); }
  static bool SaveGameRunning() { return saveGameAvailable == 1; }
  static bool SaveGameAllowedAndAvailable(bool multiplayer) { return !multiplayer && SaveGameAvailable(); }
  static void ClearSaveGame(bool save, bool multiplayer);
  static void StartNewGame(bool multiplayer);

  // Keys of the statistics (written by the statistics update).
  static std::string StatsCounterKey(std::string_view counter, int32_t slot);  // "games", "gameswon", ...
  static std::string StatsNameKey(int32_t slot, int32_t place);
  static std::string StatsPunkteKey(int32_t slot, int32_t place);

  static constexpr std::string_view kLanguageKey = "prevs_language";
  static constexpr std::string_view kThemeKey = "prevs_theme";
};

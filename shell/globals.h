#pragma once
// Constants, shared counters of the running match and developer switches of the app. Read
// and written directly by every screen; nothing here is saved. Not for simulation code:
// the simulation draws only from its frame's random source.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/ease.h"

namespace engine {
class Node;
}

struct Globals {
  // Build and service switches.
  static inline bool IS_LIVE_VERSION = true;
  static inline bool IS_AMAZON_VERSION = false;
  static inline bool PLEXIVO_AN = true;
  static inline bool IS_APP = false;
  static inline bool IS_FLOW = false;

  // Match timing and sizes.
  static inline int32_t MAX_SAMPLE = 10;          // recorded throws per dice count
  static inline int32_t TIME_MULTIPLAYER = 60;    // turn seconds online (x 60 ticks)
  static inline int32_t FILL_ROOM_COUNTDOWN = 2;  // seconds before computer seats fill a room
  static inline int32_t MAX_AVATAR = 8;
  static inline int32_t STANDARD_AVATAR = 4;
  static inline std::array<int32_t, 3> MAXPOINTS = {450, 375, 671};  // reference totals per statistics slot

  // The running match; kept between matches.
  static inline int32_t playerCount = -1;
  static inline int32_t humanCount = -1;
  static inline int32_t currentPlayer = 0;
  static inline int32_t currentRoll = 0;

  // Developer modes.
  static inline bool MIT_TIMER = false;
  static inline int32_t SELFPLAY = 0;
  static inline bool CREATE_SAMPLES = false;
  static inline int32_t CREATE_SAMPLES_DICE_COUNT = 5;
  static inline bool ZZZ = false;

  // Easing curves of the dice moving to the keep row, the match loader's punch and the
  // hint toast.
  static inline engine::Ease Ease_Stacking = engine::Ease::OutSine;
  static inline engine::Ease Ease_Loading = engine::Ease::Linear;
  static inline engine::Ease Ease_Hint = engine::Ease::OutBounce;

  // Log channels of Debug.
  static inline bool LOG_STANDARD = true;
  static inline bool LOG_APP = true;
  static inline bool LOG_FLOW = false;
  static inline bool LOG_KI = false;
  static inline bool LOG_FREMDSDKS = false;
  static inline bool LOG_SIMULATION = false;

  // Settings-store defaults.
  static inline int32_t PREFS_KISKILL = 1;
  static inline int32_t PREFS_HELPLEVEL = 0;

  // Seat kinds of Prefs::gegnerart.
  static constexpr int32_t GEGNER_AUS = 0;
  static constexpr int32_t GEGNER_CPU = 1;
  static constexpr int32_t GEGNER_MENSCH = 2;
  // Return markers of the hub.
  static constexpr int32_t Old_Hauptmenu = 1;
  static constexpr int32_t Old_Profil = 2;
  static constexpr int32_t Old_Settings = 3;
  // Milestones of the analytics hub.
  static constexpr int32_t EVENT_WON = 0;
  static constexpr int32_t EVENT_SCORE_300 = 1;
  static constexpr int32_t EVENT_QUINTRA_WITH_1 = 2;
  // Special achievements.
  static constexpr int32_t ERFOLG_SNAKE_EYES = 0;
  static constexpr int32_t ERFOLG_QUINTRA = 1;
  static constexpr int32_t ERFOLG_WASTED_CHANCE = 2;
  static constexpr int32_t ERFOLG_DEVILS_DICE = 3;
  static constexpr int32_t ERFOLG_FULLEST_HOUSE = 4;

  static constexpr std::string_view TITLE_ID = "QNTRA";
  static constexpr std::string_view VELORA_GAMES_SITE = "https://www.veloragames.example/";
  static constexpr std::string_view VELORA_GAMES_FB_SITE = "https://social.veloragames.example/";
  static constexpr std::string_view VELORA_GAMES_LEGAL = "https://www.veloragames.example/legal";

  // Uniform in low..high, both ends included; high below low gives low.
  static int32_t random2(int32_t low, int32_t high);
  // Restarts the draws from a seed, so tests can repeat them.
  static void SeedRandom(uint64_t seed);
  // Destroys every child of a list's content node (they go at the end of the frame);
  // the content node itself stays.
  static void ClearScrollView(engine::Node& content);

  // Settles the switches once at start-up: the "app" marker's profile, else the "flow"
  // developer profile; a build that is still live then takes the live set.
  static void ApplyBuildProfile(bool hasAppMarker, bool hasFlowMarker);
};

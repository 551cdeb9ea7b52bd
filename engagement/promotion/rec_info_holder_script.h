#pragma once
// The rate question's counters, kept across scenes: launches that showed the promotion
// box, total play time, in how many launches the question was offered, and whether the
// player rated. A rating is also kept in a key of its own, so a later set with a higher
// retention does not ask a rater again.
#include <string>

#include "platform/engine/behaviour.h"

namespace RecGamesModule {

class RecInfoHolderScript : public engine::Behaviour {
 public:
  static constexpr const char* KEY_LAUNCH_NR = "RecGamesLaunchNr";
  static constexpr const char* KEY_PLAY_TIME = "RecGamesPlaytime";
  static constexpr const char* KEY_IGNORED_RATES = "RecGamesIgnoredRates";
  static constexpr const char* KEY_CURRENT_GAME_VERSION = "RecGamesCurrentVersion";
  static constexpr const char* KEY_LAST_RATED_STARS = "RecGamesLastStars";
  static constexpr const char* KEY_MAX_IGNORE = "RecGamesIgnoreMaxValue";
  static constexpr const char* KEY_RTG_ACTIVE = "RecGamesRTGActive";
  static constexpr const char* KEY_RTG_FORCE = "RecGamesRTGForce";
  static constexpr const char* KEY_RTG_MIN_LAUNCHES = "RecGamesRTGMinLaunches";
  static constexpr const char* KEY_RTG_MIN_SECS = "RecGamesRTGMinSecs";
  static constexpr const char* KEY_NATIVE_IOS_DIALOG = "NativeIOSDialog";
  static constexpr const char* KEY_IOS_NEW_VER_RESET = "iOSNewVerReset";
  static constexpr const char* KEY_USER_RATED = "RecGamesUserRated";

  // The live holder; made on a node "RecInfoHolderObj" when there is none.
  static RecInfoHolderScript& Instance();

  void Awake() override;
  void OnFocus(bool focused) override;
  void OnQuit() override;

  bool GetAreStarsOut() const;
  bool GetAreStarsGonnaBeOut() const;
  bool GetHasUserRated() const;
  void SetHasUserRated(bool rated, int stars);
  float GetCurrentPlaytime() const;
  void ResetHasUserRated();
  void ResetRateParams();
  void LoadSettingsStoreValues();
  void SaveSettingsStoreValues();

  int32_t launchNr = 0;
  float previousGamesPlaytime = 0;
  int32_t ignoredRates = 0;
  std::string currentApiVersion = "0.0";
  int32_t lastlyRatedStars = 5;
  int32_t maxIgnoreRatesValue = 400000;
  int32_t rtgMinLaunches = 3;
  float rtgMinSecs = 30;
  bool rtgActive = true;
  bool rtgForce = false;
  bool nativeIOSDialog = false;
  bool iOSNewVerReset = false;
  int32_t rtgHighScoreStars = 4;
  bool hasRatedThisLaunch = false;
  bool userRated = false;
  // The box's once-a-process steps: the holder lives exactly as long as the process.
  bool firstSessionLaunch = true;
  bool appliedIgnoreRatesYet = false;

 private:
  void Setup();
  bool loaded_ = false;
};

}  // namespace RecGamesModule

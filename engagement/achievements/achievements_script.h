#pragma once
// Reports achievements to the platform: signs the player in, loads the player's list
// (8 s after sign-in, on engine time), unlocks or steps achievements, and keeps the
// reports made while not signed in in a queue in the settings store, replayed after the
// next list load. One instance, kept across scenes; answers of the platform arrive in
// the frame loop and reach nothing once it is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"

namespace engine {
class SettingsStore;
}
namespace services {
class PlatformAchievements;
struct AchievementProgress;
}

class AchievementsScript : public engine::Behaviour {
 public:
  struct AchievementData {
    std::string id;
    float progress = 0;  // percent in the list; steps or 100 in the queue
    bool incremental = false;
  };

  static constexpr std::string_view CURRENT_USER_ID_KEY = "currentUserId";
  static constexpr std::string_view ACHIEVEMENTS_TO_GRANT_PREFIX_KEY = "toGrant_";
  static constexpr std::string_view ACHIEVEMENTS_TO_GRANT_ID_POSTFIX_KEY = "_id";
  static constexpr std::string_view ACHIEVEMENTS_TO_GRANT_INCREMENTAL_POSTFIX_KEY = "_incremental";
  static constexpr std::string_view ACHIEVEMENTS_TO_GRANT_PROGRESS_POSTFIX_KEY = "_progress";
  static constexpr double kListLoadDelaySeconds = 8.0;

  static AchievementsScript* Instance();

  void Awake() final;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnQuit() override;
  void OnDestroy() override;

  void LogIn();
  void GetAchievementsList();
  // amount: percent for a plain unlock; 1/N of a rung for a step (log lines only).
  void UnlockAchievement(std::string_view id, bool incremental, float amount, int32_t steps, std::string_view name);
  void ShowAchievementsList();
  void DebugLogAchievements();

  void AddToGrantAchievement(std::string_view id, bool incremental, float amount, std::string_view name);
  void SubmitStoredAchievements();
  void ClearAchievementsToGrantLists();
  virtual void LoadPrefsValues();
  virtual void SavePrefsValues();

  std::vector<AchievementData> achievementsList;
  std::vector<AchievementData> achievementsToGrant;
  bool achievementsListUpToDate = false;
  bool achievementsDuringUpdate = false;
  std::string currentUserId;

 protected:
  // The creation handler; a derived manager runs the reporter's first.
  virtual void Created();
  void CreateReporter();
  bool claimed() const { return claimed_; }
  engine::SettingsStore* store() const;
  services::PlatformAchievements* platform() const;

 private:
  engine::Routine LoadAchievementsListAfterSeconds(double seconds);
  void GetAchievementsListCallback(const std::vector<services::AchievementProgress>& list);
  void ResetUnlockedFlags();
  static std::string ToGrantKey(size_t index, std::string_view postfix);
  static std::string NameOf(std::string_view id);

  // Callbacks handed to the platform hold this; it goes with the behaviour.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool claimed_ = false;
};

#pragma once
// The whole program headless for the engagement services: the shell's app with its
// recording services, and the achievements manager found once the boot scene is up.
#include <string>
#include <vector>

#include "../shell/shell_app.h"
#include "engagement/achievements/achievements_quintra_manager.h"
#include "platform/services/recording_achievements.h"

namespace engage_test {

// Frames until the manager signed in and loaded its first list (8 s on the fixed step).
inline bool WaitForAchievementsList(shell_test::ShellApp& app, int max_frames = 1200) {
  return app.driver().RunUntil(
      [] {
        auto* manager = AchievementsQuintraManager::Instance();
        return manager && manager->achievementsListUpToDate;
      },
      max_frames);
}

// The reports as "U key" (a plain unlock, 100 %) and "S key N" (N steps), in order.
inline std::vector<std::string> Reports(const services::RecordingAchievements& platform) {
  std::vector<std::string> out;
  for (const auto& r : platform.reports) {
    out.push_back(r.increment ? "S " + r.id + " " + std::to_string(static_cast<int>(r.amount))
                              : "U " + r.id + (r.amount == 100.0 ? "" : " " + std::to_string(r.amount)));
  }
  return out;
}

inline std::vector<std::string> EventNames(const std::vector<services::RecordedEvent>& events) {
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e.name);
  return names;
}

}  // namespace engage_test

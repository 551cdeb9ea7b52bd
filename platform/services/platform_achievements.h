#pragma once
// The platform's achievements service: a signed-in user, the user's list of
// achievements with their percent completed, increments of stepped achievements,
// progress reports and the platform's own list screen. Every answer arrives through
// DeliverAnswers, which the game calls once a frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct AchievementProgress {
  std::string id;
  double percent = 0;  // 0..100
  bool completed = false;
};

struct AchievementDescription {
  std::string id;
  std::string title;
  std::string unachieved_text;
};

class PlatformAchievements {
 public:
  using SignedIn = std::function<void(bool ok, const std::string& error)>;
  using Loaded = std::function<void(const std::vector<AchievementProgress>& list)>;
  using Described = std::function<void(const std::vector<AchievementDescription>& list)>;
  using Reported = std::function<void(bool ok)>;

  virtual ~PlatformAchievements() = default;
  virtual void SetDebugLog(bool on) = 0;
  virtual void Activate() = 0;
  virtual void Authenticate(SignedIn done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual std::string UserName() const = 0;
  virtual void LoadAchievements(Loaded done) = 0;
  virtual void LoadDescriptions(Described done) = 0;
  virtual void Increment(std::string_view id, int32_t steps, Reported done) = 0;
  virtual void ReportProgress(std::string_view id, double percent, Reported done) = 0;
  virtual void ShowAchievementsScreen() = 0;
  virtual void DeliverAnswers() = 0;
};

}  // namespace services

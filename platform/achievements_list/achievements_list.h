#pragma once
// The desktop's achievements list (template achievements/list), opened when the game
// asks the achievements service for its screen: each achievement's title in the
// player's language and its progress, in a scrolling list above every screen, closed by
// its button or the back key. It shows what the service holds and nothing of the game.
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/services/local_achievements.h"

namespace engine {
class Engine;
}

namespace achievements_list {

// Draw order of the list (the template's sort_order): above the screens, below the ad kit.
constexpr int kOverlayOrder = 4000;

// Makes the list's kind known and lets `achievements` open it, its texts in `language`.
// The engine must outlive the service's screen requests.
void Attach(engine::Engine& engine, services::LocalAchievements& achievements, std::string language);

class AchievementsList : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Close();
  const std::vector<services::AchievementLine>& lines() const { return lines_; }

 private:
  void Bind(engine::Node& row, int index) const;

  std::vector<services::AchievementLine> lines_;
  std::string language_;
};

}  // namespace achievements_list

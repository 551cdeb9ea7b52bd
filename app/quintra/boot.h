#pragma once
// Which scene the game starts with: the boot scene "Main" once it exists and loads,
// else the plain title scene.
#include <memory>

#include "platform/engine/engine.h"

namespace app {

inline constexpr const char* kBootScene = "Main";
inline constexpr const char* kTitleScene = "Title";

class Boot {
 public:
  explicit Boot(engine::Engine& engine);
  // After each frame: when the boot scene failed to load, shows the title instead (once).
  void AfterFrame();

 private:
  engine::Engine& engine_;
  std::shared_ptr<engine::SceneOperation> boot_;
};

}  // namespace app

/*
 * Starts the boot scene when it can be read and the title scene otherwise. The constructor keeps
 * the running load operation, and AfterFrame watches it for a failure that shows only later.
 */
#include "app/quintra/boot.h"

#include <string>

#include "platform/core/log.h"

namespace app {

Boot::Boot(engine::Engine& engine) : engine_(engine) {
  std::string error;
  if (engine_.scenes().ReadScene(kBootScene, error)) {
    boot_ = engine_.scenes().Load(kBootScene);
  } else {
    core::log::Info("app", "no boot scene yet, showing the title: " + error);
    engine_.scenes().Load(kTitleScene);
  }
}

void Boot::AfterFrame() {
  if (!boot_ || !boot_->failed()) return;
  core::log::Warning("app", "the boot scene did not load, showing the title: " + boot_->error());
  // Dropping the operation makes later calls return at the top, so the title is loaded once.
  boot_.reset();
  engine_.scenes().Load(kTitleScene);
}

}  // namespace app

/*
 * Loads scene 0 in Single mode unless "Main" is already loaded.
 */
#include "shell/hub/start_main.h"

#include "platform/engine/engine.h"

void StartMain::Awake() {
  if (engine().scenes().IsLoaded("Main")) return;
  engine().scenes().Load(0, engine::LoadMode::Single);
}

#pragma once
// `--drive`: the headless game acts on requests of the line protocol read from standard
// input and answers each on standard output, until "quit" or the end of the input. With
// --realtime the frames go on at the wall clock's pace between requests (online play
// needs it); without, frames run only while a request asks for them.
#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/gfx/screen.h"
#include "shell/backend_login.h"

class SimulationRunners;

namespace app {

struct DriveParts {
  engine::Engine& game;
  gfx::Screen& screen;
  const engine::SettingsStore& store;
  const BackendLogin& backend;
  SimulationRunners& runners;
  // One whole frame of the program, paced when it runs in real time.
  std::function<void()> frame;
  bool realtime = false;
};

// Returns when the driver asks to quit or its input ends.
void RunDriven(const DriveParts& parts);

}  // namespace app

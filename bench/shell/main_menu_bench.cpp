// One drawn frame of the main menu (top bar, buttons, texts that fit their boxes) at the
// window's default 540 x 960, offscreen, once the start-up is over.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/services/services.h"
#include "shell/shell_install.h"
#include "shell/hub/world.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
  std::string error;
  auto screen = gfx::OffscreenScreen::Create({540, 960}, QUINTRA_ASSETS_DIR, &error);
  if (!screen) {
    state.SkipWithError(("no offscreen screen: " + error).c_str());
    return;
  }
  services::RecordingServices services;
  services.device.language = "en";
  engine::SettingsStore store;  // in memory: nothing is written
  engine::EngineOptions options;
  options.assets_dir = QUINTRA_ASSETS_DIR;
  engine::Engine engine(options);
  engine.SetCanvas(&screen->GetCanvas());
  ShellContext context;
  context.services = services.bundle();
  context.store = &store;
  shell::Install(engine, std::move(context));
  engine.scenes().Load("Main");
  for (int i = 0; i < 600; ++i) {
    engine.Frame();
    const World* world = World::getInstance();
    if (world && !world->isloading && !engine.input().touch_block() && engine.Find("ButtonOffline")) break;
  }
  if (!engine.Find("ButtonOffline")) {
    state.SkipWithError("the main menu did not come up");
    return;
  }
  for (auto _ : state) {
    engine.Frame();
    screen->Present();
  }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace

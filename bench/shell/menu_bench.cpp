// The menu screens at 540 x 960: opening one (from the request to its first frame,
// drawing left out), one drawn frame of it offscreen, and one settings switch with the
// atomic save of the settings file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/services/services.h"
#include "platform/ui/event_system.h"
#include "shell/screens/settings/settings_ui.h"
#include "shell/shell_install.h"
#include "shell/hub/world.h"

namespace {

namespace fs = std::filesystem;

// Picked by the benchmark argument. DenseRange(0, 4) covers these five, so a new entry needs both
// ranges widened.
const char* const kScreens[] = {"UI_Statistic", "UI_Settings", "UI_Info", "UI_Invite", "UI_Manual"};

struct Shell {
  // The comma expression creates the folder before the store opens its file there. This depends on
  // folder being declared ahead of store, as members are initialised in that order.
  Shell()
      : folder(fs::temp_directory_path() / ("quintra-bench-" + std::to_string(std::random_device{}()))),
        store((fs::create_directories(folder), engine::SettingsStore::OpenFile(folder / "settings.json"))) {
    std::string error;
    screen = gfx::OffscreenScreen::Create({540, 960}, QUINTRA_ASSETS_DIR, &error);
    engine::EngineOptions options;
    options.assets_dir = QUINTRA_ASSETS_DIR;
    game = std::make_unique<engine::Engine>(options);
    if (screen) game->SetCanvas(&screen->GetCanvas());
    ShellContext context;
    context.services = services.bundle();
    context.store = &store;
    // Both values are in the store before Install and the scene load, so the start-up already
    // finds them.
    store.SetInt("prevs_language", 1);
    store.SetInt("plx_first", 1);
    shell::Install(*game, std::move(context));
    game->scenes().Load("Main");
    // Up to 600 frames until the main menu is loaded, then 60 more before a benchmark begins.
    // Started() tests again, since the loop may have run out.
    for (int i = 0; i < 600 && !MainMenuShown(); ++i) game->Frame();
    for (int i = 0; i < 60; ++i) game->Frame();
  }
  ~Shell() {
    // The engine holds raw pointers to the store and the canvas, so it goes before them; the
    // folder is removed after it.
    game.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  bool Started(benchmark::State& state) {
    if (screen && MainMenuShown()) return true;
    state.SkipWithError("the shell did not start");
    return false;
  }
  bool MainMenuShown() const {
    World* world = World::getInstance();
    return world && !world->isloading && game->scenes().IsLoaded("UI_Hauptmenu");
  }
  // Frames until only `scene` of the menu screens is up and no transition runs.
  void Settle(int frames = 40) {
    // The count alone ends the loop: 40 frames by default, 3 between two timed openings.
    for (int i = 0; i < frames; ++i) game->Frame();
  }

  fs::path folder;
  engine::SettingsStore store;
  services::RecordingServices services;
  std::unique_ptr<gfx::OffscreenScreen> screen;
  std::unique_ptr<engine::Engine> game;
};

void BM_OpenScreen(benchmark::State& state) {
  Shell shell;
  if (!shell.Started(state)) return;
  const std::string scene = kScreens[state.range(0)];
  state.SetLabel(scene);
  World& world = *World::getInstance();
  // Drawing is left out: the frame runs without a canvas.
  shell.game->SetCanvas(nullptr);
  for (auto _ : state) {
    // The switch and the one frame after it are what is timed. The way back to the main menu runs
    // while the timer is paused, so each iteration starts from the same screen.
    world.SwitchScreen("UI_Hauptmenu", scene);
    shell.game->Frame();
    state.PauseTiming();
    if (!shell.game->scenes().IsLoaded(scene)) state.SkipWithError("the screen did not open");
    world.SwitchScreen(scene, "UI_Hauptmenu");
    world.ShowHauptmenu();
    shell.Settle(3);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenScreen)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_DrawnScreenFrame(benchmark::State& state) {
  Shell shell;
  if (!shell.Started(state)) return;
  const std::string scene = kScreens[state.range(0)];
  state.SetLabel(scene);
  // The screen is opened once and settles for 40 frames; the loop then times drawing and
  // presenting alone.
  World::getInstance()->SwitchScreen("UI_Hauptmenu", scene);
  shell.Settle();
  for (auto _ : state) {
    shell.game->Frame();
    shell.screen->Present();
  }
}
BENCHMARK(BM_DrawnScreenFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_SettingsToggleWithSave(benchmark::State& state) {
  Shell shell;
  if (!shell.Started(state)) return;
  World::getInstance()->SwitchScreen("UI_Hauptmenu", "UI_Settings");
  shell.Settle();
  // Looked up after the screen has opened and settled; the pointer is used for the whole loop,
  // during which no frame runs and the screen stays open.
  SettingsUI* settings = shell.game->FindComponent<SettingsUI>();
  if (!settings) {
    state.SkipWithError("no settings screen");
    return;
  }
  bool on = false;
  for (auto _ : state) {
    // The value alternates, beginning with false, so from the second press on each one is a change
    // from the last.
    settings->PressVibrationen(on);
    on = !on;
  }
}
BENCHMARK(BM_SettingsToggleWithSave)->Unit(benchmark::kMicrosecond);

}  // namespace


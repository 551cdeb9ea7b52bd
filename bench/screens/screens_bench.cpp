// Opening the game setup and the rules overlay of a 21-row card (from the request to the
// first frame, drawing left out), and one drawn frame of each, at 540 x 960 offscreen in
// the whole shell.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/gfx/offscreen_screen.h"
#include "play/info/game_info.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/shell_install.h"
#include "shell/world.h"

namespace {

// Builds the whole shell on a settings file of its own and tears it down again. The process id in
// the folder name keeps two runs at once apart; two Shells in one process would share the folder,
// so one must be gone before the next is built.
struct Shell {
  Shell() : folder(std::filesystem::temp_directory_path() / ("quintra_screens_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    store = std::make_unique<engine::SettingsStore>(engine::SettingsStore::OpenFile(folder / "settings.json"));
    std::string error;
    screen = gfx::OffscreenScreen::Create({540, 960}, QUINTRA_ASSETS_DIR, &error);
    engine::EngineOptions o;
    o.assets_dir = QUINTRA_ASSETS_DIR;
    engine = std::make_unique<engine::Engine>(o);
    if (screen) engine->SetCanvas(&screen->GetCanvas());
    ShellContext context;
    context.store = store.get();
    shell::Install(*engine, std::move(context));
    engine->scenes().Load("Main");
    // Stops at the first frame with a World that is no longer loading, or after 600 frames. The
    // loop can end on the cap too, so callers must ask ready() before they use the World.
    for (int i = 0; i < 600 && !(World::getInstance() && !World::getInstance()->isloading); ++i) Undrawn();
  }
  ~Shell() {
    // The engine goes first, since it was given raw pointers to the store and the canvas. The
    // error_code overload then keeps a failed removal from throwing out of the destructor.
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // A frame without drawing: the load, the screen's set-up and its first update.
  void Undrawn() {
    // The canvas is put back after the frame, so BM_DrawnFrame can draw with the same shell it has
    // opened undrawn.
    gfx::Canvas* canvas = engine->canvas();
    engine->SetCanvas(nullptr);
    engine->Frame();
    engine->SetCanvas(canvas);
  }
  bool ready() const { return screen && World::getInstance() && !World::getInstance()->isloading; }

  std::filesystem::path folder;
  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<gfx::OffscreenScreen> screen;
  std::unique_ptr<engine::Engine> engine;
};

// Six dice with every row: the 21-row card.
void SixDiceCard() {
  Prefs::modus = Prefs::MODUS_6;
  Prefs::SetModus(Prefs::MODUS_6);
  Globals::playerCount = 4;
  GameData::Clear();
  GameData::Init();
}

void Open(Shell& s, std::string_view scene) {
  // The rules overlay has an opener of its own; other scenes go through the World. The undrawn
  // frame below is part of what BM_OpenScreen times.
  if (scene == "UI_Game_Info") {
    Game_Info::Open();
  } else {
    World::getInstance()->LoadScene(scene);
  }
  s.Undrawn();
}

void Close(Shell& s, std::string_view scene) {
  World::getInstance()->UnloadScene(scene);
  s.Undrawn();
}

void BM_OpenScreen(benchmark::State& state, std::string_view scene) {
  Shell s;
  if (!s.ready()) {
    state.SkipWithError("no shell");
    return;
  }
  SixDiceCard();
  size_t rows = 0;
  for (auto _ : state) {
    Open(s, scene);
    state.PauseTiming();
    if (!s.engine->scenes().IsLoaded(scene)) state.SkipWithError("the screen did not open");
    // Counted while the screen is still open, in the paused part of the iteration. If there is no
    // such node, the last count stays, 0 at first.
    if (const engine::Node* list = s.engine->Find("Rows")) rows = list->child_count();
    Close(s, scene);
    state.ResumeTiming();
  }
  if (scene == "UI_Game_Info") state.SetLabel(std::to_string(rows) + " rows");
}
BENCHMARK_CAPTURE(BM_OpenScreen, game_setup, std::string_view("UI_Game_Setup"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenScreen, rules_overlay, std::string_view("UI_Game_Info"))->Unit(benchmark::kMillisecond);

void BM_DrawnFrame(benchmark::State& state, std::string_view scene) {
  Shell s;
  if (!s.ready()) {
    state.SkipWithError("no shell");
    return;
  }
  SixDiceCard();
  Open(s, scene);
  // Sixty undrawn frames pass before the timing starts, which keeps the first frames after the
  // opening out of the result.
  for (int i = 0; i < 60; ++i) s.Undrawn();
  for (auto _ : state) {
    s.engine->Frame();
    s.screen->Present();
  }
}
BENCHMARK_CAPTURE(BM_DrawnFrame, game_setup, std::string_view("UI_Game_Setup"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, rules_overlay, std::string_view("UI_Game_Info"))->Unit(benchmark::kMillisecond);

}  // namespace

// One drawn frame of a busy screen (200 widgets over the 3D table with six dice),
// offscreen, and loading that screen's scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/ui/event_system.h"
#include "platform/view3d/table_view.h"

namespace {

// 50 rows of 4 widgets (panel, label, button, toggle) = 200, plus the table.
std::string BusyScene() {
  // The scene is put together as JSON text, the numbers going in between raw string pieces. JSON
  // allows no comma after the last element, so one is written before each row except the first.
  std::string rows;
  for (int i = 0; i < 50; ++i) {
    // Rows are 32 high and start 36 apart, which leaves a gap of 4. The last one, row 49, runs
    // from 1804 to 1836.
    const int y = 40 + i * 36;
    const std::string n = std::to_string(i);
    if (i) rows += ",";
    rows += R"({"name": "Row)" + n + R"(", "rect": {"anchor_min": [0, 0], "anchor_max": [1, 0], "offset_min": [20, )" +
            std::to_string(y) + R"(], "offset_max": [-20, )" + std::to_string(y + 32) + R"(]},
      "components": [{"type": "image", "color": "#FFFFFF40"}],
      "children": [
        {"name": "Label)" + n + R"(", "rect": {"anchor_min": [0, 0], "anchor_max": [0.5, 1]},
         "components": [{"type": "text", "text": "Row )" + n + R"( of the card", "size": 26, "align": "left"}]},
        {"name": "Button)" + n + R"(", "rect": {"anchor_min": [0.55, 0], "anchor_max": [0.75, 1]},
         "components": [{"type": "image", "image": "images/button"}, {"type": "button"}]},
        {"name": "Toggle)" + n + R"(", "rect": {"anchor_min": [0.8, 0], "anchor_max": [0.9, 1]},
         "components": [{"type": "image", "image": "images/icon_check"}, {"type": "toggle", "on": true}]}]})";
  }
  std::string dice;
  // The dice stand 0.8 apart from x = -2 to x = 2, and each has its own rotation, so the six show
  // different sides.
  for (int i = 0; i < 6; ++i) {
    if (i) dice += ",";
    dice += R"({"name": "Die)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-2.0 + 0.8 * i) +
            R"(, 0, 0], "rotation": [)" + std::to_string(30 * i) + R"(, )" + std::to_string(17 * i) +
            R"(, 0], "scale": 0.7, "components": [{"type": "die"}, {"type": "box_collider"}]})";
  }
  // The table view finds its camera by the node name "Camera", so the two names must stay the
  // same.
  return R"({"nodes": [
    {"name": "Camera", "position": [0, 6, 6], "rotation": [-45, 0, 0], "components": [{"type": "camera3d", "fov": 40}]},
    {"name": "Dice", "children": [)" + dice + R"(]},
    {"name": "Canvas", "components": [{"type": "image", "color": "#1E5A32"}], "children": [
      {"name": "Table", "components": [{"type": "table_view", "camera": "Camera"}]},
      {"name": "Card", "children": [)" + rows + R"(]}]}]})";
}

// An engine with only the widgets and the 3D table installed, without the shell. The scene is
// registered under the name "Busy" but not loaded; that is left to each benchmark.
struct Fixture {
  explicit Fixture(gfx::Size size) {
    std::string error;
    screen = gfx::OffscreenScreen::Create(size, QUINTRA_ASSETS_DIR, &error);
    engine::EngineOptions o;
    o.assets_dir = QUINTRA_ASSETS_DIR;
    engine = std::make_unique<engine::Engine>(o);
    if (screen) engine->SetCanvas(&screen->GetCanvas());
    ui::Install(*engine);
    view3d::Install(*engine);
    engine->scenes().RegisterText("Busy", BusyScene());
  }
  // Declared before the engine and so destroyed after it, because the engine holds a pointer to
  // this screen's canvas.
  std::unique_ptr<gfx::OffscreenScreen> screen;
  std::unique_ptr<engine::Engine> engine;
};

void BM_DrawnFrame(benchmark::State& state) {
  Fixture f({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  if (!f.screen) {
    state.SkipWithError("no offscreen screen");
    return;
  }
  f.engine->scenes().Load("Busy");
  // Load only asks for the scene; this frame carries it out, so the check below can see the
  // result. It also keeps the first drawing out of the timing.
  f.engine->Frame();
  if (!f.engine->scenes().IsLoaded("Busy")) {
    state.SkipWithError("fixture scene did not load");
    return;
  }
  for (auto _ : state) {
    f.engine->Frame();
    f.screen->Present();
  }
}
// The larger size has four times the pixels of the smaller, so comparing the two shows how much of
// a frame depends on the area drawn.
BENCHMARK(BM_DrawnFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// Reading the file is left out: the text is parsed again and the tree built and woken.
void BM_SceneLoad(benchmark::State& state) {
  Fixture f({540, 960});
  // Built once outside the loop, so putting the text together is not timed.
  const std::string text = BusyScene();
  for (auto _ : state) {
    if (state.range(0)) f.engine->scenes().RegisterText("Busy", text);  // drops the parsed copy
    f.engine->scenes().Load("Busy");
    // Carries out the requested load at once, without a whole frame, so no drawing is mixed into
    // the time.
    f.engine->scenes().ProcessPending();
  }
  state.SetLabel(state.range(0) ? "parse and build" : "build from the parsed file");
}
BENCHMARK(BM_SceneLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

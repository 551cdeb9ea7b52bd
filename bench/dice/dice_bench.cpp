// The dice on the play table: what a replay costs per frame, what loading the twenty
// recorded throws costs, and what one drawn frame of the table costs offscreen at
// 540x960, part by part.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "bench/dice/allocation_count.h"
#include "platform/core/atomic_file.h"
#include "platform/engine/engine.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/gfx/space3d/dice_renderer.h"
#include "platform/gfx/space3d/world_quad.h"
#include "platform/services/services.h"
#include "platform/view3d/table_view.h"
#include "play/dice/dice.h"
#include "play/dice/dice_cup.h"
#include "play/dice/dice_data_cache.h"
#include "shell/prefs.h"
#include "shell/shell_install.h"
#include "shell/world.h"
#include "sim/client/roll.h"

namespace {

const std::filesystem::path kAssets(QUINTRA_BENCH_ASSETS);

// The shell booted, then the play scene with six dice, drawn offscreen.
class PlayTable {
 public:
  // Boots the shell, waits for the start and the recorded throws, then swaps the main menu for the
  // play scene. Any step that leaves no cup or no screen shows up in ok().
  PlayTable() {
    std::string error;
    screen_ = gfx::OffscreenScreen::Create({540, 960}, kAssets, &error);
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{.assets_dir = kAssets, .fixed_step = true});
    if (screen_) engine_->SetCanvas(&screen_->GetCanvas());
    view3d::Install(*engine_);
    services_.device.language = "en";
    ShellContext context;
    context.services = services_.bundle();
    shell::Install(*engine_, std::move(context));
    engine_->scenes().Load("Main");
    for (int i = 0; i < 600 && !(World::getInstance() && World::getInstance()->afterstart && DiceDataCache::DDC &&
                                 DiceDataCache::DDC->IsLoaded); ++i)
      Frame();
    // Set before UI_Game is loaded, so the scene starts with these values.
    Prefs::settings_diceCount = 6;
    Prefs::diceanimation = 1;
    World::getInstance()->UnloadScene("UI_Hauptmenu");
    // Additive, so that what Main loaded stays beside the play scene.
    engine_->scenes().Load("UI_Game", engine::LoadMode::Additive);
    // The cup is looked up only after a few frames, which give the requested scene time to load.
    for (int i = 0; i < 3; ++i) Frame();
    cup_ = engine_->FindComponent<DiceCup>();
  }
  // The engine goes first, while the screen and services it was given are still there. The order
  // of the members says the same, so keep engine_ declared after them.
  ~PlayTable() { engine_.reset(); }

  bool ok() const { return screen_ && cup_; }
  void Frame() {
    engine_->Frame();
    if (screen_) screen_->Present();
  }
  // Throws the fixed faces 1 to 6 with a chosen recording; the callers pass numbers from 1 to 10.
  // The leading :: in the body is needed because this method hides the type of the same name.
  void Roll(int sample) {
    ::Roll roll(std::vector<int32_t>{1, 2, 3, 4, 5, 6}, 6);
    roll.sample = sample;
    cup_->RollDices(roll);
  }
  engine::Engine& engine() { return *engine_; }
  gfx::OffscreenScreen& screen() { return *screen_; }
  DiceCup& cup() { return *cup_; }

 private:
  services::RecordingServices services_;
  std::unique_ptr<gfx::OffscreenScreen> screen_;
  std::unique_ptr<engine::Engine> engine_;
  DiceCup* cup_ = nullptr;
};

// Built on the first call and kept to the end of the program, so the benchmarks share one table
// and each finds it as the last one left it. A run of only the loading benchmark never boots it.
PlayTable& Table() {
  static PlayTable table;
  return table;
}

void BM_ReplayFrameSixDice(benchmark::State& state) {
  PlayTable& t = Table();
  if (!t.ok()) return state.SkipWithError("no play table");
  // The throw fills in rollStart and rollEnd, from which the length of the replay is read below.
  t.Roll(3);
  std::vector<::Dice*> dice;
  for (int i = 0; i < 6; ++i) dice.push_back(t.cup().GetDice(i));
  // Taken before the loop overwrites both times; the first die's length then serves for all six.
  const double span = dice[0]->rollEnd - dice[0]->rollStart;
  const double now = t.engine().clock().time();
  double at = 0;
  long allocations = 0;
  for (auto _ : state) {
    // As if `at` seconds of the replay had passed.
    for (::Dice* d : dice) {
      d->rollStart = now - at;
      d->rollEnd = d->rollStart + span;
      // Set again on each pass, since the replay has to count as running whatever the last Update
      // did.
      d->samplePlaying = true;
    }
    // Only the six updates are counted, not the setting of the times above.
    const long before = AllocationCount();
    for (::Dice* d : dice) d->Update();
    allocations += AllocationCount() - before;
    at += 1.0 / 60.0;
    // Starts over before the end is reached, so `at` stays below the span. A replay of 2 seconds
    // would give about 120 different moments.
    if (at >= span) at = 0;
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReplayFrameSixDice)->Unit(benchmark::kMicrosecond);

void BM_LoadAndCheckTwentyThrows(benchmark::State& state) {
  const std::filesystem::path folder = kAssets / "throws";
  for (auto _ : state) {
    int loaded = 0;
    for (const int count : {5, 6}) {
      for (int n = 1; n <= 10; ++n) loaded += DiceDataCache::LoadData(folder, count, n) ? 1 : 0;
    }
    // A missing throw would make the loop look cheaper than it is, so anything but 2 x 10 loaded
    // ends the benchmark.
    if (loaded != 20) return state.SkipWithError("a throw did not load");
  }
}
BENCHMARK(BM_LoadAndCheckTwentyThrows)->Unit(benchmark::kMillisecond);

// A whole frame of the play table while six dice fly: the engine's frame (behaviours,
// tweens, drawing) and the present.
void BM_PlayTableFrame(benchmark::State& state) {
  PlayTable& t = Table();
  if (!t.ok()) return state.SkipWithError("no play table");
  int frame = 0, sample = 1;
  for (auto _ : state) {
    // A new throw on frames 0, 60, 120 and so on. The sample is raised before use, so the first is
    // 2, and after 10 comes 10 % 10 + 1 = 1.
    if (frame++ % 60 == 0) t.Roll(sample = sample % 10 + 1);
    t.Frame();
  }
}
BENCHMARK(BM_PlayTableFrame)->Unit(benchmark::kMillisecond);

// The same frame's parts, drawn alone: 0 the table picture, 1 the flat pieces (board,
// shadows, markers), 2 the six dice, 3 the present.
void BM_PlayTableFramePart(benchmark::State& state) {
  PlayTable& t = Table();
  if (!t.ok()) return state.SkipWithError("no play table");
  t.Roll(4);
  // Lets the throw run on for 20 frames, so the dice are drawn in the pose they have then.
  for (int i = 0; i < 20; ++i) t.Frame();
  gfx::Canvas& canvas = t.screen().GetCanvas();
  const view3d::TableView* view = t.engine().FindComponent<view3d::TableView>();
  // Camera, pieces and dice are read once. No engine frame runs in the loop, so each pass draws
  // the same picture.
  const gfx::space3d::Camera camera = view->ViewCamera();
  const std::vector<view3d::FlatPiece*> pieces = t.engine().FindComponents<view3d::FlatPiece>();
  std::vector<gfx::space3d::DieInstance> dice;
  for (const view3d::Die* d : t.engine().FindComponents<view3d::Die>()) dice.push_back({d->node().WorldMatrix(), d->tint});
  const gfx::space3d::DiceRenderer renderer;
  std::vector<gfx::Vertex> vertices;
  const int part = static_cast<int>(state.range(0));
  for (auto _ : state) {
    switch (part) {
      case 0:
        canvas.DrawImage("images/table_2", {0, 0, 540, 960}, {});
        break;
      case 1:
        for (const view3d::FlatPiece* p : pieces) {
          if (!p->shown || !p->node().ActiveInHierarchy()) continue;
          // clear() keeps the capacity, so after the first pieces the vector rarely has to grow.
          vertices.clear();
          // A quad that yields nothing to draw is left out, with no draw call.
          if (gfx::space3d::ProjectQuad(camera, p->Quad(), p->tint, p->cells, vertices))
            canvas.DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), p->image);
        }
        break;
      case 2:
        renderer.Draw(canvas, camera, dice);
        break;
      default:
        t.screen().Present();
    }
  }
}
// DenseRange includes both ends, so parts 0, 1, 2 and 3 each get a run of their own.
BENCHMARK(BM_PlayTableFramePart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

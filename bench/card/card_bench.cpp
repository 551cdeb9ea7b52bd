// The score card's per-frame work on the longest card (six dice, every row, 21 rows) with
// four seats, in the whole shell at the person's turn: an idle frame of every card
// behaviour, a frame of a cell counting up, the full refresh with the bubbles of a third
// roll, and one drawn frame of the play screen at 540 x 960 offscreen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/dice/allocation_count.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/ui/event_system.h"
#include "platform/view3d/table_view.h"
#include "play/card/bubble.h"
#include "play/card/row.h"
#include "play/card/row_field.h"
#include "play/card/timer.h"
#include "play/controller/game.h"
#include "play/loader/match_choice.h"
#include "play/screen/game_ui.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/shell_install.h"
#include "shell/hub/world.h"

namespace {

// Runs the whole shell on a settings file of its own and plays into a match of one person and
// three bots, until the person may act. Each benchmark builds its own PlayScreen and has to ask
// ok() first: the constructor gives up early when no match gets ready, which leaves ui null and
// the behaviour list empty. The behaviours are raw pointers found in the engine, so they are of
// use only while the engine lives.
struct PlayScreen {
  // The process id in the folder name keeps two runs at the same time from sharing one settings
  // file.
  PlayScreen() : folder(std::filesystem::temp_directory_path() / ("quintra_card_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    store = std::make_unique<engine::SettingsStore>(engine::SettingsStore::OpenFile(folder / "settings.json"));
    std::string error;
    screen = gfx::OffscreenScreen::Create({540, 960}, QUINTRA_BENCH_ASSETS, &error);
    engine = std::make_unique<engine::Engine>(
        engine::EngineOptions{.assets_dir = QUINTRA_BENCH_ASSETS, .fixed_step = true, .step_seconds = 1.0 / 60});
    if (screen) engine->SetCanvas(&screen->GetCanvas());
    ui::Install(*engine);
    view3d::Install(*engine);
    ShellContext context;
    context.store = store.get();
    shell::Install(*engine, std::move(context));
    engine->scenes().Load("Main");
    // At most 600 steps of 1/60 s, which is 10 seconds of game time, and fewer as soon as the
    // world exists and has finished loading.
    for (int i = 0; i < 600 && !(World::getInstance() && !World::getInstance()->isloading); ++i) Undrawn();
    // All of this is set before StartLocalMatch. ok() asks for exactly 21 rows, so a change here
    // that adds or drops a row makes the benchmarks skip with an error.
    Prefs::autoRoll = 0;
    Prefs::catIcons = 0;
    Prefs::diceanimation = Prefs::ANIMATION_AUS;
    Prefs::usersettings_diceCount = 6;
    Prefs::usersettings_waterfall = 1;
    Prefs::useronepair = Prefs::usertwopair = Prefs::userthreepair = Prefs::usertwotripple = 1;
    Prefs::usersettings_poker = Prefs::userpoker = 1;
    MatchChoice choice;
    MatchChoice::Parse({"human", "bot1", "bot1", "bot1"}, Prefs::MODUS_USER, choice);
    choice.Store();
    StartLocalMatch(false);
    // Up to 3000 steps, 50 seconds of game time, for the setup to complete and the turn to reach
    // the person.
    for (int i = 0; i < 3000 && !Ready(); ++i) Undrawn();
    if (!Ready()) return;
    // A GUI of another type gives null here, and ok() then reports it before the list is used.
    ui = dynamic_cast<GameUI*>(Game::getInstance()->GUI);
    // The list is taken once; a cell or bubble created later is not part of CardFrame.
    for (RowField* cell : engine->FindComponents<RowField>()) behaviours.push_back(cell);
    for (Bubble* bubble : engine->FindComponents<Bubble>()) behaviours.push_back(bubble);
    for (Timer* timer : engine->FindComponents<Timer>()) behaviours.push_back(timer);
    behaviours.push_back(ui);
  }
  ~PlayScreen() {
    // The engine goes before the folder is deleted, so nothing in it still runs on the settings
    // file. The error_code form of remove_all keeps a failed delete from throwing out of the
    // destructor.
    engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // The tests run from left to right: the null check guards the rest, and PersonMayAct is asked
  // only once the setup is complete.
  static bool Ready() {
    const Game* game = Game::getInstance();
    return game && game->SetupStatus == SetupStatus::SetupComplete && game->PersonMayAct() && game->GUI;
  }
  // Takes the canvas away for one frame and puts the same one back, so the long waits in the
  // constructor step the game without paying for drawing.
  void Undrawn() {
    gfx::Canvas* canvas = engine->canvas();
    engine->SetCanvas(nullptr);
    engine->Frame();
    engine->SetCanvas(canvas);
  }
  // The card's share of a frame: every behaviour of the sheet and the screen, updated.
  void CardFrame() {
    for (engine::Behaviour* b : behaviours) b->Update();
  }
  // The person's third roll, as the card sees it.
  void ThirdRoll() {
    Globals::currentPlayer = 0;
    Globals::currentRoll = 3;
    const std::vector<int32_t> faces{2, 2, 3, 3, 3, 5};
    // The span only points at the local vector, which lives until emplace has returned. An earlier
    // roll is replaced.
    Game::getInstance()->roll.emplace(std::span<const int32_t>(faces), 6);
  }
  bool ok() const { return ui != nullptr && GameData::GetCategoryList().size() == 21; }

  std::filesystem::path folder;
  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<gfx::OffscreenScreen> screen;
  std::unique_ptr<engine::Engine> engine;
  GameUI* ui = nullptr;
  std::vector<engine::Behaviour*> behaviours;
};

// kAvgIterations divides the total by the iterations: 500 allocations in 1000 frames are reported
// as 0.5.
void CountAllocations(benchmark::State& state, long allocations) {
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_IdleCardFrame(benchmark::State& state) {
  PlayScreen s;
  if (!s.ok()) return state.SkipWithError("no play screen");
  // One frame ahead of the count, so work done only on a first update is not charged to the idle
  // frames.
  s.CardFrame();
  const long before = AllocationCount();
  for (auto _ : state) s.CardFrame();
  CountAllocations(state, AllocationCount() - before);
  state.SetLabel(std::to_string(s.behaviours.size()) + " behaviours");
}
BENCHMARK(BM_IdleCardFrame)->Unit(benchmark::kMicrosecond);

void BM_CountUpFrame(benchmark::State& state) {
  PlayScreen s;
  if (!s.ok()) return state.SkipWithError("no play screen");
  s.ThirdRoll();
  Category* row = GameData::GetCategoryByType(Sim::CategoryType::Chance);
  // 999 points over the one second set below come to about one point per millisecond, which is the
  // step of the loop.
  row->InitScore(0, 999);
  RowField* cell = s.ui->GetRow(Sim::CategoryType::Chance)->Field(0);
  cell->StartCountAnim(*row, 999, CoolFactor::Normal);
  // Read once: the loop never runs an engine frame, so the cell's times are moved around this
  // moment instead.
  const float now = static_cast<float>(s.engine->clock().time());
  int step = 0;
  long allocations = 0;
  for (auto _ : state) {
    // A frame further into the count each time, so the number changes on every one.
    step = step % 900 + 1;
    // The count keeps its length of one second while the moment inside it moves. At step 300 it
    // began 0.3 s ago and ends in 0.7 s. Steps run from 1 to 900, so the end is never reached and
    // the cell keeps counting.
    cell->startTime = now - static_cast<float>(step) / 1000.0f;
    cell->stopTime = now + 1.0f - static_cast<float>(step) / 1000.0f;
    const long before = AllocationCount();
    s.CardFrame();
    allocations += AllocationCount() - before;
  }
  CountAllocations(state, allocations);
  state.SetLabel("counting, at " + cell->Text());
}
BENCHMARK(BM_CountUpFrame)->Unit(benchmark::kMicrosecond);

void BM_ThirdRollRefreshWithBubbles(benchmark::State& state) {
  PlayScreen s;
  if (!s.ok()) return state.SkipWithError("no play screen");
  s.ThirdRoll();
  for (auto _ : state) s.ui->UpdateScoreCard(true, false);
  // Counted after the timed loop; a label of 0 bubbles tells that the refresh was measured without
  // them.
  int shown = 0;
  for (Bubble* b : s.engine->FindComponents<Bubble>()) shown += b->shown() ? 1 : 0;
  state.SetLabel(std::to_string(shown) + " bubbles");
}
BENCHMARK(BM_ThirdRollRefreshWithBubbles)->Unit(benchmark::kMicrosecond);

void BM_DrawnPlayScreenFrame(benchmark::State& state) {
  PlayScreen s;
  // ok() does not look at the screen, which the other benchmarks can do without, so it is tested
  // here as well.
  if (!s.ok() || !s.screen) return state.SkipWithError("no play screen");
  s.ThirdRoll();
  s.ui->UpdateScoreCard(true, false);
  for (int i = 0; i < 3; ++i) s.engine->Frame();
  for (auto _ : state) {
    s.engine->Frame();
    s.screen->Present();
  }
}
BENCHMARK(BM_DrawnPlayScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

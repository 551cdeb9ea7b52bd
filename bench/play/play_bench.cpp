// The saved local game (written with the store's atomic save, read back with its checks)
// and a whole local match through the match controller in a headless engine.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/headless_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/services/services.h"
#include "play/controller/game.h"
#include "play/loader/match_choice.h"
#include "play/state/saved_game.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/shell_install.h"
#include "shell/hub/world.h"
#include "sim/client/score_card.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Folder;
using bench_support::NoLogin;

// A classic card in the middle of a four-seat match.
saved_game::State MidMatch() {
  Sim::RuleOptions options;
  ScoreCard card;
  card.Init(options);
  saved_game::State state;
  state.rows = card.categories.list;
  // The first six rows score the same for all four seats, three times the row's place: row 0 gets
  // 3, row 5 gets 18. The later rows stay as Init left them.
  for (size_t i = 0; i < 6; ++i) {
    for (int32_t seat = 0; seat < 4; ++seat) state.rows[i].InitScore(seat, static_cast<int32_t>(i + 1) * 3);
  }
  state.currentPlayer = 2;
  state.currentRoll = 2;
  state.dice = {2, 2, 5, 6, 2, 0};
  return state;
}

void BM_SavedGameWrite(benchmark::State& state) {
  Folder folder;
  engine::SettingsStore store = engine::SettingsStore::OpenFile(folder.path / "settings.json");
  const saved_game::State saved = MidMatch();
  for (auto _ : state) {
    // Each pass serialises the state anew, so the time covers building the text as well as Save.
    store.SetString("prevs_saveGame", saved_game::Write(saved).dump());
    benchmark::DoNotOptimize(store.Save());
  }
}
BENCHMARK(BM_SavedGameWrite)->Unit(benchmark::kMicrosecond);

void BM_SavedGameRead(benchmark::State& state) {
  const saved_game::State saved = MidMatch();
  // Written once outside the loop, so that only Read is timed.
  const std::string text = saved_game::Write(saved).dump();
  for (auto _ : state) {
    std::string fault;
    auto read = saved_game::Read(text, {saved.rows, 4, 5}, fault);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_SavedGameRead)->Unit(benchmark::kMicrosecond);

// From the setup's call to the confirmed result: human and three computers, self-play,
// on the fixed step without drawing.
void BM_LocalMatchThroughTheController(benchmark::State& state) {
  // Shared by the whole process, so it is set before the engine is built and put back to 0 after
  // the last pass; benchmarks run later would otherwise inherit it.
  Globals::SELFPLAY = 1;
  for (auto _ : state) {
    state.PauseTiming();
    Folder folder;
    engine::SettingsStore store = engine::SettingsStore::OpenFile(folder.path / "settings.json");
    services::RecordingServices services;
    NoLogin login;
    engine::Engine game({.assets_dir = QUINTRA_BENCH_ASSETS, .fixed_step = true, .step_seconds = 1.0 / 60});
    // The context points at the store and the login, which are declared before the engine and so
    // are destroyed after it. Keep that order.
    ShellContext context;
    context.services = services.bundle();
    context.store = &store;
    context.backend = &login;
    shell::Install(game, std::move(context));
    game.scenes().Load("Main");
    // At most 600 frames, ten seconds of game time. The test comes before each frame, so the wait
    // ends as soon as the world exists and has loaded.
    for (int frame = 0; frame < 600 && !(World::getInstance() && !World::getInstance()->isloading); ++frame) game.Frame();
    MatchChoice choice;
    MatchChoice::Parse({"human", "bot2", "bot2", "bot2"}, 0, choice);
    choice.Store();
    state.ResumeTiming();
    StartLocalMatch(false);
    int frames = 0;
    // The cap ends a match that never confirms: 100,000 steps of 1/60 s are about 28 minutes of
    // game time.
    while (Game::getInstance()->MatchesConfirmed() == 0 && frames < 100'000) {
      game.Frame();
      ++frames;
    }
    state.PauseTiming();
    // Assigned, not added up, so the report shows the frames of the last match.
    state.counters["frames"] = frames;
    game.Shutdown();
    state.ResumeTiming();
  }
  Globals::SELFPLAY = 0;
}
BENCHMARK(BM_LocalMatchThroughTheController)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

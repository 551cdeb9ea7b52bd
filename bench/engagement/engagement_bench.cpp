// A counted advert message through the binding's router to the recorded analytics event,
// and the achievement rules at the end of an online win with the desktop achievements
// file written, in a headless program on the fixed step.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/headless_support.h"
#include "engagement/achievements/achievements_quintra_manager.h"
#include "engagement/adverts/plexivo_binding.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/services/local_achievements.h"
#include "platform/services/services.h"
#include "shell/hub/world.h"
#include "shell/shell_install.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Folder;
using bench_support::NoLogin;

// The program up to its main menu, signed in to the desktop achievements with the list
// loaded.
struct Program {
  // The context is filled in completely before it is moved into Install. The members it points to
  // must outlive the engine.
  Program()
      : store(engine::SettingsStore::OpenFile(folder.path / "settings.json")),
        achievements(folder.path / "achievements.json", fs::path(QUINTRA_BENCH_ASSETS) / "config/achievements.json"),
        game({.assets_dir = QUINTRA_BENCH_ASSETS, .fixed_step = true, .step_seconds = 1.0 / 60}) {
    ShellContext context;
    context.services = services.bundle();
    // Replaces the achievements of the recording bundle with the ones that write a file; the other
    // services stay recorded.
    context.services.achievements = &achievements;
    context.store = &store;
    context.backend = &login;
    shell::Install(game, std::move(context));
    game.scenes().Load("Main");
    // At most 1200 steps of 1/60 s, 20 seconds of game time. Both the list and the world must be
    // ready to leave early, so a benchmark that needs the list checks it again.
    for (int frame = 0; frame < 1200; ++frame) {
      game.Frame();
      const auto* manager = AchievementsQuintraManager::Instance();
      if (manager && manager->achievementsListUpToDate && World::getInstance() && !World::getInstance()->isloading) break;
    }
  }
  // Shuts the engine down while the store, the services and the login are all still alive.
  ~Program() { game.Shutdown(); }

  // The order of the members matters: the store and the achievements take their paths from the
  // folder, so it comes first. Being first it is also destroyed last, and deletes the files once
  // their users are gone.
  Folder folder;
  engine::SettingsStore store;
  services::RecordingServices services;
  services::LocalAchievements achievements;
  NoLogin login;
  engine::Engine game;
};

void BM_CountedMessageToEvent(benchmark::State& state) {
  Program program;
  const std::string data = R"({"PlacementName":"Quintra_Banner","AdNetwork":1})";
  auto& events = program.services.analytics.events;
  for (auto _ : state) {
    PlexivoBinding::Route("countedVimpression", data);
    // Keeps the recorded list from growing with the number of iterations; the clearing is done
    // with the clock stopped.
    if (events.size() > 1000) {
      state.PauseTiming();
      events.clear();
      state.ResumeTiming();
    }
  }
  if (events.empty() || events.back().name != "Banner_VImpression") state.SkipWithError("no event recorded");
}
BENCHMARK(BM_CountedMessageToEvent)->Unit(benchmark::kMicrosecond);

void BM_GameEndOnlineWinWithTheFileWrite(benchmark::State& state) {
  Program program;
  AchievementsQuintraManager* manager = AchievementsQuintraManager::Instance();
  if (!manager || !manager->achievementsListUpToDate) {
    state.SkipWithError("the achievements list did not load");
    return;
  }
  const AchievementsQuintraManager::MatchFacts win{.quintras = 2, .smallStreet = true, .quintraRow = true, .won = true,
                                                   .playerCount = 2, .online = true, .level = 2};
  for (auto _ : state) {
    manager->GameEnd(win);
    // Inside the timed loop, so handling the answers is part of the cost and they do not pile up
    // from one win to the next.
    program.achievements.DeliverAnswers();
  }
  // Reported so that a reader can see the wins were counted; an unknown achievement falls back to
  // a default state.
  state.counters["steps"] = program.achievements.State("achievement_multiplayer_roller_diamond").value_or(services::AchievementState{}).steps;
}
// Real time, because time spent waiting for the disk would not show up as processor time.
BENCHMARK(BM_GameEndOnlineWinWithTheFileWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

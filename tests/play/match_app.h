#pragma once
// The whole program in a headless engine with a local match started the way the game
// setup starts it, self-play on and the shared draws seeded.
#include <memory>
#include <string>
#include <vector>

#include "../shell/shell_app.h"
#include "online/rooms/room_manager.h"
#include "play/controller/game.h"
#include "play/loader/game_loader.h"
#include "play/loader/match_choice.h"
#include "play/loader/runtime_config_container.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

namespace play_test {

// Frames of a whole match on the fixed step with a generous margin.
constexpr int kMatchFrames = 40'000;

struct MatchAppOptions {
  uint64_t seed = 7;
  int32_t selfPlay = 1;
  testkit::DriverOptions::Drawing drawing = testkit::DriverOptions::Drawing::Recording;
  std::string language = "en";
  // Runs before the first scene loads (the shell app's prepare).
  std::function<void(ShellContext&, engine::SettingsStore&)> prepare = nullptr;
  std::function<void(engine::Engine&)> attach = nullptr;
};

class MatchApp {
 public:
  explicit MatchApp(MatchAppOptions options = {}, std::shared_ptr<TempFolder> data = nullptr)
      : app(Prepare(options), std::move(data)) {}

  static shell_test::AppOptions Prepare(const MatchAppOptions& options) {
    Globals::SeedRandom(options.seed);
    Globals::SELFPLAY = options.selfPlay;
    shell_test::AppOptions app;
    app.drawing = options.drawing;
    app.language = options.language;
    app.prepare = options.prepare;
    app.attach = options.attach;
    return app;
  }

  ~MatchApp() { Globals::SELFPLAY = 0; }

  // Stores the setup's choice and makes its call.
  void StartMatch(const std::vector<std::string>& seats, int32_t mode) {
    MatchChoice choice;
    ASSERT_EQ(MatchChoice::Parse(seats, mode, choice), "");
    choice.Store();
    StartLocalMatch(false);
  }

  Game& game() { return *Game::getInstance(); }
  const Sim::Frame* Frame() const {
    const auto* runner = RoomManager::Runners().Current();
    return runner ? runner->VerifiedFrame() : nullptr;
  }
  int32_t Seed() { return World::getInstance()->runtimeConfigContainer()->Config.Seed; }

  bool RunUntilConfirmed(int32_t matches, int max_frames = kMatchFrames) {
    return app.driver().RunUntil([&] { return game().MatchesConfirmed() >= matches; }, max_frames);
  }
  bool RunUntilSetUp(int max_frames = 2000) {
    return app.driver().RunUntil([&] { return game().SetupStatus == SetupStatus::SetupComplete; }, max_frames);
  }

  std::vector<std::string> EventNames(bool attribution = false) const {
    std::vector<std::string> names;
    const auto& events = attribution ? app.services.attribution.events : app.services.analytics.events;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }

  shell_test::ShellApp app;
};

}  // namespace play_test

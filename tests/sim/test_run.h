#pragma once
// A frame of this game outside a running simulation: settings, assets and systems as a
// test chooses, every system enabled.
#include <memory>
#include <utility>
#include <vector>

#include "platform/lockstep/run_context.h"
#include "sim/game.h"
#include "sim/game_assets.h"

namespace Sim::testing {

struct TestRun {
  explicit TestRun(RuntimeConfig config = {}, std::vector<std::unique_ptr<System>> systems = {},
                   lockstep::AssetDatabase assets = GameAssets::CreateDatabase())
      : frame(context) {
    context.config = std::move(config);
    context.systems = std::move(systems);
    context.commands = lockstep::CommandRegistry(Game::CreateCommands(context.config));
    context.assets = std::make_shared<const lockstep::AssetDatabase>(std::move(assets));
    context.player_count = 4;
    for (size_t i = 0; i < frame.SystemCount(); ++i) frame.SetSystemEnabled(i, true);
  }
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;

  lockstep::RunContext<Game> context;
  Frame frame;
};

}  // namespace Sim::testing

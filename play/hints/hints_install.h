#pragma once
// Registers the toast kinds with the engine, so play-screen scenes can carry them.
namespace engine {
class Registry;
}

namespace play {

void InstallHints(engine::Registry& registry);

}  // namespace play

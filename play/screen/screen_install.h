#pragma once
// The play screen's behaviours for the scene files.
namespace engine {
class Registry;
}

namespace play {

void InstallScreen(engine::Registry& registry);

}  // namespace play

#pragma once
// Registers the kinds of the toasts, the rules overlay and the result screen, so
// play-screen scenes can carry them.
namespace engine {
class Registry;
}

namespace play {

void InstallOverlays(engine::Registry& registry);

}  // namespace play

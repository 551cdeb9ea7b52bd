#pragma once
// The online lobby's behaviour for the scene files.
namespace engine {
class Registry;
}

namespace online {

void InstallLobby(engine::Registry& registry);

}  // namespace online

#pragma once
// Registers the account screens' kinds (profile hub, account, friends, friend detail,
// match history, leaderboards), so their scenes can carry them.
namespace engine {
class Registry;
}

namespace online {

void InstallScreens(engine::Registry& registry);

}  // namespace online

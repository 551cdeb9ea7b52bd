#pragma once
// The sharing objects join the game: the share module's language and mail, and the
// share manager.
namespace engine {
class Registry;
}

namespace SocialManager {

void Register(engine::Registry& registry);

}  // namespace SocialManager

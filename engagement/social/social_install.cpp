/*
 * Registers the language manager and then the share manager with the engine's registry, each under
 * the string name given here.
 */
#include "engagement/social/social_install.h"

#include "engagement/share_language_manager.h"
#include "engagement/social/share_manager.h"
#include "platform/engine/registry.h"

namespace SocialManager {

void Register(engine::Registry& registry) {
  registry.Register<ShareModule::ShareLanguageManager>("ShareLanguageManager");
  registry.Register<ShareModule::ShareManager>("ShareManager");
}

}  // namespace SocialManager

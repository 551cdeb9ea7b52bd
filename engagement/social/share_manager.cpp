/*
 * Passes mail requests to the share-mail plug-in, adding the language's file name and the two site
 * links. The plug-in is picked up in Start, so requests before that do nothing.
 */
#include "engagement/social/share_manager.h"

#include "engagement/share_language_manager.h"
#include "platform/engine/engine.h"
#include "shell/bridge/links.h"
#include "shell/shell_context.h"

namespace ShareModule {

ShareManager* ShareManager::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindSingle<ShareManager>() : nullptr;
}

void ShareManager::Awake() {
  if (!engine().ClaimSingle(*this)) return;
  engine().KeepAcrossScenes(node());
}

void ShareManager::Start() {
  if (const ShellContext* context = engine().FindService<ShellContext>()) plugin_ = context->services.share_mail;
}

std::string ShareManager::GetShareMailFileName() const {
  // Without a live language manager the English file is named.
  const ShareLanguageManager* language = ShareLanguageManager::Instance();
  return "ShareMailTranslations/" + (language ? language->GetCountryCode() : std::string("en")) +
         "_strings_share_mail.xml";
}

void ShareManager::OpenMailbox(std::string_view userName, std::string_view appName) {
  // The app and user names change places between these two methods. Both are string views, so the
  // compiler won't notice a mix-up.
  OpenAndroidMailbox(GetShareMailFileName(), appName, userName);
}

void ShareManager::OpenAndroidMailbox(std::string_view mailFileName, std::string_view appName, std::string_view userName) {
  if (!plugin_) return;
  // The links are loaded anew on each request, and only once a plug-in is known.
  const shell::Links links = shell::LoadLinks(engine().options().assets_dir);
  plugin_->OpenMailbox(mailFileName, appName, userName, links.game_site, links.maker_site);
}

}  // namespace ShareModule

/*
 * Passes requests from the game to the platform plug-in and answers small questions about the
 * build and the device. Awake claims the single instance and loads the links, which the site
 * methods and the feedback mail read later. Plug-in and device are looked up through ShellContext
 * at each call instead of being stored, so without a plug-in the opening methods simply do
 * nothing.
 */
#include "shell/bridge/platform_helper.h"

#include <algorithm>
#include <cctype>

#include "engagement/share_language_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/services/platform_plugin.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

#ifndef QUINTRA_APP_ID
// The build may define another identifier; the isAmazonVersion() without an argument judges by
// this one.
#define QUINTRA_APP_ID "com.veloragames.quintra"
#endif

std::string_view PlatformHelper::AppId() { return QUINTRA_APP_ID; }

void PlatformHelper::Configure(engine::Params& params) { appName = params.String("appName", "Quintra"); }

void PlatformHelper::Awake() {
  // A second helper destroys its own node and leaves before it can replace the instance or load
  // links.
  if (instance && instance != this) {
    engine().Destroy(node());
    return;
  }
  instance = this;
  engine().KeepAcrossScenes(node());
  links_ = shell::LoadLinks(engine().options().assets_dir);
  Debug::LogAPP("PlatformHelper");
}

void PlatformHelper::OnDestroy() {
  // A duplicate gets here too and must not clear the pointer to the helper that stays.
  if (instance == this) instance = nullptr;
}

services::PlatformPlugin* PlatformHelper::plugin() const {
  auto* context = engine().FindService<ShellContext>();
  return context ? context->services.platform_plugin : nullptr;
}

void PlatformHelper::OpenMailbox() {
  auto* context = engine().FindService<ShellContext>();
  std::string version = context ? context->hooks.adKitVersion() : std::string();
  // Covers both a missing context and a hook that returns an empty version.
  if (version.empty()) version = "unknown";
  const std::string file = GetMailFileName();
  Debug::LogAPP("Open Mail: " + version + " , " + appName + " , " + file);
  if (services::PlatformPlugin* p = plugin()) p->OpenMailbox(file, version, links_.support_mail, appName);
}

std::string PlatformHelper::GetMailFileName() const {
  auto* context = engine().FindService<ShellContext>();
  const std::string language =
      context && context->services.device ? context->services.device->SystemLanguage() : std::string();
  // Without a device the language is empty, and GetCountryCode alone decides which code that
  // gives.
  return "mail_lang/" + ShareModule::ShareLanguageManager::GetCountryCode(language) + "_strings_mail.xml";
}

bool PlatformHelper::isAmazonVersion(std::string_view app_id) {
  std::string lower(app_id);
  // std::tolower is undefined for negative values other than EOF, so each char passes through
  // unsigned char first.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool amazon = lower.find("amazon") != std::string::npos;
  Debug::LogAPP(amazon ? "PlatformHelper isAmazonVersion: amazon true" : "PlatformHelper isAmazonVersion: amazon false");
  return amazon;
}

// The desktop build is sold through no phone store.
std::string PlatformHelper::GetStoreName() const {
  Debug::Log("GetStoreName");
  return "Store";
}

std::string PlatformHelper::GetAppVersion() const {
  auto* context = engine().FindService<ShellContext>();
  return context && context->services.device ? context->services.device->AppVersion() : std::string();
}

int PlatformHelper::GetPhoneVolume() {
  Debug::Log("GetPhoneVolume");
  services::PlatformPlugin* p = plugin();
  // Without a plug-in the answer is -1, which makes PhoneVolumeIsEnabled false just as a volume of
  // 0 does.
  return p ? p->GetCurrentVolumeInfo() : -1;
}

int PlatformHelper::GetPreviousStats(std::string_view key) const {
  Debug::LogFormat("GetPreviousStats: {0}", key);
  return 0;
}

void PlatformHelper::LoadMoreGamesSite() {
  Debug::Log("LoadMoreGamesSite");
  // Tests AppId(), so the choice of shop is fixed when the build is made.
  if (isAmazonVersion()) LoadMoreGamesSiteAmazon();
  else LoadMoreGamesSiteAndroidStore();
}

void PlatformHelper::LoadMoreGamesSiteAndroidStore() {
  Debug::LogAPP("LoadMoreGamesSiteAndroidStore");
  LoadSite(links_.more_games);
}

void PlatformHelper::LoadMoreGamesSiteAmazon() { LoadSite(links_.more_games_amazon); }

void PlatformHelper::OpenFacebook() {
  if (services::PlatformPlugin* p = plugin()) p->OpenVeloraGamesFacebook();
}

void PlatformHelper::LoadSite(std::string_view url) {
  if (services::PlatformPlugin* p = plugin()) p->LoadSite(url);
}

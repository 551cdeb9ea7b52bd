#pragma once
// The game's door to the platform's own facilities: web pages, the store page, the
// feedback mail and the media volume. It forwards to the platform plug-in
// (services::PlatformPlugin) by the plug-in's method names; addresses come from the
// links file. One instance, on the boot scene, kept across scenes.
#include <string>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "shell/bridge/links.h"

namespace services {
class PlatformPlugin;
}

class PlatformHelper : public engine::Behaviour {
 public:
  static inline PlatformHelper* instance = nullptr;
  // The identifier this build was made with.
  static std::string_view AppId();

  std::string appName = "Quintra";

  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

  // The feedback mail: the plug-in's "openMailbox" with the mail template of the share
  // language, the ad kit's version ("unknown" without one), the support address and
  // the app's name.
  void OpenMailbox();
  // "mail_lang/{code}_strings_mail.xml" for the share module's language code.
  std::string GetMailFileName() const;
  // The app identifier, in lower case, contains "amazon".
  static bool isAmazonVersion(std::string_view app_id);
  bool isAmazonVersion() const { return isAmazonVersion(AppId()); }
  std::string GetStoreName() const;
  std::string GetAppVersion() const;
  int GetPhoneVolume();
  bool PhoneVolumeIsEnabled() { return GetPhoneVolume() > 0; }
  int GetPreviousStats(std::string_view key) const;

  void LoadMoreGamesSite();
  void LoadMoreGamesSiteAndroidStore();
  void LoadMoreGamesSiteAmazon();
  void LoadMoreGamesSiteiTunes() {}
  void LoadVeloraGamesSite() { LoadSite(links_.maker_site); }
  void LoadVeloraGamesFacebookSite() { LoadSite(links_.maker_social); }
  void LoadTarvelLabSite() { LoadSite(links_.studio_site); }
  void LoadRateThisGameSite() { LoadSite(links_.store_page); }
  void OpenFacebook();
  void LoadSite(std::string_view url);

  const shell::Links& links() const { return links_; }

 private:
  services::PlatformPlugin* plugin() const;

  shell::Links links_;
};

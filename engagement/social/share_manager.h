#pragma once
// The share module's mail: opens the share-mail plug-in's mail, named by the share
// module's language code, with the app's page and the maker's site from the links file.
// One object of the boot scene, kept across scenes.
#include <string>
#include <string_view>

#include "platform/engine/behaviour.h"

namespace services {
class ShareMailPlugin;
}

namespace ShareModule {

class ShareManager : public engine::Behaviour {
 public:
  static ShareManager* Instance();

  void Awake() override;
  void Start() override;

  // "ShareMailTranslations/<code>_strings_share_mail.xml"
  std::string GetShareMailFileName() const;
  // Nothing without the plug-in.
  void OpenMailbox(std::string_view userName, std::string_view appName);
  void OpenAndroidMailbox(std::string_view mailFileName, std::string_view appName, std::string_view userName);

 private:
  services::ShareMailPlugin* plugin_ = nullptr;
};

}  // namespace ShareModule

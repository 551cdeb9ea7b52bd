#pragma once
// The studio's share-mail plug-in, called by method name on a phone: "openMailbox" with
// the mail translation file, the app name, the user name, the app's page and the maker's
// site; the plug-in composes the mail. The desktop form opens a mailto: address with
// the app name as subject and the name and both addresses as body; the recording form
// keeps every call.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/address_opener.h"

namespace services {

class ShareMailPlugin {
 public:
  virtual ~ShareMailPlugin() = default;
  virtual void OpenMailbox(std::string_view mail_file, std::string_view app_name, std::string_view user_name,
                           std::string_view app_page, std::string_view maker_site) = 0;
};

class DesktopShareMailPlugin final : public ShareMailPlugin {
 public:
  explicit DesktopShareMailPlugin(AddressOpener& opener) : opener_(opener) {}
  void OpenMailbox(std::string_view mail_file, std::string_view app_name, std::string_view user_name,
                   std::string_view app_page, std::string_view maker_site) override;
  // The address OpenMailbox hands on.
  static std::string MailAddress(std::string_view app_name, std::string_view user_name, std::string_view app_page,
                                 std::string_view maker_site);

 private:
  AddressOpener& opener_;
};

class RecordingShareMailPlugin final : public ShareMailPlugin {
 public:
  void OpenMailbox(std::string_view mail_file, std::string_view app_name, std::string_view user_name,
                   std::string_view app_page, std::string_view maker_site) override {
    calls.push_back({std::string(mail_file), std::string(app_name), std::string(user_name), std::string(app_page),
                     std::string(maker_site)});
  }
  std::vector<std::vector<std::string>> calls;
};

}  // namespace services

#pragma once
// The studio's platform plug-in, called by method name on a phone: web pages, the
// maker's social page, the feedback mail and the media volume. The desktop form answers
// each call with the desktop's own means; the recording form keeps every call with its
// arguments, in order, for tests.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/address_opener.h"

namespace services {

class PlatformPlugin {
 public:
  virtual ~PlatformPlugin() = default;
  // "loadSite"(url)
  virtual void LoadSite(std::string_view url) = 0;
  // "openVeloraGamesFacebook"()
  virtual void OpenVeloraGamesFacebook() = 0;
  // "openMailbox"(mail file name, ad-kit version, support address, app name)
  virtual void OpenMailbox(std::string_view mail_file, std::string_view version, std::string_view address,
                           std::string_view app_name) = 0;
  // "getCurrentVolumeInfo"(): the media volume, -1 when the device tells none.
  virtual int GetCurrentVolumeInfo() = 0;
};

// The subject and body of a feedback mail template (mail_lang/*.xml); nothing when the
// text is not a template. Placeholders {app} and {version} are filled in.
struct MailTemplate {
  std::string subject;
  std::string body;
};
std::optional<MailTemplate> ParseMailTemplate(std::string_view xml, std::string_view app_name, std::string_view version);

// Form escaping of a mail address's query part: unreserved characters stay, every other
// byte is %XX, so blanks, '&', '#', '?', '+' and line breaks survive the address.
std::string EscapeQueryValue(std::string_view text);

class DesktopPlatformPlugin final : public PlatformPlugin {
 public:
  // assets: the folder the mail file names are relative to; social_page: what the
  // social call opens.
  DesktopPlatformPlugin(AddressOpener& opener, std::filesystem::path assets, std::string social_page)
      : opener_(opener), assets_(std::move(assets)), social_page_(std::move(social_page)) {}
  void SetSocialPage(std::string address) { social_page_ = std::move(address); }
  void LoadSite(std::string_view url) override { opener_.Open(url); }
  void OpenVeloraGamesFacebook() override { opener_.Open(social_page_); }
  // The template of the file's language, else the English one, as a mailto: address.
  void OpenMailbox(std::string_view mail_file, std::string_view version, std::string_view address,
                   std::string_view app_name) override;
  // A desktop has no media volume to tell.
  int GetCurrentVolumeInfo() override { return -1; }

  // The address OpenMailbox hands on; empty when no template could be read.
  std::string MailAddress(std::string_view mail_file, std::string_view version, std::string_view address,
                          std::string_view app_name) const;

 private:
  AddressOpener& opener_;
  std::filesystem::path assets_;
  std::string social_page_;
};

class RecordingPlatformPlugin final : public PlatformPlugin {
 public:
  struct Call {
    std::string method;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
  };
  void LoadSite(std::string_view url) override { calls.push_back({"loadSite", {std::string(url)}}); }
  void OpenVeloraGamesFacebook() override { calls.push_back({"openVeloraGamesFacebook", {}}); }
  void OpenMailbox(std::string_view mail_file, std::string_view version, std::string_view address,
                   std::string_view app_name) override {
    calls.push_back({"openMailbox", {std::string(mail_file), std::string(version), std::string(address), std::string(app_name)}});
  }
  int GetCurrentVolumeInfo() override {
    calls.push_back({"getCurrentVolumeInfo", {}});
    return volume;
  }
  std::vector<Call> calls;
  int volume = -1;
};

}  // namespace services

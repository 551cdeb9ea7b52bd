#include "engagement/social_script.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/engine.h"
#include "platform/services/address_opener.h"
#include "platform/services/platform_plugin.h"
#include "shell/bridge/links.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

namespace SocialManager {
namespace {

std::string Cased(std::string_view text, int (*convert)(int)) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [convert](unsigned char c) { return static_cast<char>(convert(c)); });
  return out;
}

void ReplaceAll(std::string& text, std::string_view token, std::string_view value) {
  if (token.empty()) return;
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
    text.replace(at, token.size(), value);
  }
}

}  // namespace

SocialScript& SocialScript::Instance() {
  engine::Engine& engine = *engine::Engine::Current();
  SocialScript& script = engine.Service<SocialScript>();
  if (!script.loaded_) {
    const shell::Links links = shell::LoadLinks(engine.options().assets_dir);
    SocialSettings settings;
    settings.veloraGamesSite = links.maker_site;
    settings.gameSite = links.game_site;
    if (auto* context = engine.FindService<ShellContext>()) {
      script.opener_ = context->services.address_opener;
      if (const services::DeviceInfo* device = context->services.device) {
        settings.productName = device->ProductName();
        settings.deviceName = device->DeviceName();
      }
    }
    script.settings_ = std::move(settings);
    script.loaded_ = true;
  }
  return script;
}

std::string SocialScript::ApplyAllLetterSizes(std::string_view text, std::string_view token, std::string_view value) {
  std::string out(text);
  ReplaceAll(out, token, value);
  ReplaceAll(out, Cased(token, ::toupper), value);
  ReplaceAll(out, Cased(token, ::tolower), value);
  return out;
}

std::string SocialScript::ApplyAllRegex(std::string_view text) {
  SocialSettings& s = settings_;
  if (s.playerName.empty()) s.playerName = s.deviceName;
  if (s.opponentName.empty()) s.opponentName = "Opponent";
  std::string out = ApplyAllLetterSizes(text, s.appNameRegex, s.appName.empty() ? s.productName : s.appName);
  out = ApplyAllLetterSizes(out, s.languagesNrRegex, std::to_string(s.supportedLanguagesNr));
  out = ApplyAllLetterSizes(out, s.languagesListRegex, s.languagesList);
  out = ApplyAllLetterSizes(out, s.veloraGamesSiteRegex, s.veloraGamesSite);
  out = ApplyAllLetterSizes(out, s.gameSiteRegex, s.gameSite);
  out = ApplyAllLetterSizes(out, s.usernameRegex, s.playerName);
  out = ApplyAllLetterSizes(out, s.opponentNameRegex, s.opponentName);
  return out;
}

std::string SocialScript::MyEscapeURL(std::string_view text) { return services::EscapeQueryValue(text); }

std::string SocialScript::EscapeURL(std::string_view text) {
  std::string out = services::EscapeQueryValue(text);
  ReplaceAll(out, "%20", "+");
  return out;
}

bool SocialScript::SendInviteMail(std::string_view subject, std::string_view body, std::string_view recipients) {
  Debug::Log("SendInviteMail called with inviteMailSubject = " + std::string(subject) + ", inviteMailBody = " +
             std::string(body) + ", inviteMailRecipments = " + std::string(recipients));
  return SendEmail(ApplyAllRegex(subject), ApplyAllRegex(body), recipients);
}

bool SocialScript::SendEmail(std::string_view subject, std::string_view body, std::string_view receiver) {
  // The recipients are escaped too: a '?' or '&' in them must not start a second query.
  return Open("mailto:" + MyEscapeURL(receiver) + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body),
              nullptr);
}

bool SocialScript::SendTwitterMessage(std::string_view body, const NoAppCallback& no_app, const void*) {
  const std::string address = std::string(kTwitterIntent) + EscapeURL(ApplyAllRegex(body));
  Debug::Log("SocialScript.TryOpenTwitterUrl attempting to open url: " + address);
  return Open(address, no_app);
}

bool SocialScript::SendWhatsAppMessage(std::string_view body, const NoAppCallback& no_app) {
  return Open(std::string(kWhatsAppSend) + EscapeURL(ApplyAllRegex(body)), no_app);
}

bool SocialScript::Open(const std::string& address, const NoAppCallback& no_app) {
  const bool opened = opener_ != nullptr && opener_->Open(address);
  if (!opened && no_app) no_app();
  return opened;
}

}  // namespace SocialManager

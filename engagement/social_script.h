#pragma once
// The share manager: turns a share text into an address of another app (the mail app,
// Twitter's web intent, WhatsApp's send page) and opens it, after filling in the
// placeholders (game title, languages, the maker's and the game's pages, names).
//
// The desktop opens everything through the address opener, which takes only http(s)
// and mailto: addresses, so the messengers go by their https pages. A browser takes
// any such page, so "the app is not there" is known only when the opener refuses; the
// no-app callback then runs at once.
#include <functional>
#include <string>
#include <string_view>

namespace services {
class AddressOpener;
}

namespace SocialManager {

struct SocialSettings {
  std::string appName;  // "" means the product name
  std::string productName = "Quintra";
  int supportedLanguagesNr = 10;
  std::string languagesList = "Danish, Dutch, English, French, German, Italian, Portuguese, Russian, Spanish and Swedish";
  std::string veloraGamesSite;
  std::string gameSite;
  std::string playerName;  // "" means the device's name
  std::string deviceName;
  std::string opponentName;  // "" means "Opponent"
  std::string appNameRegex = "@Gametitle";
  std::string languagesNrRegex = "@NrOfLanguages";
  std::string languagesListRegex = "@LanguagesList";
  std::string veloraGamesSiteRegex = "@VeloraGamesSite";
  std::string gameSiteRegex = "@GameSite";
  std::string usernameRegex = "@PlayerName";
  std::string opponentNameRegex = "@OpponentName";
};

class SocialScript {
 public:
  using NoAppCallback = std::function<void()>;
  static constexpr std::string_view kTwitterIntent = "https://twitter.com/intent/tweet?text=";
  static constexpr std::string_view kWhatsAppSend = "https://api.whatsapp.com/send?text=";

  SocialScript() = default;
  SocialScript(SocialSettings settings, services::AddressOpener* opener)
      : settings_(std::move(settings)), opener_(opener), loaded_(true) {}

  // The current engine's share manager, set up from the shell's services and the links
  // file on first use.
  static SocialScript& Instance();

  // Each returns whether the address was handed on.
  bool SendInviteMail(std::string_view subject, std::string_view body, std::string_view recipients);
  bool SendEmail(std::string_view subject, std::string_view body, std::string_view receiver);
  // The image is not used.
  bool SendTwitterMessage(std::string_view body, const NoAppCallback& no_app, const void* image = nullptr);
  bool SendWhatsAppMessage(std::string_view body, const NoAppCallback& no_app);

  // Every placeholder, each as written, in upper case and in lower case.
  std::string ApplyAllRegex(std::string_view text);
  static std::string ApplyAllLetterSizes(std::string_view text, std::string_view token, std::string_view value);
  // Form escaping with blanks as %20, for the mail app.
  static std::string MyEscapeURL(std::string_view text);
  // Form escaping (blanks as '+'), for web queries.
  static std::string EscapeURL(std::string_view text);

  const SocialSettings& settings() const { return settings_; }

 private:
  bool Open(const std::string& address, const NoAppCallback& no_app);

  SocialSettings settings_;
  services::AddressOpener* opener_ = nullptr;
  bool loaded_ = false;
};

}  // namespace SocialManager

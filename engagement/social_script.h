#pragma once
// The share manager: turns a share text into an address of another app (the mail app,
// Twitter's web intent, WhatsApp's send page, Telegram, Line, Kakao) and opens it, after
// filling in the placeholders (game title, languages, the maker's and the game's pages,
// names). Its own share texts per language come from "SocialTranslations/<code>_social_strings.xml".
//
// The desktop opens everything through the address opener, which takes only http(s)
// and mailto: addresses, so WhatsApp goes by its https page and Telegram's tg: and
// Line's line: addresses are refused. For the messengers the manager waits half a
// second: unless the app was left (paused, focus lost or gained) or the opener took the
// address, the caller's no-app callback runs. Twitter and Kakao have no such answer.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engagement/social/social_settings.h"
#include "platform/engine/behaviour.h"
#include "platform/gfx/picture.h"

namespace services {
class AddressOpener;
}

namespace SocialManager {

class SocialScript : public engine::Behaviour {
 public:
  enum class GameLanguages {
    AUTO = 0, CHINESE, DUTCH, ENGLISH, FRENCH, GERMAN, INDONESIAN, ITALIAN, JAPANESE,
    KOREAN, POLISH, PORTUGUESE, RUSSIAN, SPANISH, THAI, TURKISH,
  };
  enum class ShareMethod { NORMAL = 0, STATISTICS = 1, SUMMUP_OFFLINE = 2, SUMMUP_ONLINE = 3 };

  using NoAppCallback = std::function<void()>;
  static constexpr std::string_view kTwitterIntent = "https://twitter.com/intent/tweet?text=";
  static constexpr std::string_view kWhatsAppSend = "https://api.whatsapp.com/send?text=";
  static constexpr std::string_view kTelegram = "tg://msg?text=";
  static constexpr std::string_view kLine = "line://msg/text/";
  static constexpr double kDetectionSeconds = 0.5;

  SocialScript() = default;
  // A manager outside any engine, for the placeholders and addresses alone.
  SocialScript(SocialSettings settings, services::AddressOpener* opener)
      : settings_(std::move(settings)), opener_(opener), loaded_(true) {}

  // The live manager of the current engine; made on a node of its own when there is
  // none, with its settings and texts taken at once.
  static SocialScript& Instance();

  void Awake() override;
  void OnPause(bool) override { leftApp = true; }
  void OnFocus(bool) override { leftApp = true; }

  // Each returns whether the address was handed on.
  bool SendInviteMail(std::string_view subject, std::string_view body, std::string_view recipients);
  bool SendEmail(std::string_view subject, std::string_view body, std::string_view receiver);
  bool SendInviteMailPreFilled(ShareMethod type);
  // The callback and the image are not used.
  bool SendTwitterMessage(std::string_view body, const NoAppCallback& no_app = nullptr, const void* image = nullptr);
  bool SendTwitterMessagePreFilled(ShareMethod type, const NoAppCallback& no_app = nullptr, const void* image = nullptr);
  bool SendTwitterUrlMessage(std::string_view body, const NoAppCallback& no_app = nullptr);
  bool SendTwitterUrlMessagePreFilled(ShareMethod type, const NoAppCallback& no_app = nullptr);
  bool SendWhatsAppMessage(std::string_view body, const NoAppCallback& no_app);
  bool SendWhatsAppMessagePreFilled(ShareMethod type, const NoAppCallback& no_app);
  bool SendTelegram(std::string_view body, const NoAppCallback& no_app);
  bool SendTelegramPreFilled(ShareMethod type, const NoAppCallback& no_app);
  bool SendLine(std::string_view body, const NoAppCallback& no_app);
  bool SendLinePreFilled(ShareMethod type, const NoAppCallback& no_app);
  bool SendKakao(std::string_view body, const NoAppCallback& no_app = nullptr);
  bool SendKakaoPreFilled(ShareMethod type, const NoAppCallback& no_app = nullptr);
  // There is no such app here: the callback runs at once.
  void SendIMessage(std::string_view body, const NoAppCallback& no_app);
  void SendIMessagePreFilled(ShareMethod type, const NoAppCallback& no_app);
  // No sharing happens on this platform.
  void FBSendShareMessage(std::string_view title, std::string_view body);
  void FBSendShareMessagePreFilled(ShareMethod type);
  void FBInviteFriend() {}

  std::string GetLangString(std::string_view key) const;
  std::string GetLangStringWithDefault(std::string_view key, std::string_view fallback) const;
  static std::string_view Suffix(ShareMethod type);
  static std::string_view SuffixOf(int type);

  // Every placeholder, each as written, in upper case and in lower case.
  std::string ApplyAllRegex(std::string_view text);
  std::string ApplyAppName(std::string_view text) const;
  std::string ApplyLanguagesNr(std::string_view text) const;
  std::string ApplyLanguagesList(std::string_view text) const;
  std::string ApplyVeloraGamesSite(std::string_view text) const;
  std::string ApplyGameSite(std::string_view text) const;
  std::string ApplyUsername(std::string_view text);
  std::string ApplyOpponentName(std::string_view text);
  static std::string ApplyAllLetterSizes(std::string_view text, std::string_view token, std::string_view value);
  // Form escaping with blanks as %20, for the mail app.
  static std::string MyEscapeURL(std::string_view text);
  // Form escaping (blanks as '+'), for web queries.
  static std::string EscapeURL(std::string_view text);
  // URI escaping: reserved characters kept, blanks and other bytes as %XX.
  static std::string EscapeURI(std::string_view text);
  static std::string TurnSlashToBr(std::string_view text);
  static std::string TurnNewLineToBr(std::string_view text);

  // The code of the share texts ("zh-rCN", "nl", ... "en").
  std::string GetCountryCode() const;
  // gameLanguage as an ISO 639 code (AUTO: the device's).
  std::string GetGameLanguage() const;
  static std::string CountryCodeOfLanguage(std::string_view iso_code);
  static bool DoesFileExist(const std::filesystem::path& path);
  // Empties the texts and reads the file of the current code again.
  void ReInitLanguageValues();
  // Reads a share-text document with the chosen reader (false: not read to its end).
  bool LoadTexts(std::string_view xml);
  void LoadEditorSettings(const SocialSettings& asset);

  // Pictures (no caller in the game).
  engine::Routine SaveScreenshot(std::function<void()> callback);
  engine::Routine LoadTempScreenshot();
  // Draws `image` onto `target` at (x, y), kept inside it, blending by alpha.
  static gfx::Picture& AddImageToTexture(const gfx::Picture& image, gfx::Picture& target, int x, int y);

  const SocialSettings& settings() const { return settings_; }
  SocialSettings& settings() { return settings_; }

  std::map<std::string, std::string, std::less<>> socialTranslationsDict;
  bool isEnabledLightXml = true;
  GameLanguages gameLanguage = GameLanguages::AUTO;
  bool isEnabledDebugLog = false;
  std::string screenshotTempFilename = "TempScreenshot.png";
  std::filesystem::path screenshotTempFullFilename;
  bool leftApp = false;
  std::optional<gfx::Picture> instagramTexture;

 private:
  void Setup();
  bool Open(const std::string& address);
  // Opens and, half a second later, tells the caller when the app was not left.
  bool OpenAndDetect(const std::string& address, const NoAppCallback& no_app);
  engine::Routine Detect(NoAppCallback no_app);

  SocialSettings settings_;
  services::AddressOpener* opener_ = nullptr;
  bool loaded_ = false;
};

}  // namespace SocialManager

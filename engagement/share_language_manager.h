#pragma once
// The share module's language and texts: the two-letter code its text files (and the
// feedback mail's templates) are named by, and the table of share and invitation texts
// of that language, read from "FBShareTexts/<code>_fb_share.xml" among the assets. One
// object of the boot scene, kept across scenes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"

namespace ui {
class Text;
}

namespace ShareModule {

namespace ShareLanguageKeyConstants {
inline constexpr std::string_view FB_ABBR_KEY = "fb_abbr";
inline constexpr std::string_view FB_INVITE_HELLO_KEY = "fb_invite_hello_paragraph";
inline constexpr std::string_view FB_INVITE_INSTALL_KEY = "fb_invite_install_paragraph";
inline constexpr std::string_view FB_INVITE_USERNAME_KEY = "fb_invite_userName_paragraph";
inline constexpr std::string_view FB_INVITE_FAREWELL_KEY = "fb_invite_farewell_paragraph";
inline constexpr std::string_view FB_INVITE_POSTSCRIPTUM_KEY = "fb_invite_postscriptum_paragraph";
inline constexpr std::string_view FB_SHARE_TITLE_KEY = "fb_share_title_paragraph";
inline constexpr std::string_view FB_SHARE_PLAY_KEY = "fb_share_play_paragraph";
inline constexpr std::string_view FB_SHARE_USERNAME_KEY = "fb_share_userName_paragraph";
}  // namespace ShareLanguageKeyConstants

class ShareLanguageManager : public engine::Behaviour {
 public:
  enum class ShareGameLanguages {
    AUTO = 0, DUTCH = 1, ENGLISH = 2, FRENCH = 3, GERMAN = 4, ITALIAN = 5, INDONESIAN = 6,
    PORTUGUESE = 7, RUSSIAN = 8, SPANISH = 9, SWEDISH = 10, DANISH = 11,
  };
  static constexpr std::string_view DEFAULT_FB_SHARE_FOLDER_PATH = "FBShareTexts/";

  // The code for a system language (ISO 639, "de", "pt"): nl, fr, de, hu, it, ja, pl,
  // pt, ru, es, sv, tr; every other language, Danish included, "en".
  static std::string GetCountryCode(std::string_view system_language);
  // Every code GetCountryCode can give; each needs its text file.
  static const std::vector<std::string>& AllCountryCodes();

  // The live manager, or null.
  static ShareLanguageManager* Instance();

  void Configure(engine::Params& params) override;
  void Awake() override;

  // The code of gameLanguage (AUTO: the device's language).
  std::string GetCountryCode() const;
  // gameLanguage as an ISO 639 code ("" for AUTO on a device that names none).
  std::string GetGameLanguage() const;
  std::string GetFBShareFileName() const { return GetCountryCode() + "_fb_share"; }

  std::string GetLangString(std::string_view key) const;
  std::string GetLangStringWithDefault(std::string_view key, std::string_view fallback) const;
  static bool TranslateText(ui::Text* widget, std::string_view key);
  static bool TranslateTextWithDefault(ui::Text* widget, std::string_view key, std::string_view fallback);

  // Fills the table from a document (false: not XML, or the read ended early).
  bool InitWithLightXml(std::string_view xml);
  bool InitWithStandardXml(std::string_view xml);
  static std::string CleanStringValueByReplacements(std::string_view text);

  std::map<std::string, std::string, std::less<>> dictionary;
  bool isEnabledLightXml = true;
  bool isEnabledDebugLog = false;
  ShareGameLanguages gameLanguage = ShareGameLanguages::AUTO;

 private:
  bool Read(std::string_view xml, bool light);
};

}  // namespace ShareModule

/*
 * Builds the share settings by laying a JSON asset over the defaults in the struct's member
 * initialisers. CreateOrLoad reads the file and hands its text to Parse, which starts from a
 * default object and overwrites fields one at a time. An unreadable file or unusable document
 * yields plain defaults, and one bad field leaves the others unaffected.
 */
#include "engagement/social/social_settings.h"

#include "engagement/content/bounded_json.h"
#include "platform/core/atomic_file.h"
#include "shell/debug.h"

namespace SocialManager {

SocialSettings SocialSettings::Parse(std::string_view json) {
  SocialSettings s;
  const auto doc = content::ParseJsonAsset(json, "SocialSettings");
  if (!doc) return s;
  // An absent key is passed over silently. An empty string counts as text and replaces even a
  // non-empty default.
  const auto text = [&](const char* key, std::string& field) {
    if (const nlohmann::json* node = content::Member(&*doc, key)) {
      if (node->is_string()) {
        field = node->get<std::string>();
      } else {
        Debug::LogWarning(std::string("SocialSettings: ") + key + " is no text; the default stays.");
      }
    }
  };
  text("appName", s.appName);
  if (const nlohmann::json* node = content::Member(&*doc, "supportedLanguagesNr")) {
    // Zero is accepted; a negative count such as -1 leaves the default of 10.
    if (auto n = content::ReadInt(node); n && *n >= 0) {
      s.supportedLanguagesNr = *n;
    } else {
      Debug::LogWarning("SocialSettings: supportedLanguagesNr is no count; the default stays.");
    }
  }
  text("languagesList", s.languagesList);
  text("veloraGamesSite", s.veloraGamesSite);
  text("gameSite", s.gameSite);
  text("playerName", s.playerName);
  text("opponentName", s.opponentName);
  text("facebookInviteUrl", s.facebookInviteUrl);
  text("gameIconAdress", s.gameIconAdress);
  text("gameImageAdress", s.gameImageAdress);
  text("kakaoShareUrl", s.kakaoShareUrl);
  text("appNameRegex", s.appNameRegex);
  text("languagesNrRegex", s.languagesNrRegex);
  text("languagesListRegex", s.languagesListRegex);
  text("veloraGamesSiteRegex", s.veloraGamesSiteRegex);
  text("gameSiteRegex", s.gameSiteRegex);
  text("usernameRegex", s.usernameRegex);
  text("opponentNameRegex", s.opponentNameRegex);
  text("rankNrRegex", s.rankNrRegex);
  // productName and deviceName are not read from the asset; SocialScript::Setup fills them from
  // the device.
  return s;
}

SocialSettings SocialSettings::CreateOrLoad(const std::filesystem::path& assets_dir, std::string_view asset_name) {
  const auto json = core::ReadWholeFile(assets_dir / (std::string(asset_name) + ".json"));
  return json ? Parse(*json) : SocialSettings{};
}

}  // namespace SocialManager

#pragma once
// The share manager's settings: the title, the languages, the two sites, the names and
// the placeholder tokens, from the asset "SocialManager/SocialSettings.json" over these
// defaults. The two sites default to the links file's.
#include <filesystem>
#include <string>
#include <string_view>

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
  std::string facebookInviteUrl;
  std::string gameIconAdress;
  std::string gameImageAdress;
  std::string kakaoShareUrl = "https://share.kakao.example/talk?text=";
  std::string appNameRegex = "@Gametitle";
  std::string languagesNrRegex = "@NrOfLanguages";
  std::string languagesListRegex = "@LanguagesList";
  std::string veloraGamesSiteRegex = "@VeloraGamesSite";
  std::string gameSiteRegex = "@GameSite";
  std::string usernameRegex = "@PlayerName";
  std::string opponentNameRegex = "@OpponentName";
  std::string rankNrRegex = "@RankNr";  // defined, never applied

  // The asset of that name among the assets ("SocialManager/SocialSettings"), or the
  // defaults; a field of the wrong kind keeps its default (logged).
  static SocialSettings CreateOrLoad(const std::filesystem::path& assets_dir, std::string_view asset_name);
  static SocialSettings Parse(std::string_view json);
};

}  // namespace SocialManager

#pragma once
// One parsed promotion set: a title, three of the maker's games with their icons and
// store addresses, and the settings and texts of the rate-this-game question.
#include <optional>
#include <string>

#include "platform/gfx/picture.h"

namespace RecGamesModule {

struct RecommendedGames {
  enum class versionTypeRecGames { UNDEFINED_REC_GAMES = 0, DEFAULT_REC_GAMES = 1, REMOTE_REC_GAMES = 2 };

  struct RecommendedGame {
    std::optional<gfx::Picture> imageNormal;
    std::optional<gfx::Picture> imageSelected;
    // The same pictures as image paths for the widgets (built-in: an asset path;
    // downloaded: "data:RecGames/Assets/<name>"), empty without a picture.
    std::string imagePathNormal;
    std::string imagePathSelected;
    std::string storeUrl;
    std::string appName;
    std::string defaultAppName;
    // Both images: the game can be shown.
    bool validate() const { return imageNormal.has_value() && imageSelected.has_value(); }
  };

  std::string title;
  RecommendedGame app1, app2, app3;
  versionTypeRecGames versionType = versionTypeRecGames::UNDEFINED_REC_GAMES;
  std::string version;
  std::string starEmptyImagePath, starFullImagePath;
  std::optional<gfx::Picture> starEmptyImage, starFullImage;

  bool rtgActive = true;
  bool rtgForce = false;
  bool rtgIOSNative = true;
  bool rtgIOSNewVerReset = false;
  int32_t rtgMinLaunches = 3;
  float rtgMinSecs = 90;
  int32_t rtgMinStars = 4;
  int32_t rtgRetention = 3;
  std::string rtgTitleText = "Rate this game:";
  std::string rtgButtonText = "Rate";
  std::string feedbackTitleText = "Would you please let us know what you don\u2019t like?";
  std::string feedbackYesText = "Yes";
  std::string feedbackNoText = "No";
  std::string rateTitleText = "Would you rate this game on website?";
  std::string rateYesText = "Yes";
  std::string rateNoText = "No";
  std::string rtgThankYouText = "Thanks for voting!";
  std::string rtgUrl = "https://store.veloragames.example/apps/quintra";

  // At least one game can be shown.
  bool validateRecGames() const { return app1.validate() || app2.validate() || app3.validate(); }
};

}  // namespace RecGamesModule

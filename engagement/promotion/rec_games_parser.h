#pragma once
// Turns the apps-info JSON of the downloaded or the built-in promotion set into one
// RecommendedGames record, with the game's icons and the rate question's star images.
// Names read from the file are plain file names inside their folder; a game whose store
// address is not https is left without images (so it is not shown).
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engagement/promotion/rec_games_paths.h"
#include "engagement/promotion/recommended_games.h"

namespace RecGamesModule {

struct RecGamesParser {
  using VersionType = RecommendedGames::versionTypeRecGames;

  std::string rgMainLanguage;                  // "" = the device's
  std::string rgDefaultBackupLangauge = "en";  // when a title or name is missing
  std::string deviceLanguage;                  // ISO 639
  std::filesystem::path assetsDir;
  RecGamesFolders folders;
  std::string localVersion = "default";        // the stored version of the downloaded set

  // Nothing when that set's file is missing or no JSON object.
  std::optional<RecommendedGames> GetRecommendedGames(VersionType type) const;
  RecommendedGames Parse(const nlohmann::json& document, VersionType type, const std::string& language) const;
  std::optional<gfx::Picture> GetAppTexture2D(const std::string& file_name, VersionType type, bool icon) const;
  // The picture and the image path widgets draw it by; the path stays empty without one.
  std::optional<gfx::Picture> LoadImage(const std::string& file_name, VersionType type, bool icon, std::string& path) const;
  std::string Language() const;
};

}  // namespace RecGamesModule

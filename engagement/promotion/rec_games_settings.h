#pragma once
// The promotion package's settings asset (assets "RecGames/RecGamesSettings.json"): the
// base of every download, this app's folder and configuration name, and the languages.
#include <filesystem>
#include <string>
#include <string_view>

namespace RecGamesModule {

struct RecGamesSettings {
  std::string baseServerAddress = "https://assets.veloragames.example/Vault/Recommend/";
  std::string serverAppNameFolder = "quintra/";
  std::string serverConfigFileName = "project_dev.json";
  std::string mainLanguageISOCode;
  std::string defaultBackupLanguageISOCode = "en";

  // The asset over the defaults; `content_server` (not empty) makes the base URL + "recommend/".
  static RecGamesSettings Load(const std::filesystem::path& assets_dir, std::string_view content_server);
  static RecGamesSettings Parse(std::string_view json);
};

}  // namespace RecGamesModule

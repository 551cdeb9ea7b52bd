#pragma once
// The hints service's settings asset (assets "Hints/HintsSettings.json"): where the
// hints server is and what its header file is called. The class defaults stand when
// the app holds no asset or the asset leaves a field out.
#include <filesystem>
#include <string>
#include <string_view>

namespace HintsManager {

struct HintsSettings {
  std::string serverAddress = "https://hints-test.veloragames.example/quintra/";
  std::string headerFileName = "hintsHeader.json";
  std::string baseServerAddress = "https://assets.veloragames.example/Vault/Recommend/";
  std::string serverAppNameFolder = "quintra/";
  std::string serverConfigFileName = "project_dev.json";
  std::string mainLanguageISOCode;
  std::string defaultBackupLanguageISOCode = "en";

  // The asset's values over the defaults; a missing or unreadable asset gives the
  // defaults, logged. A header name that is not a plain file name keeps the default.
  static HintsSettings Load(const std::filesystem::path& assets_dir);
  static HintsSettings Parse(std::string_view json);
};

// A content server given on the command line: "URL/" + folder ("hints/").
std::string ContentFolder(std::string_view server, std::string_view folder);

}  // namespace HintsManager

#pragma once
// Where the promotion set lives: the built-in one among the assets, the downloaded one in
// the data folder, and the checks that keep every name from a download inside its folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace RecGamesModule {

inline constexpr std::string_view DEFAULT_REC_GAMES_FOLDER_PATH = "DefaultRecApps/";
inline constexpr std::string_view DEFAULT_REC_GAMES_ICONS_FOLDER_PATH = "DefaultRecApps/Icons/";
inline constexpr std::string_view DEFAULT_REC_GAMES_CONFIG_FILE_PATH = "DefaultRecApps/default_rec_apps_config.json";
inline constexpr std::string_view APPS_INFO_FILE_NAME = "appsInfoConfig.json";
inline constexpr std::string_view LOCAL_VERSION_KEY = "localRecGamesVersion";
// How widgets name a downloaded picture: the image cache reads it from the data folder.
inline constexpr std::string_view DOWNLOADED_IMAGE_PATH = "data:RecGames/Assets/";

// Caps on what is downloaded or read.
inline constexpr size_t kMaxConfigBytes = 64 * 1024;
inline constexpr size_t kMaxAppsInfoBytes = 512 * 1024;
inline constexpr size_t kMaxImageBytes = 2 * 1024 * 1024;
inline constexpr int kMaxImageSide = 1024;
inline constexpr size_t kMaxAssetPaths = 64;

struct RecGamesFolders {
  std::filesystem::path root;    // data folder / "RecGames"
  std::filesystem::path assets;  // root / "Assets"
  std::filesystem::path appsInfo() const { return assets / APPS_INFO_FILE_NAME; }
  static RecGamesFolders In(const std::filesystem::path& data_dir) {
    if (data_dir.empty()) return {};
    return {data_dir / "RecGames", data_dir / "RecGames" / "Assets"};
  }
};

// A listed path relative to the base address: no scheme, no leading "/", no "..", "?",
// "#" or "\\", and a plain file name at its end. The file name, or nothing.
std::optional<std::string> ListedFileName(std::string_view path);
// Only plain https addresses (no user part, blanks or fragment) are opened from a set.
bool IsStoreAddress(std::string_view address);

}  // namespace RecGamesModule

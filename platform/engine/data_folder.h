#pragma once
// Where the game keeps its settings and caches: the --data-dir folder when given, else the
// user's data folder for the game ($XDG_DATA_HOME/quintra, else ~/.local/share/quintra).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The choice itself, from the option and the two environment values (null when unset).
// A relative XDG_DATA_HOME is ignored, as the base-directory rules say; without a usable
// home the folder is "quintra-data" in the working directory.
std::filesystem::path ChooseDataFolder(const std::optional<std::filesystem::path>& dataDir,
                                       const char* xdgDataHome, const char* home);

// The same from the process environment.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& dataDir);

// Creates the folder when missing; an empty string on success, else what went wrong.
std::string EnsureFolder(const std::filesystem::path& folder);

// The settings store's file inside a data folder.
std::filesystem::path SettingsFile(const std::filesystem::path& dataFolder);

}  // namespace engine

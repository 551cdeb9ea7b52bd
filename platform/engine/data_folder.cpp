/*
 * Picks the data folder from the option and the environment, creates it on request and names the
 * settings file in it; choosing touches no disk.
 */
#include "platform/engine/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// An empty value fails too, since an empty path is not absolute.
bool UsableBase(const char* value) { return value != nullptr && std::filesystem::path(value).is_absolute(); }

}  // namespace

std::filesystem::path ChooseDataFolder(const std::optional<std::filesystem::path>& dataDir,
                                       const char* xdgDataHome, const char* home) {
  // The option is taken as given, even when relative; only the environment values must be
  // absolute.
  if (dataDir && !dataDir->empty()) return *dataDir;
  if (UsableBase(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "quintra";
  if (UsableBase(home)) return std::filesystem::path(home) / ".local" / "share" / "quintra";
  return "quintra-data";
}

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& dataDir) {
  return ChooseDataFolder(dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::string EnsureFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // A folder that already exists is no error, so the returned bool is ignored and ec decides.
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create " + folder.string() + ": " + ec.message();
  if (!std::filesystem::is_directory(folder, ec)) return folder.string() + " is not a folder";
  return "";
}

std::filesystem::path SettingsFile(const std::filesystem::path& dataFolder) { return dataFolder / "settings.json"; }

}  // namespace engine

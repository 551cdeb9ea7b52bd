/*
 * Finds the asset folder and turns resource paths into file paths inside it. ResourceFile puts
 * each path through IsSafeResourcePath before joining, so "../x" yields nothing. Only the text is
 * checked: the returned file need not exist.
 */
#include "platform/core/asset_root.h"

#include <cstdlib>

namespace core {

namespace fs = std::filesystem;

fs::path FindAssetsRoot(const fs::path& explicit_root, const fs::path& executable_dir) {
  if (!explicit_root.empty()) return explicit_root;
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv(kAssetsEnvVar); env != nullptr && *env != '\0') return fs::path(env);
  std::error_code ec;
  for (const fs::path& guess : {executable_dir.parent_path() / "assets", executable_dir / "assets"}) {
    if (!executable_dir.empty() && fs::is_directory(guess, ec)) return guess;
  }
  return {};
}

bool IsSafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  // Takes one part per pass: "images/dice_1" gives "images", then "dice_1".
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return true;
}

std::optional<fs::path> ResourceFile(const fs::path& root, std::string_view resource_path, std::string_view extension) {
  if (!IsSafeResourcePath(resource_path)) return std::nullopt;
  fs::path file = root / fs::path(resource_path);
  // Appends without a separator, and keeps dots already in the name.
  file += extension;
  return file;
}

}  // namespace core

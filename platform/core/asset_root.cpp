#include "platform/core/asset_root.h"

#include <cstdlib>

namespace core {

namespace fs = std::filesystem;

fs::path FindAssetsRoot(const fs::path& explicit_root, const fs::path& executable_dir) {
  if (!explicit_root.empty()) return explicit_root;
  if (const char* env = std::getenv(kAssetsEnvVar); env != nullptr && *env != '\0') return fs::path(env);
  std::error_code ec;
  for (const fs::path& guess : {executable_dir.parent_path() / "assets", executable_dir / "assets"}) {
    if (!executable_dir.empty() && fs::is_directory(guess, ec)) return guess;
  }
  return {};
}

std::optional<fs::path> ResourceFile(const fs::path& root, std::string_view resource_path, std::string_view extension) {
  const fs::path relative(resource_path);
  if (resource_path.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  for (const fs::path& part : relative) {
    if (part == "..") return std::nullopt;
  }
  fs::path file = root / relative;
  file += extension;
  return file;
}

}  // namespace core

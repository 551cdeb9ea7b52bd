#pragma once
// Where the built assets live, and how a resource path ("images/dice_1") names a file
// inside them.
#include <filesystem>
#include <optional>
#include <string_view>

namespace core {

// The environment variable that points the programs at another asset folder.
inline constexpr const char* kAssetsEnvVar = "QUINTRA_ASSETS";

// The first of: the explicit folder (a command-line flag), $QUINTRA_ASSETS, the
// build's "assets" beside the executable's folder (build/<preset>/app/.. ), "assets"
// inside it. An explicit folder or variable is taken as given; the two guesses only
// when they exist. Empty when none fits.
std::filesystem::path FindAssetsRoot(const std::filesystem::path& explicit_root,
                                     const std::filesystem::path& executable_dir);

// Whether a scene name or resource path may be turned into a file path: relative,
// '/'-separated, no empty, "." or ".." parts, no backslashes, colons or control bytes.
bool IsSafeResourcePath(std::string_view path);

// root/resource_path + extension, or nothing when the resource path is not safe (see
// IsSafeResourcePath).
std::optional<std::filesystem::path> ResourceFile(const std::filesystem::path& root, std::string_view resource_path,
                                                  std::string_view extension);

}  // namespace core

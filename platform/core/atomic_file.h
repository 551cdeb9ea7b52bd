#pragma once
// Writing a file so that a crash or power loss leaves either the old or the new
// content, never a mix: write a temporary file beside it, flush it to disk, rename.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Returns an empty string on success, else what went wrong.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// Moves a damaged file out of the way, to file.damaged (then .damaged.2 and on; the
// last of `max_copies` names is reused once all are taken). Empty on success, else why not;
// `aside` gets the new name.
std::string SetFileAside(const std::filesystem::path& path, std::filesystem::path* aside = nullptr,
                         int max_copies = 20);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace core

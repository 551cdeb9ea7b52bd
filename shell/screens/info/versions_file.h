#pragma once
// The build's versions.txt: line 1 the lock-step engine's version, line 2 the build date.
#include <filesystem>
#include <string>

namespace shell {

struct BuildVersions {
  std::string engine;
  std::string date;
};

// Missing lines stay empty; an unreadable file gives both empty and logs
// "Cannot find file: " with the path.
BuildVersions ReadVersionsFile(const std::filesystem::path& file);

}  // namespace shell

#pragma once
// A settings asset read whole, with a bound on its size: outside bytes never make the
// game read without end.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace shell {

struct ConfigText {
  std::optional<std::string> text;
  // Without text: "cannot read FILE" or "FILE is too large".
  std::string problem;
};

ConfigText ReadConfigFile(const std::filesystem::path& file, size_t max_bytes);

}  // namespace shell

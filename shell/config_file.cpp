/*
 * Reads a file into memory up to a limit and returns either its text or a problem message.
 */
#include "shell/config_file.h"

#include <fstream>

namespace shell {

ConfigText ReadConfigFile(const std::filesystem::path& file, size_t max_bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, "cannot read " + file.string()};
  // The one extra byte tells a file of exactly max_bytes, which is accepted, from a longer one.
  std::string text(max_bytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > max_bytes) return {std::nullopt, file.string() + " is too large"};
  return {std::move(text), ""};
}

}  // namespace shell

/*
 * Loads small configuration files whole into memory and checks them before handing back a value.
 * Each reader goes through one size-limited read, then applies its own format rules; a failure
 * returns nothing and leaves the reason, with the file's path, in `error`.
 */
#include "server/server_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/text_rules.h"

namespace server {
namespace {

constexpr std::streamsize kMaxFileBytes = 1 << 20;

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
  // Asking for one byte over the limit tells a file of exactly 1 MiB, which passes, from a larger
  // one. A shorter file ends the read early, and gcount still gives its true length.
  in.read(text.data(), kMaxFileBytes + 1);
  if (in.gcount() > kMaxFileBytes) {
    error = file.string() + " is larger than 1 MiB";
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

std::optional<std::map<std::string, std::string>> ReadTitleData(const std::filesystem::path& file, std::string& error) {
  const auto text = ReadSmallFile(file, error);
  if (!text) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // fails the next check.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    error = file.string() + " is not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) {
      error = file.string() + ": \"" + key + "\" is not a text";
      return std::nullopt;
    }
    out[key] = value.get<std::string>();
  }
  return out;
}

std::optional<std::vector<std::string>> ReadBannedWords(const std::filesystem::path& file, std::string& error) {
  const auto text = ReadSmallFile(file, error);
  if (!text) return std::nullopt;
  std::vector<std::string> words;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Trailing spaces are already gone, so a line of spaces counts as blank.
    if (line.empty() || line[0] == '#') continue;
    words.push_back(FoldCase(line));
  }
  return words;
}

std::optional<std::string> ReadAdminKey(const std::filesystem::path& file, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code code;
  const fs::perms perms = fs::status(file, code).permissions();
  if (code) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  // Any group or other bit refuses the file: 0600 passes, 0640 does not.
  if ((perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none) {
    error = file.string() + ": the admin key file must be readable by its owner only";
    return std::nullopt;
  }
  auto text = ReadSmallFile(file, error);
  if (!text) return std::nullopt;
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' ')) text->pop_back();
  // Spaces and line breaks fail this test, so a key spread over two lines is refused.
  const bool printable = std::all_of(text->begin(), text->end(), [](char c) { return c > ' ' && c < 0x7f; });
  if (text->size() < 32 || text->size() > 256 || !printable) {
    error = file.string() + ": the admin key is 32 to 256 printable characters";
    return std::nullopt;
  }
  return text;
}

}  // namespace server

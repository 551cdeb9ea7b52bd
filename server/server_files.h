#pragma once
// The files quintra-server reads at start: the title data (a JSON object of texts) and
// the banned words (one a line; blank lines and lines starting with '#' skipped), the admin key.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

// Nothing when the file cannot be read or is not an object of texts; why in `error`.
std::optional<std::map<std::string, std::string>> ReadTitleData(const std::filesystem::path& file, std::string& error);
std::optional<std::vector<std::string>> ReadBannedWords(const std::filesystem::path& file, std::string& error);
// The operator's key: one line of 32..256 printable characters in a file only its owner may read.
std::optional<std::string> ReadAdminKey(const std::filesystem::path& file, std::string& error);

}  // namespace server

#pragma once
// One key-to-text table as the text files hold it: {"items":[{"key":..,"value":..},..]}.
// The files ship with the app, but a damaged or hand-edited one must never stop the
// game: what cannot be used is logged and left out.
#include <map>
#include <string>
#include <string_view>

namespace shell {

using TextTable = std::map<std::string, std::string, std::less<>>;

// Files larger than this are not texts of ours.
inline constexpr size_t kMaxTextFileBytes = 4 * 1024 * 1024;

// Every well-formed item in file order; for a repeated key the first value stays.
// Other members of the object and of the items are ignored. file_label names the file
// in the log lines.
TextTable ParseTextTable(std::string_view json, std::string_view file_label);

}  // namespace shell

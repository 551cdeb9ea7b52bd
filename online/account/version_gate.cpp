/*
 * Decides whether an app version meets the server's minimum by splitting both texts at the dots
 * and comparing the first three parts as numbers.
 */
#include "online/account/version_gate.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace online {
namespace {

std::vector<std::string_view> Split(std::string_view text) {
  // Empty parts are kept, so the later ones hold their positions: "2..1" gives "2", "" and "1".
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

std::optional<long> Number(std::string_view part) {
  long value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The number must fill the whole part: "3b" parses as 3 but ends early and counts as unreadable.
  if (error != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
  return value;
}

}  // namespace

bool VersionAllows(std::string_view app_version, std::string_view server_version) {
  if (server_version.empty()) return true;
  // Short versions are filled up with zeros, so "2.3" is compared as 2.3.0; parts after the third
  // are ignored.
  std::vector<std::string_view> app = Split(app_version);
  std::vector<std::string_view> server = Split(server_version);
  while (app.size() < 3) app.push_back("0");
  while (server.size() < 3) server.push_back("0");
  for (size_t i = 0; i < 3; ++i) {
    const auto mine = Number(app[i]);
    const auto theirs = Number(server[i]);
    if (!mine || !theirs) continue;
    if (*mine < *theirs) return false;
  }
  return true;
}

}  // namespace online

/*
 * Judges paths and addresses by their text alone, without touching the disk or the network; a
 * refusal is an empty optional or false and leaves no log line.
 */
#include "engagement/promotion/rec_games_paths.h"

#include <algorithm>
#include <cctype>

#include "engagement/content/plain_name.h"
#include "platform/services/web_requests.h"

namespace RecGamesModule {

std::optional<std::string> ListedFileName(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find("://") != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find_first_of("?#\\") != std::string_view::npos) {
    return std::nullopt;
  }
  // The loop also runs once with start equal to the size, so a trailing slash is refused: "icons/"
  // ends with an empty part, just as "a//b" has one in its middle.
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    start = end + 1;
  }
  const std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  if (!content::IsPlainName(name)) return std::nullopt;
  return std::string(name);
}

bool IsStoreAddress(std::string_view address) {
  if (address.size() < 9) return false;
  std::string scheme(address.substr(0, 8));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "https://" && services::ParseWebAddress(address).has_value();
}

}  // namespace RecGamesModule

/*
 * Checks a name byte by byte against the few characters allowed, so a slash, backslash, colon or
 * blank refuses it.
 */
#include "engagement/content/plain_name.h"

#include <algorithm>
#include <cctype>

namespace content {

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPlainNameBytes || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
  });
}

}  // namespace content

/*
 * Turns the query of an address into a map of decoded values. QueryOf cuts the part after the
 * first question mark at each ampersand and passes the values, but not the names, through
 * PercentDecode: ?a=1&b=x%20y gives a as 1 and b as "x y". A name that comes twice keeps its last
 * value, and an address without a question mark gives an empty map.
 */
#pragma once
// Reads an address's query back the way the receiving app does: %XX and '+' decoded.
#include <map>
#include <string>
#include <string_view>

namespace menu_test {

inline std::string PercentDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign with fewer than two characters after it is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

inline std::map<std::string, std::string> QueryOf(std::string_view address) {
  std::map<std::string, std::string> query;
  const size_t start = address.find('?');
  if (start == std::string_view::npos) return query;
  std::string_view rest = address.substr(start + 1);
  while (!rest.empty()) {
    const size_t end = rest.find('&');
    const std::string_view pair = rest.substr(0, end);
    const size_t eq = pair.find('=');
    // A pair without an equals sign is kept under its whole text with an empty value.
    query[std::string(pair.substr(0, eq))] = eq == std::string_view::npos ? "" : PercentDecode(pair.substr(eq + 1));
    if (end == std::string_view::npos) break;
    rest = rest.substr(end + 1);
  }
  return query;
}

}  // namespace menu_test

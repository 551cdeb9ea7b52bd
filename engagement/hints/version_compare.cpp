#include "engagement/hints/version_compare.h"

#include <cstdlib>
#include <string>

namespace HintsManager {
namespace {

// The next part's digits as a float (a long run reads as infinity, never throws), and
// the text after the part and its separator.
float TakePart(std::string_view& text) {
  const size_t end = text.find_first_of(".,");
  const std::string_view part = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  std::string digits;
  for (char c : part) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits.empty() ? 0.0f : std::strtof(digits.c_str(), nullptr);
}

}  // namespace

bool IsLower(std::string_view a, std::string_view b) {
  while (!a.empty() || !b.empty()) {
    const float part_a = TakePart(a);
    const float part_b = TakePart(b);
    if (part_a != part_b) return part_a < part_b;
  }
  return false;
}

}  // namespace HintsManager

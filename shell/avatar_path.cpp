/*
 * Builds the path from two characters of the text, or from the number only when the text is empty;
 * whatever fails the digit check ends as ai.
 */
#include "shell/avatar_path.h"

namespace shell {
namespace {

constexpr int kAvatarCount = 8;

bool IsAvatarNumber(std::string_view digits) {
  return digits.size() == 2 && digits[0] == '0' && digits[1] >= '1' && digits[1] <= '0' + kAvatarCount;
}

}  // namespace

std::string AvatarResourcePath(std::string_view avatar_text, int number) {
  constexpr std::string_view kNumbers = "0102030405060708";
  std::string_view digits;
  if (!avatar_text.empty()) {
    if (avatar_text.size() >= 6) digits = avatar_text.substr(avatar_text.size() - 6, 2);
  } else if (number >= 1 && number <= kAvatarCount) {
    // Number 3 reads at offset 4 and gives 03.
    digits = kNumbers.substr(static_cast<size_t>(number - 1) * 2, 2);
  }
  std::string path(kAvatarPrefix);
  path += IsAvatarNumber(digits) ? digits : std::string_view("ai");
  return path;
}

}  // namespace shell

/*
 * Checks and normalises player texts without keeping any state. Length is counted in code points
 * for display names and cleaned text, while the other length limits count bytes. The banned-word
 * search folds only the name, so its word list must arrive folded by the same rule.
 */
#include "server/text_rules.h"

#include <algorithm>

#include "platform/core/utf8.h"

namespace server {
namespace {

// Takes an unsigned byte because UTF-8 bytes from 0x80 up would be negative in a signed char and
// count as below 0x20.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool AllOf(std::string_view text, bool (*ok)(char)) { return std::all_of(text.begin(), text.end(), ok); }

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool HasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

std::string CleanText(std::string_view text, size_t max_code_points) {
  std::string clean;
  for (char c : text) {
    if (!IsControl(static_cast<unsigned char>(c))) clean.push_back(c);
  }
  // The cut comes after the removal, so dropped characters use up none of the limit.
  return std::string(core::utf8::Prefix(clean, max_code_points));
}

bool ValidDisplayName(std::string_view name) {
  const size_t length = core::utf8::Length(name);
  if (length < 2 || length > 20 || HasControlCharacters(name)) return false;
  // A name of spaces alone is refused, though spaces around other characters pass.
  return name.find_first_not_of(' ') != std::string_view::npos;
}

bool ValidUsername(std::string_view name) {
  if (name.size() < 3 || name.size() > 20) return false;
  return AllOf(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
}

bool ValidEmail(std::string_view email) {
  if (email.size() < 8 || email.size() > 40) return false;
  if (!AllOf(email, [](char c) { return c > ' ' && c < 0x7f; })) return false;
  const size_t at = email.find('@');
  if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
  // Starting two past the @ demands at least one character between it and the dot: with the @ at 3
  // the search begins at 5, so a dot at 4 does not count.
  const size_t dot = email.find('.', at + 2);
  return dot != std::string_view::npos && dot + 1 < email.size();
}

bool ValidPassword(std::string_view password) {
  return password.size() >= 6 && password.size() <= 40 && !HasControlCharacters(password);
}

bool ValidOpaqueId(std::string_view id, size_t min_length, size_t max_length) {
  if (id.size() < min_length || id.size() > max_length) return false;
  return AllOf(id, [](char c) { return c > ' ' && c < 0x7f; });
}

bool ValidDataKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  return AllOf(key, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool ValidAvatar(std::string_view avatar) {
  return avatar.size() == 6 && avatar[0] == '0' && avatar[1] >= '1' && avatar[1] <= '8' && avatar.substr(2) == ".png";
}

bool ContainsBannedWord(std::string_view name, const std::vector<std::string>& banned_folded) {
  const std::string folded = FoldCase(name);
  // An empty word is skipped because find would match it in every name.
  return std::any_of(banned_folded.begin(), banned_folded.end(),
                     [&](const std::string& word) { return !word.empty() && folded.find(word) != std::string::npos; });
}

}  // namespace server

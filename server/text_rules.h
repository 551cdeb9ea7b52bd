#pragma once
// Rules for the texts players choose: display names, user names, e-mail addresses, and
// the invitation's texts. Case folding is ASCII only; other letters compare exactly.
#include <string>
#include <string_view>
#include <vector>

namespace server {

std::string FoldCase(std::string_view text);
bool HasControlCharacters(std::string_view text);
// Without control characters, cut to at most `max_code_points` whole code points.
std::string CleanText(std::string_view text, size_t max_code_points);

bool ValidDisplayName(std::string_view name);
bool ValidUsername(std::string_view name);
bool ValidEmail(std::string_view email);
bool ValidPassword(std::string_view password);
// Printable ASCII of a bounded length: device ids, push tokens.
bool ValidOpaqueId(std::string_view id, size_t min_length, size_t max_length);
bool ValidDataKey(std::string_view key);
bool ValidAvatar(std::string_view avatar);

// Any banned word (folded) inside the folded name.
bool ContainsBannedWord(std::string_view name, const std::vector<std::string>& banned_folded);

}  // namespace server

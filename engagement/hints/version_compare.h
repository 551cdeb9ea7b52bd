#pragma once
// Dotted versions and month.day dates compared part by part as numbers: "1.10" is not
// lower than "1.9", "1" equals "1.0", "12.24" is later than "3.7".
#include <string_view>

namespace HintsManager {

// Parts end at '.' or ','; only a part's digits count (none: 0); a missing part is 0.
bool IsLower(std::string_view a, std::string_view b);
inline bool IsGreater(std::string_view a, std::string_view b) { return IsLower(b, a); }

}  // namespace HintsManager

#pragma once
// The achievements list's own words in the game's ten languages; the platform brings
// them with its list, as it brings the achievements' titles.
#include <cstdint>
#include <string>
#include <string_view>

namespace achievements_list {

struct ListTexts {
  std::string_view heading;
  std::string_view unlocked;
  std::string_view locked;
  std::string_view steps_of;  // "{steps}" and "{total}" stand for the numbers
  std::string_view close;
};

// English for a language without texts.
const ListTexts& TextsFor(std::string_view language);
// A line's progress: unlocked, locked for a plain one, else its steps of N.
std::string ProgressText(const ListTexts& texts, int32_t steps, int32_t total, bool unlocked);

}  // namespace achievements_list

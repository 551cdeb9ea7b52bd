#pragma once
// The hints definition ("HintsSettings" with switches and presets, "Hints" with the
// tips) read into a HintsSettingsSet, presets filled into the hints that name them.
#include <optional>

#include <nlohmann/json.hpp>

#include "engagement/hints/hint.h"

namespace HintsManager {

// At most this many hints are read; the rest of a longer list is left out (logged).
inline constexpr size_t kMaxHints = 1000;

// success false (and an inactive, empty set) when the document lacks "HintsSettings"
// or "Hints". An inactive set is a success.
HintsSettingsSet ParseSettingsJson(const nlohmann::json* json, bool& success);
Hint ParseHintJson(const nlohmann::json& json);
// The first preset of that name; false with an empty record when there is none.
bool GetHintWithName(const std::optional<std::vector<Hint>>& presets, std::string_view name, Hint& out);

}  // namespace HintsManager

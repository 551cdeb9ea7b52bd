#pragma once
// The hints definition ("HintsSettings" with switches and presets, "Hints" with the
// tips) read straight from its JSON text, presets filled into the hints that name them.
// No document tree is built, so a body of a thousand hints reads in a few milliseconds.
#include <cstddef>
#include <optional>
#include <string_view>

#include "engagement/hints/hint.h"

namespace HintsManager {

// At most this many hints are read; the rest of a longer list is left out (logged).
inline constexpr size_t kMaxHints = 1000;

struct HintsBody {
  // false (with an inactive, empty set) when the document lacks "HintsSettings" or
  // "Hints". An inactive set is a success.
  bool success = false;
  HintsSettingsSet set;
};

// Nothing when the text is larger than max_bytes (checked before parsing), is no JSON
// or nests deeper than content::kMaxJsonDepth. Values of the wrong kind, out of their
// field's range or not finite read as absent; of repeated keys the last counts.
std::optional<HintsBody> ReadHintsBody(std::string_view text, size_t max_bytes);

// The first preset of that name; false with an empty record when there is none.
bool GetHintWithName(const std::optional<std::vector<Hint>>& presets, std::string_view name, Hint& out);

}  // namespace HintsManager

#pragma once
// Interface texts by key for the layers below the shell. The shell's localization registers
// itself here; until it does, and for keys it does not know, a key reads as itself.
#include <functional>
#include <string>
#include <string_view>

namespace TextLookup {

// Returns the text of a key, or an empty text when the key is unknown.
using Lookup = std::function<std::string(std::string_view key)>;

void Register(Lookup lookup);
std::string Get(std::string_view key);

}  // namespace TextLookup

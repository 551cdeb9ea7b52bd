#pragma once
// The two-letter code a hint's messages are looked up by. The hints know more languages
// than the share texts or the interface: the three maps are kept apart on purpose.
#include <string>
#include <string_view>

namespace HintsManager {

// From the device's ISO 639 code ("de", "pt", "zh"): af, ar, zh, nl, fr, de, hu, it, ja,
// ko, pl, pt, ro, ru, es, sv, tr; every other language (and "") "en".
std::string GetLangCodeFromIso(std::string_view iso_code);
// From an English language name in any case ("German", "CHINESESIMPLIFIED"); "" means
// the device's language, given as its ISO code.
std::string GetLangCode(std::string_view language_name, std::string_view device_iso_code);

}  // namespace HintsManager

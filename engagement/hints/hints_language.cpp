/*
 * Turns a language name or a device code into the code hints are looked up by, using two fixed
 * tables searched in order; whatever they lack, English included, ends as "en".
 */
#include "engagement/hints/hints_language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace HintsManager {
namespace {

constexpr std::array<std::string_view, 17> kCodes = {"af", "ar", "zh", "nl", "fr", "de", "hu", "it", "ja",
                                                     "ko", "pl", "pt", "ro", "ru", "es", "sv", "tr"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kNames = {{
    {"AFRIKAANS", "af"}, {"ARABIC", "ar"},        {"CHINESE", "zh"}, {"CHINESESIMPLIFIED", "zh"},
    {"CHINESETRADITIONAL", "zh"}, {"DUTCH", "nl"}, {"FRENCH", "fr"}, {"GERMAN", "de"},
    {"HUNGARIAN", "hu"}, {"ITALIAN", "it"},       {"JAPANESE", "ja"}, {"KOREAN", "ko"},
    {"POLISH", "pl"},    {"PORTUGUESE", "pt"},    {"ROMANIAN", "ro"}, {"RUSSIAN", "ru"},
    {"SPANISH", "es"},   {"SWEDISH", "sv"},       {"TURKISH", "tr"},
}};

}  // namespace

// The match is exact and case-sensitive: "de" gives "de", while "DE" or "pt-BR" gives "en".
std::string GetLangCodeFromIso(std::string_view iso_code) {
  for (std::string_view code : kCodes) {
    if (iso_code == code) return std::string(code);
  }
  return "en";
}

std::string GetLangCode(std::string_view language_name, std::string_view device_iso_code) {
  if (language_name.empty()) return GetLangCodeFromIso(device_iso_code);
  std::string upper(language_name);
  // Goes through unsigned char because std::toupper is undefined for negative values, which bytes
  // outside ASCII can have where char is signed.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const auto& [name, code] : kNames) {
    if (upper == name) return std::string(code);
  }
  return "en";
}

}  // namespace HintsManager

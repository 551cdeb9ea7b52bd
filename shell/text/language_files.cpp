/*
 * Builds text file names from one language table, reached either by language code or by index.
 * Both ways first find a suffix, with English as the fallback, and then join it to the prefix of
 * the interface or share texts.
 */
#include "shell/text/language_files.h"

#include <array>

namespace shell {
namespace {

struct Language {
  std::string_view code;    // what the system language maps to
  std::string_view suffix;  // what the file names carry
};

// In language-index order.
constexpr std::array<Language, 10> kLanguages = {{
    {"de", "de"},
    {"en", "en"},
    {"es", "es"},
    {"fr", "fr"},
    {"it", "it"},
    {"nl", "nl-NL"},
    {"ru", "ru"},
    {"da", "da"},
    {"pt", "pt-BR"},
    {"sv", "sv"},
}};
// Swedish has files but no index of its own.
constexpr int kIndexedLanguages = 9;

std::string_view SuffixOf(std::string_view country_code) {
  for (const Language& language : kLanguages) {
    if (language.code == country_code) return language.suffix;
  }
  return "en";
}

std::string_view SuffixOf(int index) {
  // Index 9 would reach the Swedish row but counts as unknown here, so Swedish is found by code
  // only. Testing for negatives first keeps the cast below from producing a huge index.
  if (index < 0 || index >= kIndexedLanguages) return "en";
  return kLanguages[static_cast<size_t>(index)].suffix;
}

std::string FileName(std::string_view prefix, std::string_view suffix) {
  return std::string(prefix) + std::string(suffix) + ".json";
}

}  // namespace

// Returns the code and not the suffix: "pt" stays "pt", and LanguageFileName later turns it into
// "pt-BR".
std::string CountryCodeOfLanguage(std::string_view iso_language) {
  for (const Language& language : kLanguages) {
    if (language.code == iso_language) return std::string(language.code);
  }
  return "en";
}

std::string LanguageFileName(std::string_view country_code) { return FileName("localizedtext_", SuffixOf(country_code)); }
std::string SocialLanguageFileName(std::string_view country_code) {
  return FileName("socialtexts_", SuffixOf(country_code));
}
std::string LanguageFileName(int index) { return FileName("localizedtext_", SuffixOf(index)); }
std::string SocialLanguageFileName(int index) { return FileName("socialtexts_", SuffixOf(index)); }

}  // namespace shell

#pragma once
// Which text files belong to the system language. There is no language setting: the
// system language decides, once per run.
#include <string>
#include <string_view>

namespace shell {

// The language code of the text files for an ISO 639 language ("sv" -> "sv",
// "pt" -> "pt"); every language without texts of its own gives "en".
std::string CountryCodeOfLanguage(std::string_view iso_language);

// "localizedtext_sv.json", "localizedtext_pt-BR.json", "localizedtext_nl-NL.json";
// an unknown code gives the English file.
std::string LanguageFileName(std::string_view country_code);
// The same for the share texts: "socialtexts_sv.json" and so on.
std::string SocialLanguageFileName(std::string_view country_code);

// By language index 0 de, 1 en, 2 es, 3 fr, 4 it, 5 nl-NL, 6 ru, 7 da, 8 pt-BR; any
// other index gives the English file.
std::string LanguageFileName(int index);
std::string SocialLanguageFileName(int index);

}  // namespace shell

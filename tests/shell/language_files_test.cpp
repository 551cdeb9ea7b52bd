/*
 * Checks which pair of text files a language leads to, one for the interface and one for shared
 * messages. The language comes either as a system code, turned into a file suffix by
 * CountryCodeOfLanguage, or as an index. Both roads end in the same file names and fall back to
 * English.
 */
#include "shell/text/language_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

struct LanguageCase {
  std::string system_language;
  std::string interface_file;
  std::string share_file;
};

// Most codes serve as the suffix unchanged, but nl becomes nl-NL and pt becomes pt-BR. The one
// suffix feeds both name functions, so interface and share texts stay in the same language.
TEST(LanguageFiles, SystemLanguagePicksBothFiles) {
  const std::vector<LanguageCase> cases = {
      {"da", "localizedtext_da.json", "socialtexts_da.json"},
      {"nl", "localizedtext_nl-NL.json", "socialtexts_nl-NL.json"},
      {"fr", "localizedtext_fr.json", "socialtexts_fr.json"},
      {"de", "localizedtext_de.json", "socialtexts_de.json"},
      {"it", "localizedtext_it.json", "socialtexts_it.json"},
      {"pt", "localizedtext_pt-BR.json", "socialtexts_pt-BR.json"},
      {"ru", "localizedtext_ru.json", "socialtexts_ru.json"},
      {"es", "localizedtext_es.json", "socialtexts_es.json"},
      {"sv", "localizedtext_sv.json", "socialtexts_sv.json"},
      {"en", "localizedtext_en.json", "socialtexts_en.json"},
      // Serbo-Croatian, Slovak, Slovenian and everything else read English.
      {"sh", "localizedtext_en.json", "socialtexts_en.json"},
      {"sk", "localizedtext_en.json", "socialtexts_en.json"},
      {"sl", "localizedtext_en.json", "socialtexts_en.json"},
      {"ja", "localizedtext_en.json", "socialtexts_en.json"},
      {"", "localizedtext_en.json", "socialtexts_en.json"},
  };
  for (const LanguageCase& c : cases) {
    const std::string code = CountryCodeOfLanguage(c.system_language);
    EXPECT_EQ(LanguageFileName(code), c.interface_file) << c.system_language;
    EXPECT_EQ(SocialLanguageFileName(code), c.share_file) << c.system_language;
  }
  // The name function has its own fallback, for a code that did not pass through
  // CountryCodeOfLanguage.
  EXPECT_EQ(LanguageFileName("xx"), "localizedtext_en.json");
}

// The position of each language in this order is its index. Index 1 is English itself; 9, -1 and
// 1000 lie outside the list and fall back to it.
TEST(LanguageFiles, ByIndex) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "de"}, {1, "en"}, {2, "es"}, {3, "fr"}, {4, "it"}, {5, "nl-NL"}, {6, "ru"}, {7, "da"},
      {8, "pt-BR"}, {9, "en"}, {-1, "en"}, {1000, "en"},
  };
  for (const auto& [index, suffix] : cases) {
    EXPECT_EQ(LanguageFileName(index), "localizedtext_" + suffix + ".json") << index;
    EXPECT_EQ(SocialLanguageFileName(index), "socialtexts_" + suffix + ".json") << index;
  }
}

}  // namespace
}  // namespace shell

#pragma once
// The desktop ad kit's own file in the assets: its version, the house adverts it shows
// (pictures by resource path) and the consent dialog's texts per language.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adkit {

struct ConsentTexts {
  std::string title;
  std::string body;
  std::string accept;
  std::string decline;
};

struct KitFile {
  std::string version;
  std::vector<std::string> banners;
  std::vector<std::string> fullscreens;
  std::map<std::string, ConsentTexts> consent_texts;  // language code -> texts

  // The language's texts, else English, else empty texts.
  ConsentTexts TextsFor(std::string_view language) const;
};

// Nothing, with the reason in `fault`, when the text is not a whole kit file.
std::optional<KitFile> ParseKitFile(std::string_view text, std::string* fault);

}  // namespace adkit

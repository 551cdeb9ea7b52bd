// Every text key the scenes and the menu screens' code name exists in all ten interface
// files (share texts in all ten share files), so no screen shows a bare key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
const fs::path kSource = QUINTRA_SOURCE_DIR;

// A file that cannot be opened gives an empty string. json::parse throws on that, so a missing
// text table fails the test and does not pass as an empty one.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<std::string> KeysOf(const fs::path& file) {
  std::set<std::string> keys;
  const nlohmann::json table = nlohmann::json::parse(Read(file));
  for (const auto& item : table["items"]) keys.insert(item["key"].get<std::string>());
  return keys;
}

// Walks the whole tree and goes on below a matching object too, since its children can hold
// further texts. A key counts only in an object whose type is text; a key member elsewhere is left
// out.
void CollectSceneKeys(const nlohmann::json& j, std::set<std::string>& keys) {
  if (j.is_object()) {
    if (j.contains("type") && j["type"] == "text" && j.contains("key")) keys.insert(j["key"].get<std::string>());
    for (const auto& [k, v] : j.items()) CollectSceneKeys(v, keys);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectSceneKeys(v, keys);
  }
}

TEST(MenuKeys, EveryKeyOfTheScenesAndTheScreensIsInAllTenFiles) {
  std::set<std::string> ui_keys, social_keys;
  for (const auto& entry : fs::directory_iterator(kSource / "assets/scenes")) {
    CollectSceneKeys(nlohmann::json::parse(Read(entry.path())), ui_keys);
  }
  // Keys the screens' code hands to popups and lookups.
  const std::regex alert(R"re(makeAlert\(0, "([^"]*)", "([^"]*)")re");
  // The patterns find only keys written as string literals with exactly this spacing; a key handed
  // over in a variable is not collected.
  const std::regex lookup(R"re(UiText\("([^"]+)"\))re");
  const std::regex social(R"re(GetLocalizedSocialValue\("([^"]+)"\))re");
  size_t code_keys = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "shell/screens")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string code = Read(entry.path());
    for (std::sregex_iterator it(code.begin(), code.end(), alert), end; it != end; ++it) {
      for (int g = 1; g <= 2; ++g) {
        // An empty argument names no key and is skipped: makeAlert(0, "a", "") adds only a and
        // counts one.
        if ((*it)[g].length() > 0) ui_keys.insert((*it)[g].str()), ++code_keys;
      }
    }
    for (std::sregex_iterator it(code.begin(), code.end(), lookup), end; it != end; ++it) ui_keys.insert((*it)[1].str()), ++code_keys;
    for (std::sregex_iterator it(code.begin(), code.end(), social), end; it != end; ++it) {
      social_keys.insert((*it)[1].str()), ++code_keys;
    }
  }
  // These bounds notice when the patterns or folders stop yielding keys; with empty sets the loops
  // below would pass without checking anything. code_keys counts each find, repeats included,
  // while the sets hold a key once.
  EXPECT_GE(code_keys, 10u);
  EXPECT_GE(ui_keys.size(), 60u);
  // The number is exact, so a fifth share text used in the screens' code needs a change here.
  EXPECT_EQ(social_keys.size(), 4u);
  for (const char* language : {"da", "de", "en", "es", "fr", "it", "nl-NL", "pt-BR", "ru", "sv"}) {
    const std::set<std::string> ui = KeysOf(kSource / "assets/texts" / (std::string("localizedtext_") + language + ".json"));
    const std::set<std::string> share = KeysOf(kSource / "assets/texts" / (std::string("socialtexts_") + language + ".json"));
    // EXPECT lets the loop run on, so one run lists all missing keys with their language.
    for (const std::string& key : ui_keys) EXPECT_TRUE(ui.contains(key)) << language << ": " << key;
    for (const std::string& key : social_keys) EXPECT_TRUE(share.contains(key)) << language << ": " << key;
  }
}

}  // namespace

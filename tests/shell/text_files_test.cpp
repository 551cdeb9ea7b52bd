// The text files that ship with the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "log_capture.h"
#include "platform/core/atomic_file.h"
#include "shell/text/language_files.h"
#include "shell/text/text_table.h"

namespace shell {
namespace {

// The files are read from the source tree, not from the copy that the launch tests use.
const std::filesystem::path kTexts = std::filesystem::path(QUINTRA_SOURCE_DIR) / "assets" / "texts";
// Each code stands for one interface file and one share file, which makes twenty files for the ten
// codes.
const std::vector<std::string> kCodes = {"da", "nl", "fr", "de", "it", "pt", "ru", "es", "sv", "en"};

// Fails the test when the parser logs anything, so a repeated key or a bad item, which the parser
// itself gets past, is caught here. An unreadable file is reported and gives an empty table, so
// the caller can go on with the other files.
TextTable LoadClean(const std::string& file) {
  LogCapture log;
  const auto content = core::ReadWholeFile(kTexts / file);
  EXPECT_TRUE(content.has_value()) << file;
  TextTable table = content ? ParseTextTable(*content, file) : TextTable{};
  EXPECT_EQ(log.Problems(), 0u) << file << ": " << log.FirstProblem();
  return table;
}

// The sorted set makes the comparison independent of the order of entries in a file.
std::set<std::string> Keys(const TextTable& table) {
  std::set<std::string> keys;
  for (const auto& [key, value] : table) keys.insert(key);
  return keys;
}

// "{0}" arguments and "@Placeholder" tokens must survive translation.
std::multiset<std::string> Markers(const std::string& text) {
  // The result is a multiset, so order is free but the number of uses counts: "{0} of {1}" matches
  // "{1} von {0}", while a text that uses "{0}" twice does not match one that uses it once.
  static const std::regex marker(R"(\{\d+\}|@[A-Za-z]+)");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

void ExpectSameKeysAndMarkers(std::string (*file_of)(std::string_view)) {
  const TextTable english = LoadClean(file_of("en"));
  // An empty English table is no measure for the other languages, so the comparison ends here.
  ASSERT_FALSE(english.empty());
  for (const std::string& code : kCodes) {
    const std::string file = file_of(code);
    const TextTable table = LoadClean(file);
    EXPECT_EQ(Keys(table), Keys(english)) << file;
    for (const auto& [key, value] : table) {
      EXPECT_FALSE(value.empty()) << file << " " << key;
      const auto it = english.find(key);
      // A key that English lacks has already failed the comparison of the key sets; this check
      // only keeps the end iterator from being read.
      if (it != english.end()) {
        EXPECT_EQ(Markers(value), Markers(it->second)) << file << " " << key;
      }
    }
  }
}

TEST(TextFiles, EveryInterfaceFileHasTheSameKeysAndArguments) { ExpectSameKeysAndMarkers(LanguageFileName); }

TEST(TextFiles, EveryShareFileHasTheSameKeysAndPlaceholders) { ExpectSameKeysAndMarkers(SocialLanguageFileName); }

// German alone is enough here, because the tests above hold all languages to the same keys.
TEST(TextFiles, HoldTheKeysTheGameAsksFor) {
  const TextTable german = LoadClean(LanguageFileName("de"));
  for (const char* key : {"BACKEND_ERROR", "BACKEND_NOINTERNET", "BACKEND_GUEST", "Popup_OK", "Popup_Cancel", "Popup_Yes",
                          "Popup_No", "Friends_Ignore", "Hauptmenu_Loading", "Mainmenu_NewGame", "Mainmenu_PlayOffline",
                          "GameSetup_Popup_Information", "GameSetup_Spiel_Beenden", "Exit_Text", "Exit_Warning",
                          "Category_Aces", "Category_Quintra", "Game_Total", "Settings_Points", "Example",
                          "GameSetup_Placeholder1", "Opponent_Name1", "Opponent_Name4", "RTG_Text"}) {
    EXPECT_TRUE(german.contains(key)) << key;
  }
  EXPECT_EQ(german.at("Popup_Yes"), "Ja");
}

TEST(TextFiles, NoStrayFilesBesideTheTwentyOfTheTable) {
  std::set<std::string> expected;
  for (const std::string& code : kCodes) {
    expected.insert(LanguageFileName(code));
    expected.insert(SocialLanguageFileName(code));
  }
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(kTexts)) present.insert(entry.path().filename().string());
  // Equality works both ways: a missing file fails as well as an extra one, and a subfolder would
  // count as an extra entry.
  EXPECT_EQ(present, expected);
}

}  // namespace
}  // namespace shell

/*
 * Loads small JSON files from a temporary folder into LocalizationManager and looks keys up again.
 * One load fills two separate tables, interface texts and share texts, and marks the manager as
 * ready. A missing key or file never stops the lookups: they answer with a sentence that names the
 * key, and file problems go to the log, where LogCapture finds them.
 */
#include "shell/text/localization_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "log_capture.h"
#include "sim/client/text_lookup.h"

namespace {

class LocalizationManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("quintra_texts_" + std::to_string(::getpid()));
    // Ids are used again, so a folder left by a run that was cut short is cleared before its files
    // can be found.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    manager.SetTextFolder(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The stream is a temporary that closes at the end of the statement, so the whole text is on
  // disk before a load follows.
  void Write(const std::string& name, const std::string& content) { std::ofstream(folder / name) << content; }

  std::filesystem::path folder;
  LocalizationManager manager;
};

TEST_F(LocalizationManagerTest, LooksUpBothTablesAndNamesMissingKeys) {
  Write("ui.json", R"({"items":[{"key":"Popup_OK","value":"OK"}]})");
  Write("share.json", R"({"items":[{"key":"mail_title_generic","value":"Play!"}]})");
  EXPECT_FALSE(manager.GetIsReady());
  manager.LoadLocalizedText("ui.json", "share.json");
  EXPECT_TRUE(manager.GetIsReady());
  EXPECT_EQ(manager.GetLocalizedValue("Popup_OK"), "OK");
  EXPECT_EQ(manager.GetLocalizedSocialValue("mail_title_generic"), "Play!");
  EXPECT_EQ(manager.GetLocalizedValue("No_Such_Key"), "Localized text not found for key: No_Such_Key");
  // The tables are separate.
  EXPECT_EQ(manager.GetLocalizedValue("mail_title_generic"), "Localized text not found for key: mail_title_generic");
  EXPECT_EQ(manager.GetLocalizedSocialValue("Popup_OK"), "Localized text not found for key: Popup_OK");
}

TEST_F(LocalizationManagerTest, AMissingOrBrokenFileIsLoggedAndTheTextsStillCountAsReady) {
  struct Case {
    std::string name;
    std::string share_content;  // empty: no file
  };
  const std::vector<Case> cases = {{"missing share file", ""}, {"broken share file", "{not json"}};
  Write("ui.json", R"({"items":[{"key":"Popup_OK","value":"OK"}]})");
  for (const Case& c : cases) {
    // The missing-file row depends on this, whatever row ran before it.
    std::filesystem::remove(folder / "share.json");
    if (!c.share_content.empty()) Write("share.json", c.share_content);
    // A new manager for each row, so a text or the ready flag from an earlier load cannot make the
    // row pass.
    LocalizationManager fresh;
    fresh.SetTextFolder(folder);
    // Its destructor takes the sink out of the log, so captures must follow each other and not
    // nest. The one after the loop is therefore created only there.
    LogCapture log;
    fresh.LoadLocalizedText("ui.json", "share.json");
    EXPECT_TRUE(fresh.GetIsReady()) << c.name;
    EXPECT_EQ(fresh.GetLocalizedValue("Popup_OK"), "OK") << c.name;
    EXPECT_EQ(fresh.GetLocalizedSocialValue("mail_title_generic"), "Localized text not found for key: mail_title_generic");
    EXPECT_NE(log.Problems(), 0u) << c.name;
  }
  LogCapture log;
  manager.LoadLocalizedText("none.json", "share.json");
  EXPECT_TRUE(manager.GetIsReady());
  // share.json still holds the broken text of the last row and is logged as well, so this looks
  // for the one line about none.json.
  EXPECT_TRUE(log.Contains("Cannot find file: " + (folder / "none.json").string()));
}

TEST_F(LocalizationManagerTest, ALoadReplacesTheTables) {
  Write("a.json", R"({"items":[{"key":"A","value":"a"}]})");
  Write("b.json", R"({"items":[{"key":"B","value":"b"}]})");
  // One file serves both tables here, as the share side plays no part in this test.
  manager.LoadLocalizedText("a.json", "a.json");
  manager.LoadLocalizedText("b.json", "b.json");
  EXPECT_EQ(manager.GetLocalizedValue("B"), "b");
  EXPECT_EQ(manager.GetLocalizedValue("A"), "Localized text not found for key: A");
}

TEST_F(LocalizationManagerTest, TheClientRowTextsComeFromHere) {
  Write("ui.json", R"({"items":[{"key":"Category_Aces","value":"Einser"}]})");
  manager.LoadLocalizedText("ui.json", "ui.json");
  manager.RegisterAsTextLookup();
  // The lookup is static and reaches the manager without being handed it. A missing key gets the
  // manager's sentence, not an empty text.
  EXPECT_EQ(TextLookup::Get("Category_Aces"), "Einser");
  EXPECT_EQ(TextLookup::Get("Category_Nope"), "Localized text not found for key: Category_Nope");
  // Takes the registration back while the fixture's manager still lives, so no later test looks
  // texts up in a destroyed one.
  TextLookup::Register({});
}

}  // namespace

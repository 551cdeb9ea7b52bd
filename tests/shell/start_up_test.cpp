// A launch: boot scene, texts, settings, the top bar and the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "log_capture.h"
#include "platform/engine/engine.h"
#include "shell/menu/menu_manager.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

// Follows one default launch to the menu: English texts, a finished login and a folder of its own.
TEST(StartUp, ReachesTheMainMenuThroughTheBootScene) {
  ShellApp app;
  // A timeout ends the test here, since the checks below read the world and the menu manager,
  // which may not exist yet.
  ASSERT_TRUE(app.WaitForMainMenu());
  EXPECT_EQ(app.LoadedScenes(), (std::vector<std::string>{"Main", "UI_Menu", "UI_Hauptmenu"}));
  World* world = World::getInstance();
  ASSERT_NE(world, nullptr);
  EXPECT_TRUE(world->afterstart);
  EXPECT_FALSE(world->isloading);
  // The online-services core answers when it likes; the flag follows its answer.
  EXPECT_EQ(app.services.online_core.environment, "production");
  // The menu does not wait for this core: the flag is still down here and rises inside Finish,
  // with no frame run in between.
  EXPECT_FALSE(world->init_gameServices);
  app.services.online_core.Finish(true);
  EXPECT_TRUE(world->init_gameServices);
  EXPECT_EQ(app.Text("TextOnline"), "Play online");
  EXPECT_EQ(app.Text("VersionText"), "Version: 1.2.3");
  EXPECT_TRUE(MenuManager::instance->CanvasShown());
  EXPECT_TRUE(MenuManager::instance->ShownActive(MenuManager::Profil));
  EXPECT_FALSE(MenuManager::instance->ShownActive(MenuManager::Back));
}

// The menu is reached before the core has answered at all, so a failed answer has nothing to undo
// and only leaves the flag as it was.
TEST(StartUp, AFailedServicesCoreLeavesItsFlagDown) {
  ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  app.services.online_core.Finish(false);
  EXPECT_FALSE(World::getInstance()->init_gameServices);
}

struct FirstRunCase {
  std::string language;
  // Stored right after the first start-up.
  std::vector<std::pair<std::string, std::string>> stored;
};

// Two things depend on the language separately. The rule settings ask whether it is English: "en"
// stores modus 3, the other cases modus 0. The names come from the text file that was read: "pl"
// stores modus 0 like "de", but "Guest" like "en".
TEST(StartUp, AFreshInstallStoresTheFirstRunValuesOfItsLanguage) {
  const std::vector<FirstRunCase> cases = {
      {"en",
       {{"prevs_modus", "3"}, {"prevs_usersettings_diffpairs", "1"}, {"prevs_usersettings_bonus", "0"},
        {"prevs_usersettings_quintra", "0"}, {"prevs_settings_waterfall", "0"}, {"prevs_usersettings_waterfall", "1"},
        {"prevs_backendName", "Guest"}, {"prevs_opponentName1", "Player"}, {"prevs_aiName1", "Robin"},
        {"prevs_language", "1"}, {"first_session", "0"}, {"plx_first", "1"}}},
      {"de",
       {{"prevs_modus", "0"}, {"prevs_usersettings_diffpairs", "0"}, {"prevs_usersettings_bonus", "1"},
        {"prevs_usersettings_quintra", "1"}, {"prevs_settings_waterfall", "0"}, {"prevs_usersettings_waterfall", "1"},
        {"prevs_backendName", "Gast"}, {"prevs_opponentName1", "Spieler"}, {"prevs_aiName1", "Lena"},
        {"prevs_language", "1"}, {"first_session", "0"}, {"plx_first", "1"}}},
      // Languages without texts of their own read the English files but are not English.
      {"pl",
       {{"prevs_modus", "0"}, {"prevs_usersettings_diffpairs", "0"}, {"prevs_usersettings_bonus", "1"},
        {"prevs_usersettings_quintra", "1"}, {"prevs_backendName", "Guest"}}},
      {"ja", {{"prevs_modus", "0"}, {"prevs_usersettings_bonus", "1"}, {"prevs_backendName", "Guest"}}},
      {"C", {{"prevs_modus", "0"}, {"prevs_usersettings_quintra", "1"}, {"prevs_backendName", "Guest"}}},
  };
  for (const FirstRunCase& c : cases) {
    // The app and its temporary folder go away at the end of each pass, so the next language
    // starts on a fresh installation again.
    ShellApp app({.language = c.language});
    ASSERT_TRUE(app.WaitForMainMenu()) << c.language;
    // The world keeps 1 for the whole of this run, while the stored `first_session` is already 0
    // for the next launch, as the "en" and "de" cases check.
    EXPECT_EQ(World::getInstance()->first_session, 1) << c.language;
    for (const auto& [key, value] : c.stored) EXPECT_EQ(app.Stored(key), value) << c.language << " " << key;
  }
}

TEST(StartUp, OnlyTheFirstRunAfterInstallationIsTheFirstSession) {
  // The test holds the folder too, so it survives the end of the first app and the second one
  // finds the settings there.
  auto data = std::make_shared<TempFolder>();
  {
    // The inner block ends the first run before the second starts, so the two never work on the
    // same settings file at once.
    ShellApp first({}, data);
    ASSERT_TRUE(first.WaitForMainMenu());
    EXPECT_EQ(World::getInstance()->first_session, 1);
  }
  ShellApp second({}, data);
  ASSERT_TRUE(second.WaitForMainMenu());
  EXPECT_EQ(World::getInstance()->first_session, 0);
  // The stored settings are loaded, not written anew.
  EXPECT_EQ(Prefs::modus, 3);
}

struct LanguageCase {
  std::string system_language;
  std::string offline_label;
  std::string online_label;
};

// Two button labels show which file was read. Codes without a file of their own, such as "sk" and
// "ja", must end up with the English labels.
TEST(StartUp, TheTextsComeFromTheSystemLanguagesFile) {
  const std::vector<LanguageCase> cases = {
      {"de", "Offline spielen", "Online spielen"}, {"sv", "Spela offline", "Spela online"},
      {"pt", "Jogar offline", "Jogar online"},     {"nl", "Offline spelen", "Online spelen"},
      {"ru", "Играть офлайн", "Играть онлайн"},   {"da", "Spil offline", "Spil online"},
      {"sk", "Play offline", "Play online"},       {"ja", "Play offline", "Play online"},
      {"", "Play offline", "Play online"},
  };
  for (const LanguageCase& c : cases) {
    ShellApp app({.language = c.system_language});
    ASSERT_TRUE(app.WaitForMainMenu()) << c.system_language;
    EXPECT_EQ(app.Text("TextNewGame"), c.offline_label) << c.system_language;
    EXPECT_EQ(app.Text("TextOnline"), c.online_label) << c.system_language;
  }
}

// Starting on the menu scene must give the same scenes in the same order as a normal launch, with
// "Main" loaded first.
TEST(StartUp, AScreenOpenedFirstSendsTheLaunchThroughTheBootScene) {
  ShellApp app({.first_scene = "UI_Hauptmenu"});
  ASSERT_TRUE(app.WaitForMainMenu());
  EXPECT_EQ(app.LoadedScenes(), (std::vector<std::string>{"Main", "UI_Menu", "UI_Hauptmenu"}));
  // A screen added over the boot scene reloads nothing.
  app.driver().engine().scenes().Load("UI_PopupInfo", engine::LoadMode::Additive);
  // Gives a wrongly triggered restart time to show up in the list of loaded scenes.
  app.driver().Frames(2);
  EXPECT_EQ(app.LoadedScenes(), (std::vector<std::string>{"Main", "UI_Menu", "UI_Hauptmenu", "UI_PopupInfo"}));
}

// The build's scenes and texts in a folder of the test's own, to damage.
struct CopiedAssets {
  // Copies only the two folders a case may need, so damage never reaches the build's own files. A
  // failed copy throws and fails the test, as no error code is passed.
  CopiedAssets() {
    for (const char* part : {"scenes", "texts"}) {
      std::filesystem::copy(std::filesystem::path(QUINTRA_TEST_ASSETS) / part, folder.path / part,
                            std::filesystem::copy_options::recursive);
    }
  }
  std::filesystem::path Text(const std::string& file) const { return folder.path / "texts" / file; }
  TempFolder folder;
};

// One way to spoil the copied texts, and the label the offline button must show afterwards.
struct DamageCase {
  std::string name;
  std::function<void(const CopiedAssets&)> damage;
  std::string offline_label;
};

TEST(StartUp, DamagedOrMissingTextFilesNeverStopTheStart) {
  // The button shows this message, with the key in it, when the table has no entry. The share
  // texts are a separate file, so losing them leaves the label as it was.
  const std::string missing = "Localized text not found for key: Mainmenu_PlayOffline";
  const std::vector<DamageCase> cases = {
      {"no interface texts", [](const CopiedAssets& a) { std::filesystem::remove(a.Text("localizedtext_en.json")); },
       missing},
      {"no share texts", [](const CopiedAssets& a) { std::filesystem::remove(a.Text("socialtexts_en.json")); },
       "Play offline"},
      {"not JSON", [](const CopiedAssets& a) { std::ofstream(a.Text("localizedtext_en.json")) << "{\"items\": [ {"; },
       missing},
      {"a repeated key keeps its first text",
       [](const CopiedAssets& a) {
         // Opening the stream empties the copied file, and the temporary closes it at the end of
         // the statement, before the app reads it.
         std::ofstream(a.Text("localizedtext_en.json"))
             << R"({"items":[{"key":"Mainmenu_PlayOffline","value":"First"},{"key":"Mainmenu_PlayOffline","value":"Second"}]})";
       },
       "First"},
  };
  for (const DamageCase& c : cases) {
    CopiedAssets assets;
    c.damage(assets);
    // The capture must exist before the app, because the texts are loaded during the launch. The
    // app is also destroyed first, while its assets are still there.
    LogCapture log;
    ShellApp app({.assets_dir = assets.folder.path});
    ASSERT_TRUE(app.WaitForMainMenu()) << c.name;
    EXPECT_EQ(app.Text("TextNewGame"), c.offline_label) << c.name;
    // The start goes on, but the damage has to leave a trace in the log.
    EXPECT_GT(log.Problems(), 0u) << c.name;
  }
}

}  // namespace
}  // namespace shell_test

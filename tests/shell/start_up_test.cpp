// A launch: boot scene, texts, settings, the top bar and the main menu.
#include <gtest/gtest.h>

#include "shell/localization_manager.h"
#include "shell/menu_manager.h"
#include "shell/prefs.h"
#include "shell/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

TEST(StartUp, ReachesTheMainMenuThroughTheBootScene) {
  ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  EXPECT_EQ(app.LoadedScenes(), (std::vector<std::string>{"Main", "UI_Menu", "UI_Hauptmenu"}));
  World* world = World::getInstance();
  ASSERT_NE(world, nullptr);
  EXPECT_TRUE(world->afterstart);
  // The online-services core answers when it likes; the flag follows its answer.
  EXPECT_EQ(app.services.online_core.environment, "production");
  EXPECT_FALSE(world->init_gameServices);
  app.services.online_core.Finish(true);
  EXPECT_TRUE(world->init_gameServices);
  EXPECT_EQ(app.Text("TextOnline"), "Play online");
  EXPECT_EQ(app.Text("VersionText"), "Version: 1.2.3");
  EXPECT_TRUE(MenuManager::instance->CanvasShown());
  EXPECT_TRUE(MenuManager::instance->ShownActive(MenuManager::Profil));
  EXPECT_FALSE(MenuManager::instance->ShownActive(MenuManager::Back));
}

}  // namespace
}  // namespace shell_test

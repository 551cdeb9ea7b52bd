// An invitation reaches the running game: the hub's popup shows the inviter's text, OK
// keeps his room for the main menu, Ignore puts him on the block list.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/backend_manager.h"
#include "online/hub_hooks.h"
#include "tests/server/test_server.h"
#include "tests/shell/shell_app.h"

namespace {

using test_server::Json;

struct OnlineApp {
  explicit OnlineApp(const test_server::TestServer& server, bool drawn = false) {
    shell_test::AppOptions options;
    if (drawn) options.drawing = testkit::DriverOptions::Drawing::Offscreen;
    options.prepare = [this, &server](ShellContext& context, engine::SettingsStore& store) {
      BackendManagerSetup setup;
      setup.store = &store;
      setup.data_dir = folder.path();
      setup.address = server.address();
      setup.app_version = "0.1.0";
      setup.hooks = online::HubHooks();
      manager = std::make_unique<BackendManager>(setup);
      context.backend = manager.get();
    };
    app = std::make_unique<shell_test::ShellApp>(options);
  }
  ~OnlineApp() {
    app.reset();
    manager.reset();
  }
  // Frames (with a little real time for the network) until done, at most 10 s.
  bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app->driver().Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  test_server::TempFolder folder;
  std::unique_ptr<BackendManager> manager;
  std::unique_ptr<shell_test::ShellApp> app;
};

TEST(InvitationPopup, ARunningGameShowsTheInvitationAndOkKeepsTheRoom) {
  test_server::TestServer server;
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  OnlineApp anna(server, true);
  ASSERT_TRUE(anna.Until([&] { return anna.manager->loginOK() && anna.manager->client()->Pending() == 0; }));
  ASSERT_TRUE(anna.app->WaitForMainMenu());
  const Json invite = {{"recipient", anna.manager->backendId()}, {"title", "Quintra"}, {"message", "Let's play"}};
  ASSERT_EQ(server.Call("push/invite", invite, bert).status, 200);
  ASSERT_TRUE(anna.Until([&] { return anna.app->driver().IsActive("ButtonOK"); }));
  EXPECT_EQ(anna.app->driver().Text("AlertText").value_or(""), "Let's play: Bert");
  anna.app->driver().Seconds(0.6);
  std::filesystem::create_directories(QUINTRA_SCREENSHOT_DIR);
  EXPECT_TRUE(anna.app->driver().SaveScreenshot(std::filesystem::path(QUINTRA_SCREENSHOT_DIR) / "invitation_popup.png"));
  ASSERT_TRUE(anna.app->TapWhenReady("ButtonOK"));
  anna.app->driver().Frames(2);
  EXPECT_EQ(anna.manager->soll_joinen, "Bert");
}

TEST(InvitationPopup, IgnoreWritesTheBlockListSoTheNextInvitationIsRefused) {
  test_server::TestServer server;
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  OnlineApp anna(server);
  ASSERT_TRUE(anna.Until([&] { return anna.manager->loginOK() && anna.manager->client()->Pending() == 0; }));
  ASSERT_TRUE(anna.app->WaitForMainMenu());
  const Json invite = {{"recipient", anna.manager->backendId()}, {"title", "Quintra"}, {"message", "Let's play"}};
  ASSERT_EQ(server.Call("push/invite", invite, bert).status, 200);
  ASSERT_TRUE(anna.Until([&] { return anna.app->driver().IsActive("ButtonIgnore"); }));
  ASSERT_TRUE(anna.app->TapWhenReady("ButtonIgnore"));
  ASSERT_TRUE(anna.Until([&] { return server.Call("push/invite", invite, bert).code() == 1357; }));
  EXPECT_TRUE(anna.manager->soll_joinen.empty());
  EXPECT_EQ(BackendManager::blocked, std::vector<std::string>{"Bert"});
}

}  // namespace

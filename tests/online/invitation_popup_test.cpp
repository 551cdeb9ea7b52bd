// An invitation reaches the running game: the hub's popup shows the inviter's text, OK
// keeps his room for the main menu, Ignore puts him on the block list.
#include <gtest/gtest.h>

#include "tests/online/online_app.h"

namespace {

using test_server::Json;

using online_test::OnlineApp;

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

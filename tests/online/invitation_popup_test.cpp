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

// Two invitations at once: each answer is for its own inviter, one popup at a time.
TEST(InvitationPopup, TwoInvitationsAreAnsweredOneByOne) {
  test_server::TestServer server;
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  const std::string cleo = server.NewPlayer("device-cleo", "Cleo");
  OnlineApp anna(server);
  ASSERT_TRUE(anna.Ready());
  const Json invite = {{"recipient", anna.manager->backendId()}, {"title", "Quintra"}, {"message", "Let's play"}};
  ASSERT_EQ(server.Call("push/invite", invite, bert).status, 200);
  ASSERT_TRUE(anna.Until([&] { return anna.app->driver().IsActive("ButtonIgnore"); }));
  ASSERT_EQ(server.Call("push/invite", invite, cleo).status, 200);
  ASSERT_EQ(server.Call("push/invite", invite, bert).status, 200);
  anna.app->driver().Seconds(1);
  EXPECT_EQ(anna.app->driver().Text("AlertText").value_or(""), "Let's play: Bert");
  ASSERT_TRUE(anna.app->TapWhenReady("ButtonIgnore"));
  ASSERT_TRUE(anna.Settled());
  EXPECT_EQ(BackendManager::blocked, std::vector<std::string>{"Bert"});
  // Cleo's comes next; Bert's second is for an ignored player now.
  ASSERT_TRUE(anna.Until([&] { return anna.app->driver().IsActive("ButtonOK"); }));
  anna.app->driver().Seconds(0.5);
  EXPECT_EQ(anna.app->driver().Text("AlertText").value_or(""), "Let's play: Cleo");
  ASSERT_TRUE(anna.app->TapWhenReady("ButtonOK"));
  anna.app->driver().Seconds(1);
  EXPECT_EQ(anna.manager->soll_joinen, "Cleo");
  EXPECT_FALSE(anna.app->driver().IsActive("ButtonOK")) << "a third popup";
  EXPECT_EQ(BackendManager::blocked, std::vector<std::string>{"Bert"});
}

// Anna's game logged in, with Bert a friend, Dora an ignored friend and Cleo a stranger;
// the operator's data messages reach her over the poll.
struct DataMessages {
  DataMessages() {
    for (const char* name : {"Bert", "Dora", "Cleo"}) server.NewPlayer(std::string("device-") + name, name);
  }
  bool Ready() {
    if (!anna.Ready()) return false;
    const std::string session = anna.manager->session();
    server.Call("friends/add", {{"displayName", "Bert"}}, session);
    server.Call("friends/add", {{"displayName", "Dora"}}, session);
    const std::string dora = server.Call("account/info", {{"displayName", "Dora"}}, session).body["backendId"];
    server.Call("friends/tags", {{"backendId", dora}, {"tags", {"blocked"}}}, session);
    anna.manager->GetFriendList();
    return anna.Settled() && BackendManager::friends.size() == 2;
  }
  // Sent, taken from the queue by the game's poll, and handed to the game.
  bool Delivered(const Json& data) {
    const std::string id = anna.manager->backendId();
    if (server.Call("admin/push", {{"recipient", id}, {"data", data}}, test_server::kAdminKey).status != 200) return false;
    auto& storage = server.service().core().storage;
    const auto tokens = storage.PushTokens(id);
    if (tokens.size() != 1) return false;
    // The next poll tells the server what the game has; then one frame hands it over.
    const bool taken = anna.Until([&] { return storage.ReadPushes(tokens[0], 0, server.clock().Now(), 10).empty(); });
    anna.app->driver().Frames(3);
    return taken;
  }
  test_server::TestServer server;
  OnlineApp anna{server};
};

// "default" names a room the main menu goes to at once: only a friend's who is not ignored.
TEST(InvitationPopup, ASilentDataMessageTakesTheGameToAFriendsRoomOnly) {
  DataMessages m;
  ASSERT_TRUE(m.Ready());
  const struct {
    const char* what;
    Json data;
  } ignored[] = {
      {"a stranger", {{"default", "Invitation: Cleo"}}},
      {"an ignored friend", {{"default", "Invitation: Dora"}}},
      {"no separator", {{"default", "Bert"}}},
      {"the separator first", {{"default", ": Bert"}}},
      {"another key", {{"room", "Invitation: Bert"}}},
  };
  for (const auto& c : ignored) {
    ASSERT_TRUE(m.Delivered(c.data)) << c.what;
    EXPECT_EQ(m.anna.manager->jump_menu, "") << c.what;
    EXPECT_EQ(m.anna.manager->soll_joinen, "") << c.what;
    EXPECT_FALSE(m.anna.app->driver().IsActive("ButtonOK")) << c.what;
  }
  ASSERT_TRUE(m.Delivered({{"default", "Invitation: Bert"}}));
  // The main menu takes the room over and starts the online flow.
  ASSERT_TRUE(m.anna.Until([&] { return m.anna.manager->soll_joinen == "Bert"; }));
  EXPECT_EQ(m.anna.manager->jump_menu, "");
  EXPECT_FALSE(m.anna.app->driver().IsActive("ButtonIgnore")) << "no popup";
}

// "title" and "body" as data open the invitation popup; the room follows the body's ": ".
TEST(InvitationPopup, AnInvitationSentAsDataOpensThePopup) {
  DataMessages m;
  ASSERT_TRUE(m.Ready());
  const std::string me = m.anna.manager->displayname();
  ASSERT_TRUE(m.Delivered({{"title", "Quintra"}, {"body", "Come and play: " + me}}));
  EXPECT_FALSE(m.anna.app->driver().IsActive("ButtonOK")) << "an invitation to oneself";
  ASSERT_TRUE(m.Delivered({{"title", "Quintra"}, {"body", "Come and play: Dora"}}));
  EXPECT_FALSE(m.anna.app->driver().IsActive("ButtonOK")) << "an ignored friend";
  ASSERT_TRUE(m.Delivered({{"title", "Re: Quintra"}, {"body", "Come and play: Cleo"}}));
  ASSERT_TRUE(m.anna.Until([&] { return m.anna.app->driver().IsActive("ButtonOK"); }));
  EXPECT_EQ(m.anna.app->driver().Text("AlertHeadline").value_or(""), "Re: Quintra");
  EXPECT_EQ(m.anna.app->driver().Text("AlertText").value_or(""), "Come and play: Cleo");
  ASSERT_TRUE(m.anna.app->TapWhenReady("ButtonOK"));
  m.anna.app->driver().Frames(2);
  EXPECT_EQ(m.anna.manager->soll_joinen, "Cleo");
}

}  // namespace

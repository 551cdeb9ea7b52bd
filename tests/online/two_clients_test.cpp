// Two players, each a game in its own process with its own data folder, against one
// quintra-server in the test process; every step by taps through the drive mode.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/testing/client_process.h"
#include "tests/rooms/room_fixture.h"
#include "tests/server/test_server.h"

namespace {

namespace fs = std::filesystem;
using test_server::Json;

// Generous for the sanitizer build on a shared machine; a healthy run takes a fraction.
constexpr double kLogin = 60, kAnswer = 30;

struct Players {
  Players() : anna(Client("anna")), bert(Client("bert")) {}

  testkit::ClientOptions Client(const std::string& name) const {
    testkit::ClientOptions options;
    options.program = QUINTRA_BIN;
    options.data_dir = folder.path() / name;
    options.backend = server.address();
    options.rooms = "127.0.0.1:" + std::to_string(rooms.port());
    return options;
  }

  // Both logged in, their names, and B's friends screen open.
  ::testing::AssertionResult BertOnTheFriendsScreen(std::string& a, std::string& b);

  // The backend and the room service the lobby connects to.
  room_test::RoomFixture rooms;
  test_server::TestServer& server = rooms.backend();
  test_server::TempFolder folder;
  testkit::ClientProcess anna;
  testkit::ClientProcess bert;
};

// Frames (a little real time each) until `done`, at most kAnswer seconds.
template <class Done>
::testing::AssertionResult Eventually(testkit::ClientProcess& game, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAnswer);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return ::testing::AssertionFailure() << "not in time\n" << game.LogTail();
    if (auto ran = game.Frames(5); !ran) return ran;
  }
  return ::testing::AssertionSuccess();
}

// The login is over and the main menu's buttons show.
::testing::AssertionResult LoggedIn(testkit::ClientProcess& game) {
  if (auto shown = game.Wait("ButtonOnline", kLogin); !shown) return shown;
  return Eventually(game, [&] { return game.Value("loggedIn") == "yes"; });
}

std::string Session(const test_server::TestServer& server, const std::string& device) {
  return server.DeviceLogin(device).value("session", "");
}

// The English text of a key, as the screens show it.
std::string English(const std::string& key) {
  static const Json table = [] {
    std::ifstream in(fs::path(QUINTRA_TEST_ASSETS) / "texts" / "localizedtext_en.json");
    return Json::parse(in, nullptr, false);
  }();
  for (const Json& item : table.value("items", Json::array())) {
    if (item.value("key", "") == key) return item.value("value", "");
  }
  ADD_FAILURE() << "no English text for " << key;
  return key;
}

std::string Formatted(const std::string& key, const std::string& argument) {
  std::string text = English(key);
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
  return text;
}

fs::path Shot(const std::string& name) {
  fs::create_directories(QUINTRA_SCREENSHOT_DIR);
  return fs::path(QUINTRA_SCREENSHOT_DIR) / (name + ".png");
}

#define TRY(step) \
  if (auto tried = (step); !tried) return tried

::testing::AssertionResult OpenProfileHub(testkit::ClientProcess& game) {
  TRY(game.WaitTap("ButtonMenu Profil", kAnswer));
  return game.Wait("ButtonFriends", kAnswer);
}

::testing::AssertionResult OpenAccount(testkit::ClientProcess& game) {
  TRY(OpenProfileHub(game));
  TRY(game.WaitTap("ButtonProfil", kAnswer));
  return game.Wait("ButtonName", kAnswer);
}

// Through the input popup that the button opens.
::testing::AssertionResult Enter(testkit::ClientProcess& game, const std::string& button, const std::string& text) {
  TRY(game.WaitTap(button, kAnswer));
  TRY(game.WaitTap("InputField", kAnswer));
  TRY(game.TypeOver("InputField", text));
  return game.WaitTap("ButtonOK", kAnswer);
}

// The alert shows that text; its OK closes it.
::testing::AssertionResult Alerted(testkit::ClientProcess& game, const std::string& text) {
  TRY(game.WaitText("AlertText", text, kAnswer));
  return game.WaitTap("ButtonOK", kAnswer);
}

TEST(TwoClients, FirstLaunchesGetARandomNameEach) {
  Players p;
  ASSERT_TRUE(LoggedIn(p.anna));
  ASSERT_TRUE(LoggedIn(p.bert));
  const std::string a = p.anna.Value("displayName").value_or(""), b = p.bert.Value("displayName").value_or("");
  EXPECT_EQ(a.rfind("Player#", 0), 0u) << a;
  EXPECT_EQ(b.rfind("Player#", 0), 0u) << b;
  EXPECT_NE(a, b);
  EXPECT_EQ(p.anna.Setting("prevs_backendName"), a);
  EXPECT_NE(p.anna.Value("backendId"), p.bert.Value("backendId"));
  // The server knows both names.
  const std::string probe = Session(p.server, "device-probe");
  EXPECT_EQ(p.server.Call("account/info", {{"displayName", a}}, probe).body.value("backendId", ""), p.anna.Value("backendId"));
  EXPECT_EQ(p.server.Call("account/info", {{"displayName", b}}, probe).body.value("backendId", ""), p.bert.Value("backendId"));
  // No online match yet.
  ASSERT_TRUE(OpenProfileHub(p.anna));
  ASSERT_TRUE(p.anna.WaitTap("ButtonMatches", kAnswer));
  EXPECT_TRUE(p.anna.Wait("NoGamesPanel", kAnswer));
}

// A's game, logged in, and an invitation from Carl, a player outside any game.
struct CarlInvites {
  ::testing::AssertionResult Sent() {
    TRY(LoggedIn(p.anna));
    invite = {{"recipient", p.anna.Value("backendId").value_or("")}, {"title", "Quintra"}, {"message", "Let's play"}};
    if (const int status = p.server.Call("push/invite", invite, carl).status; status != 200) {
      return ::testing::AssertionFailure() << "the invitation got " << status;
    }
    return ::testing::AssertionSuccess();
  }
  Players p;
  std::string carl = p.server.NewPlayer("device-carl", "Carl");
  Json invite;
};

// An invitation reaches the running game in its own process; OK keeps the inviter's room.
TEST(TwoClients, AnInvitationReachesTheRunningGameAndOkKeepsTheRoom) {
  CarlInvites c;
  ASSERT_TRUE(c.Sent());
  ASSERT_TRUE(c.p.anna.Wait("ButtonOK", kAnswer));
  EXPECT_EQ(c.p.anna.Text("AlertText"), "Let's play: Carl");
  ASSERT_TRUE(c.p.anna.WaitTap("ButtonOK"));
  EXPECT_EQ(c.p.anna.Value("soll_joinen"), "Carl");
}

// Ignore puts the inviter on the block list, so the server refuses his next invitation.
TEST(TwoClients, IgnoringAnInvitationBlocksTheInviter) {
  CarlInvites c;
  ASSERT_TRUE(c.Sent());
  ASSERT_TRUE(c.p.anna.WaitTap("ButtonIgnore", kAnswer));
  EXPECT_EQ(c.p.anna.Value("blocked"), "Carl");
  EXPECT_EQ(c.p.anna.Value("soll_joinen"), "");
  ASSERT_TRUE(Eventually(c.p.anna, [&] { return c.p.server.Call("push/invite", c.invite, c.carl).code() == 1357; }));
}

// A restarted game is not shown an invitation it was shown before: the next one opens a
// single popup, and its Ignore blocks the inviter.
TEST(TwoClients, ARestartedGameShowsEachInvitationOnce) {
  CarlInvites c;
  ASSERT_TRUE(c.Sent());
  ASSERT_TRUE(c.p.anna.WaitTap("ButtonCancel", kAnswer));
  ASSERT_TRUE(c.p.anna.Quit());

  testkit::ClientProcess anna(c.p.Client("anna"));
  ASSERT_TRUE(LoggedIn(anna));
  ASSERT_TRUE(anna.Frames(60));
  EXPECT_FALSE(anna.Shown("ButtonIgnore")) << "the declined invitation came again";
  ASSERT_EQ(c.p.server.Call("push/invite", c.invite, c.carl).status, 200);
  ASSERT_TRUE(anna.WaitTap("ButtonIgnore", kAnswer));
  ASSERT_TRUE(anna.Frames(30));
  EXPECT_FALSE(anna.Shown("ButtonIgnore")) << "a second popup";
  ASSERT_TRUE(Eventually(anna, [&] { return c.p.server.Call("push/invite", c.invite, c.carl).code() == 1357; }));
  EXPECT_EQ(anna.Value("blocked"), "Carl");
}

TEST(TwoClients, ANameIsTakenOnceInAnyCase) {
  Players p;
  ASSERT_TRUE(LoggedIn(p.anna));
  ASSERT_TRUE(LoggedIn(p.bert));
  ASSERT_TRUE(OpenAccount(p.anna));
  ASSERT_TRUE(Enter(p.anna, "ButtonName", "Anna"));
  ASSERT_TRUE(p.anna.WaitText("PlayerName", "Anna", kAnswer));
  EXPECT_TRUE(Eventually(p.anna, [&] { return p.anna.Value("displayName") == "Anna"; }));
  const std::string before = p.bert.Value("displayName").value_or("");
  ASSERT_TRUE(OpenAccount(p.bert));
  ASSERT_TRUE(Enter(p.bert, "ButtonName", "anna"));
  ASSERT_TRUE(Alerted(p.bert, English("BACKEND_NAME_NOT_AVAILABLE")));
  EXPECT_EQ(p.bert.Text("PlayerName"), before);
  EXPECT_EQ(p.bert.Value("displayName"), before);
  const std::string probe = Session(p.server, "device-probe");
  EXPECT_EQ(p.server.Call("account/info", {{"displayName", "ANNA"}}, probe).body.value("backendId", ""),
            p.anna.Value("backendId"));
}

// A links a user name; a fresh data folder logs in with it to the same account; a wrong
// password there is refused and forgets what that folder stored.
TEST(TwoClients, ALinkedAccountLogsInFromAFreshFolderAndAWrongPasswordForgetsIt) {
  Players p;
  ASSERT_TRUE(LoggedIn(p.anna));
  const std::string id = p.anna.Value("backendId").value_or("");
  ASSERT_TRUE(OpenAccount(p.anna));
  ASSERT_TRUE(p.anna.WaitTap("ButtonRegister", kAnswer));
  ASSERT_TRUE(Enter(p.anna, "ButtonUsername", "anna_k"));
  ASSERT_TRUE(Enter(p.anna, "ButtonEmail", "anna@example.org"));
  ASSERT_TRUE(Enter(p.anna, "ButtonPassword", "secret-42"));
  ASSERT_TRUE(p.anna.WaitTap("ButtonRegister", kAnswer));
  ASSERT_TRUE(Alerted(p.anna, English("BACKEND_REGISTER_OK")));
  EXPECT_TRUE(p.anna.WaitText("ButtonRegisterLabel", English("Profile_Switch"), kAnswer));

  testkit::ClientProcess fresh(p.Client("fresh"));
  ASSERT_TRUE(LoggedIn(fresh));
  EXPECT_NE(fresh.Value("backendId"), id);
  ASSERT_TRUE(OpenAccount(fresh));
  ASSERT_TRUE(fresh.WaitTap("ButtonLogin", kAnswer));
  ASSERT_TRUE(Enter(fresh, "ButtonUsername", "anna_k"));
  ASSERT_TRUE(Enter(fresh, "ButtonPassword", "secret-42"));
  ASSERT_TRUE(fresh.WaitTap("ButtonLogin", kAnswer));
  ASSERT_TRUE(Eventually(fresh, [&] { return fresh.Value("backendId") == id; }));
  EXPECT_TRUE(fresh.WaitText("UsernameInput", "anna_k", kAnswer));
  EXPECT_TRUE(fresh.WaitText("ButtonRegisterLabel", English("Profile_Switch"), kAnswer));

  ASSERT_TRUE(Enter(fresh, "ButtonPassword", "wrong-pass"));
  ASSERT_TRUE(fresh.WaitTap("ButtonRegister", kAnswer));
  ASSERT_TRUE(Alerted(fresh, English("BACKEND_LOGIN_INVALID")));
  EXPECT_EQ(fresh.Setting("Backend_Username"), std::nullopt);
  std::ifstream stored(p.folder.path() / "fresh" / "credentials.json");
  const std::string credentials((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_EQ(credentials.find("secret-42"), std::string::npos) << credentials;
}

::testing::AssertionResult Players::BertOnTheFriendsScreen(std::string& a, std::string& b) {
  TRY(LoggedIn(anna));
  TRY(LoggedIn(bert));
  a = anna.Value("displayName").value_or("");
  b = bert.Value("displayName").value_or("");
  TRY(OpenProfileHub(bert));
  return bert.WaitTap("ButtonFriends", kAnswer);
}

// B's way to an invitation: the profile hub (unless it is open), the friends tab, A's row, the detail's Play
// (the invitation goes once the detail has closed).
::testing::AssertionResult InviteFromTheDetail(testkit::ClientProcess& b, const std::string& friend_name) {
  if (!b.Shown("ButtonFriends")) TRY(OpenProfileHub(b));
  TRY(b.WaitTap("ButtonFriends", kAnswer));
  TRY(b.WaitText("FriendsList/Content/FriendRow/Player_Name", friend_name, kAnswer));
  TRY(b.WaitTap("FriendsList/Content/FriendRow/Button", kAnswer));
  TRY(b.WaitText("FriendName", friend_name, kAnswer));
  TRY(b.Frames(30));
  TRY(b.Screenshot(Shot("two_clients_friend_detail")));
  return b.WaitTap("ButtonPlay", kAnswer);
}

// B adds A by name on the friends screen's search tab; the alert it answers with.
::testing::AssertionResult AddByName(testkit::ClientProcess& b, const std::string& typed, const std::string& alert) {
  TRY(b.WaitTap("TabSearch", kAnswer));
  TRY(b.TypeOver("SearchField", typed));
  TRY(b.Frames(2));
  if (alert.empty()) {
    if (b.Tap("ButtonFindUser")) return ::testing::AssertionFailure() << "the add button took a tap for " << typed;
    return ::testing::AssertionSuccess();
  }
  TRY(b.WaitTap("ButtonFindUser", kAnswer));
  return Alerted(b, alert);
}

// B adds A by name (too short, found, again, unknown), invites him from the friend
// detail; A's running game shows the invitation and OK keeps B's room.
TEST(TwoClients, AFriendAddedByNameInvitesFromTheDetailAndOkKeepsTheRoom) {
  Players p;
  std::string a, b;
  ASSERT_TRUE(p.BertOnTheFriendsScreen(a, b));
  struct Add {
    std::string typed;
    std::string alert;  // empty: the add button takes no tap
  } adds[] = {
      {a.substr(0, 2), ""},
      {a, Formatted("Friends_FriendAdded", a)},
      {a, Formatted("Friends_AlreadyFriends", a)},
      {"Nobody", English("Friends_NotFound")},
  };
  for (const Add& add : adds) EXPECT_TRUE(AddByName(p.bert, add.typed, add.alert)) << add.typed;
  ASSERT_TRUE(p.bert.WaitTap("TabFriends", kAnswer));
  ASSERT_TRUE(p.bert.WaitText("FriendsList/Content/FriendRow/Player_Name", a, kAnswer));
  ASSERT_TRUE(p.bert.WaitTap("ButtonMenu Back", kAnswer));
  ASSERT_TRUE(p.bert.Wait("ButtonFriends", kAnswer));  // the hub

  ASSERT_TRUE(InviteFromTheDetail(p.bert, a));
  ASSERT_TRUE(Alerted(p.bert, English("Friends_InviteSent")));
  ASSERT_TRUE(p.anna.Wait("ButtonOK", kAnswer));
  EXPECT_EQ(p.anna.Text("AlertText"), English("PUSH_MESSAGE") + ": " + b);
  ASSERT_TRUE(p.anna.Frames(30));
  EXPECT_TRUE(p.anna.Screenshot(Shot("two_clients_invitation")));
  ASSERT_TRUE(p.anna.WaitTap("ButtonOK", kAnswer));
  EXPECT_EQ(p.anna.Value("soll_joinen"), b);
}

// A ignores his friend's invitation: his block list and the friend's tag are written,
// and B's next invitation is refused with nothing sent to A.
TEST(TwoClients, IgnoringAFriendsInvitationRefusesHisNext) {
  Players p;
  std::string a, b;
  ASSERT_TRUE(p.BertOnTheFriendsScreen(a, b));
  ASSERT_TRUE(AddByName(p.bert, a, Formatted("Friends_FriendAdded", a)));
  ASSERT_TRUE(p.bert.WaitTap("ButtonMenu Back", kAnswer));
  ASSERT_TRUE(p.bert.Wait("ButtonFriends", kAnswer));  // the hub

  ASSERT_TRUE(InviteFromTheDetail(p.bert, a));
  ASSERT_TRUE(Alerted(p.bert, English("Friends_InviteSent")));
  ASSERT_TRUE(p.anna.WaitTap("ButtonIgnore", kAnswer));
  ASSERT_TRUE(Eventually(p.anna, [&] { return p.anna.Value("friends") == b + " [blocked]"; }))
      << "friends: " << p.anna.Value("friends").value_or("?");
  EXPECT_EQ(p.anna.Value("blocked"), b);
  EXPECT_EQ(p.anna.Value("soll_joinen"), "");
  const auto blocks = p.server.Call("userdata/get", {{"backendId", p.anna.Value("backendId").value_or("")}, {"keys", {"blocks"}}},
                                    Session(p.server, "device-probe"));
  EXPECT_EQ(blocks.body["data"]["blocks"]["value"], Json::array({b}).dump()) << blocks.body.dump();

  // Play took B into the lobby; he leaves it for the next try.
  ASSERT_TRUE(p.bert.WaitText("ButtonStartAbbruchText", English("Matchmaking_Start"), kAnswer));
  ASSERT_TRUE(p.bert.WaitTap("ButtonMenu Back", kAnswer));
  ASSERT_TRUE(p.bert.Wait("ButtonOnline", kAnswer));
  ASSERT_TRUE(InviteFromTheDetail(p.bert, a));
  ASSERT_TRUE(Alerted(p.bert, English("BACKEND_PUSHNOTENABLEDBLOCKED")));
  ASSERT_TRUE(p.anna.Frames(120));
  EXPECT_FALSE(p.anna.Shown("ButtonOK"));
}

// A deleted account is gone from the server; its device starts a new one at the next launch.
TEST(TwoClients, ADeletedAccountsDeviceLogsInAnew) {
  Players p;
  ASSERT_TRUE(LoggedIn(p.anna));
  const std::string id = p.anna.Value("backendId").value_or(""), name = p.anna.Value("displayName").value_or("");
  ASSERT_TRUE(OpenAccount(p.anna));
  ASSERT_TRUE(p.anna.WaitTap("ButtonDeleteAccount", kAnswer));
  ASSERT_TRUE(Alerted(p.anna, English("Profile_DeleteAccountSure")));
  ASSERT_TRUE(Alerted(p.anna, English("BACKEND_ACCDELETEDTEXT")));
  const std::string probe = Session(p.server, "device-probe");
  EXPECT_EQ(p.server.Call("account/info", {{"displayName", name}}, probe).code(), 1001);
  ASSERT_TRUE(p.anna.Quit());

  testkit::ClientProcess again(p.Client("anna"));
  ASSERT_TRUE(LoggedIn(again));
  EXPECT_NE(again.Value("backendId"), id);
  EXPECT_EQ(again.Value("displayName").value_or("").rfind("Player#", 0), 0u);
}

}  // namespace

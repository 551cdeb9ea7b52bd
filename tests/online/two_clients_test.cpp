// Two players, each a game in its own process with its own data folder, against one
// quintra-server in the test process; every step by taps through the drive mode.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/testing/client_process.h"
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
    return options;
  }

  test_server::TestServer server;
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
}

// An invitation reaches the running game in its own process; OK keeps the inviter's room.
TEST(TwoClients, AnInvitationReachesTheRunningGameAndOkKeepsTheRoom) {
  Players p;
  const std::string carl = p.server.NewPlayer("device-carl", "Carl");
  ASSERT_TRUE(LoggedIn(p.anna));
  const Json invite = {{"recipient", p.anna.Value("backendId").value_or("")}, {"title", "Quintra"}, {"message", "Let's play"}};
  ASSERT_EQ(p.server.Call("push/invite", invite, carl).status, 200);
  ASSERT_TRUE(p.anna.Wait("ButtonOK", kAnswer));
  EXPECT_EQ(p.anna.Text("AlertText"), "Let's play: Carl");
  ASSERT_TRUE(p.anna.WaitTap("ButtonOK"));
  EXPECT_EQ(p.anna.Value("soll_joinen"), "Carl");
}

// Ignore puts the inviter on the block list, so the server refuses his next invitation.
TEST(TwoClients, IgnoringAnInvitationBlocksTheInviter) {
  Players p;
  const std::string carl = p.server.NewPlayer("device-carl", "Carl");
  ASSERT_TRUE(LoggedIn(p.anna));
  const Json invite = {{"recipient", p.anna.Value("backendId").value_or("")}, {"title", "Quintra"}, {"message", "Let's play"}};
  ASSERT_EQ(p.server.Call("push/invite", invite, carl).status, 200);
  ASSERT_TRUE(p.anna.WaitTap("ButtonIgnore", kAnswer));
  EXPECT_EQ(p.anna.Value("blocked"), "Carl");
  EXPECT_EQ(p.anna.Value("soll_joinen"), "");
  ASSERT_TRUE(Eventually(p.anna, [&] { return p.server.Call("push/invite", invite, carl).code() == 1357; }));
}

}  // namespace

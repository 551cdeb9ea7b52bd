// Push registration, invitations and the long poll.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "tests/server/test_server.h"

namespace {

using test_server::Json;
using test_server::TestServer;

struct Two : test_server::TwoPlayers {
  int Invite(const std::string& from, const std::string& to, const std::string& message = "Play with me") const {
    return server.Call("push/invite", {{"recipient", to}, {"title", "Quintra"}, {"message", message}}, from).code();
  }
  Json Poll(const std::string& session, const std::string& token, int64_t after, int wait) const {
    return server.Call("push/poll", {{"token", token}, {"after", after}, {"wait", wait}}, session).body;
  }
};

TEST(PushOps, InvitationReachesTheRecipientsPollWithTheSendersStoredName) {
  Two t;
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 1094);  // not registered yet
  ASSERT_EQ(t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna).status, 200);
  EXPECT_EQ(t.Invite(t.bert, t.anna_id, "Come\n play: now\x01"), 0);
  const Json messages = t.Poll(t.anna, "token-anna-1", 0, 0)["messages"];
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["title"], "Quintra");
  EXPECT_EQ(messages[0]["body"], "Come play now: Bert");
  // After the last id nothing is new.
  EXPECT_EQ(t.Poll(t.anna, "token-anna-1", messages[0]["id"], 0)["messages"], Json::array());
  // Another's token cannot be polled.
  EXPECT_EQ(t.server.Call("push/poll", {{"token", "token-anna-1"}, {"after", 0}, {"wait", 0}}, t.bert).code(), 1000);
}

TEST(PushOps, AnOpenPollWakesWhenAnInvitationArrives) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  const auto started = std::chrono::steady_clock::now();
  auto poll = std::async(std::launch::async, [&] { return t.Poll(t.anna, "token-anna-1", 0, 20); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 0);
  const Json answer = poll.get();
  EXPECT_EQ(answer["messages"].size(), 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(PushOps, TheRecipientsBlockListRefusesTheSender) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  t.server.Call("userdata/update", {{"data", {{"blocks", R"(["Cleo","Bert"])"}}}, {"permission", "public"}}, t.anna);
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 1357);
  EXPECT_EQ(t.Poll(t.anna, "token-anna-1", 0, 0)["messages"], Json::array());
  // Another case is another name.
  t.server.Call("userdata/update", {{"data", {{"blocks", R"(["bert"])"}}}, {"permission", "public"}}, t.anna);
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 0);
}

TEST(PushOps, QueuedInvitationsExpire) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 0);
  t.server.clock().Advance(2 * 86400);
  const std::string anna = t.server.DeviceLogin("device-anna")["session"];
  EXPECT_EQ(t.Poll(anna, "token-anna-1", 0, 0)["messages"], Json::array());
}

TEST(PushOps, BodiesAreCappedAndKeepTheName) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  ASSERT_EQ(t.Invite(t.bert, t.anna_id, std::string(500, 'x')), 0);
  const std::string body = t.Poll(t.anna, "token-anna-1", 0, 0)["messages"][0]["body"];
  EXPECT_EQ(body, std::string(120, 'x') + ": Bert");
}

TEST(PushOps, PollWaitIsBounded) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  for (int wait : {-1, 31}) {
    EXPECT_EQ(t.server.Call("push/poll", {{"token", "token-anna-1"}, {"after", 0}, {"wait", wait}}, t.anna).code(), 1000);
  }
}

TEST(PushOps, StoppingTheServerEndsAnOpenPoll) {
  auto server = std::make_unique<TestServer>();
  const std::string anna = server->NewPlayer("device-anna", "Anna");
  server->Call("push/register", {{"token", "token-anna-1"}}, anna);
  auto poll = std::async(std::launch::async, [&] {
    return server->Call("push/poll", {{"token", "token-anna-1"}, {"after", 0}, {"wait", 30}}, anna);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto started = std::chrono::steady_clock::now();
  server->service().Stop();
  poll.get();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace

// Push registration, invitations and the long poll.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "tests/server/test_server.h"

namespace {

using test_server::Json;
using test_server::TestServer;

// The base brings the server and, for each of the two players, a session (anna, bert) and an
// account id (anna_id, bert_id). Keep them apart: a caller is given by session, a recipient by id.
struct Two : test_server::TwoPlayers {
  // `from` is the sender's session, `to` the recipient's account id. Returns the answer's code
  // alone, 0 when the invitation was queued.
  int Invite(const std::string& from, const std::string& to, const std::string& message = "Play with me") const {
    return server.Call("push/invite", {{"recipient", to}, {"title", "Quintra"}, {"message", message}}, from).code();
  }
  // `after` is the id of the last message the poller has, 0 if it has none. `wait` is how many
  // seconds the server may hold the poll open while there is nothing to deliver; 0 answers at
  // once.
  Json Poll(const std::string& session, const std::string& token, int64_t after, int wait) const {
    return server.Call("push/poll", {{"token", token}, {"after", after}, {"wait", wait}}, session).body;
  }
};

TEST(PushOps, InvitationReachesTheRecipientsPollWithTheSendersStoredName) {
  Two t;
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 1094);  // not registered yet
  ASSERT_EQ(t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna).status, 200);
  // The newline, the colon and the control character are dropped, the space after the newline
  // stays, and ": " with the sender's stored name is added: "Come\n play: now\x01" becomes "Come
  // play now: Bert". The only colon left is the one before the name.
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

// The poll's "after" tells the server what its poller has: those messages are gone, for
// the poller's next run too, and their places in the queue are free again.
TEST(PushOps, WhatAPollerHasIsNotDeliveredAgain) {
  // The options must be changed before the server is built from them. With room for a single
  // message, a second invitation shows at once whether the first still holds its place.
  server::ServiceOptions options = TestServer::Options();
  options.max_queued_pushes = 1;
  TestServer server(options);
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  const std::string anna_id = server.Call("account/info", {{"displayName", "Anna"}}, bert).body["backendId"];
  ASSERT_EQ(server.Call("push/register", {{"token", "token-anna-1"}}, anna).status, 200);
  const Json invite = {{"recipient", anna_id}, {"title", "Quintra"}, {"message", "Play"}};
  // `wait` is 0, so each call shows the queue as it is at that moment.
  const auto poll = [&](int64_t after) {
    return server.Call("push/poll", {{"token", "token-anna-1"}, {"after", after}, {"wait", 0}}, anna).body["messages"];
  };
  int64_t seen = 0;
  // In each round the first invitation fills the queue, the second is refused with 1095, poll(0)
  // delivers the first and poll(seen) confirms it. If confirming did not free the place, round 1
  // would fail at its first invitation.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(server.Call("push/invite", invite, bert).code(), 0) << "round " << round;
    EXPECT_EQ(server.Call("push/invite", invite, bert).code(), 1095) << "the queue holds one";
    const Json fresh = poll(0);  // a restarted game knows no id yet
    ASSERT_EQ(fresh.size(), 1u) << "round " << round;
    // Ids must keep rising even after the queue has been emptied. If they began again, a poller
    // asking for what comes after its last id would miss new messages.
    EXPECT_GT(fresh[0]["id"].get<int64_t>(), seen);
    seen = fresh[0]["id"];
    EXPECT_EQ(poll(seen), Json::array());
    // Asking from 0 again would bring the message back if the server had only skipped it and not
    // removed it.
    EXPECT_EQ(poll(0), Json::array()) << "round " << round;
  }
}

// The poll runs on a thread of its own, since it is held open until a message comes. The pause of
// 200 ms lets it reach the server first, so that the invitation has to wake a poll that is already
// waiting.
TEST(PushOps, AnOpenPollWakesWhenAnInvitationArrives) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  const auto started = std::chrono::steady_clock::now();
  auto poll = std::async(std::launch::async, [&] { return t.Poll(t.anna, "token-anna-1", 0, 20); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 0);
  const Json answer = poll.get();
  EXPECT_EQ(answer["messages"].size(), 1u);
  // The poll may wait 20 seconds. An answer within 10 therefore comes from being woken, not from
  // the wait running out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// The block list is ordinary user data of the recipient: under "blocks" lies a string that holds a
// JSON array of display names. The server compares them with the sender's name and answers 1357 on
// a match.
TEST(PushOps, TheRecipientsBlockListRefusesTheSender) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  t.server.Call("userdata/update", {{"data", {{"blocks", R"(["Cleo","Bert"])"}}}, {"permission", "public"}}, t.anna);
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 1357);
  // A refused invitation must not be queued either.
  EXPECT_EQ(t.Poll(t.anna, "token-anna-1", 0, 0)["messages"], Json::array());
  // Another case is another name.
  t.server.Call("userdata/update", {{"data", {{"blocks", R"(["bert"])"}}}, {"permission", "public"}}, t.anna);
  // The update replaced the whole list, so "Bert" is no longer on it, and "bert" does not match.
  // This comparison is exact, while account/info finds display names in any case.
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 0);
}

TEST(PushOps, QueuedInvitationsExpire) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  EXPECT_EQ(t.Invite(t.bert, t.anna_id), 0);
  // The server takes its time from this clock, so two days, 172800 seconds, pass without waiting.
  t.server.clock().Advance(2 * 86400);
  // A new login after the jump keeps the poll from depending on whether the old session would
  // still be valid. The token needs no new registration: the poll answers an empty list, not an
  // error.
  const std::string anna = t.server.DeviceLogin("device-anna")["session"];
  EXPECT_EQ(t.Poll(anna, "token-anna-1", 0, 0)["messages"], Json::array());
}

// Only the message is cut, to 120 characters, and the name is added afterwards. 500 characters
// thus become 120 plus the 6 of ": Bert", and the sender stays readable however long the message
// is.
TEST(PushOps, BodiesAreCappedAndKeepTheName) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  ASSERT_EQ(t.Invite(t.bert, t.anna_id, std::string(500, 'x')), 0);
  const std::string body = t.Poll(t.anna, "token-anna-1", 0, 0)["messages"][0]["body"];
  EXPECT_EQ(body, std::string(120, 'x') + ": Bert");
}

// -1 and 31 lie outside the accepted waits and are refused with 1000, not adjusted to the nearest
// one that is accepted.
TEST(PushOps, PollWaitIsBounded) {
  Two t;
  t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna);
  for (int wait : {-1, 31}) {
    EXPECT_EQ(t.server.Call("push/poll", {{"token", "token-anna-1"}, {"after", 0}, {"wait", wait}}, t.anna).code(), 1000);
  }
}

// A poll that is waiting must not hold up a shutdown. Stop has to wake it; otherwise it could stay
// open for its full 30 seconds.
TEST(PushOps, StoppingTheServerEndsAnOpenPoll) {
  auto server = std::make_unique<TestServer>();
  const std::string anna = server->NewPlayer("device-anna", "Anna");
  server->Call("push/register", {{"token", "token-anna-1"}}, anna);
  auto poll = std::async(std::launch::async, [&] {
    return server->Call("push/poll", {{"token", "token-anna-1"}, {"after", 0}, {"wait", 30}}, anna);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Taken after the pause, so that only the stop is timed.
  const auto started = std::chrono::steady_clock::now();
  server->service().Stop();
  // What the poll answers does not matter here, only that it returns. It must also be over before
  // the server it uses is destroyed.
  poll.get();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Data messages come from the operator alone: the admin key, never a player's session.
TEST(PushOps, DataMessagesNeedTheAdminKeyAndStayInBounds) {
  Two t;
  ASSERT_EQ(t.server.Call("push/register", {{"token", "token-anna-1"}}, t.anna).status, 200);
  const Json message = {{"recipient", t.anna_id}, {"data", {{"default", "Invitation: Bert"}}}};
  // No bearer, an arbitrary one, the key with a character added, the key without its first, and
  // both players' sessions. The near misses show that the whole key has to match.
  for (const std::string& bearer : {std::string(), std::string("x"), std::string(test_server::kAdminKey) + "x",
                                    std::string(test_server::kAdminKey).substr(1), t.anna, t.bert}) {
    EXPECT_EQ(t.server.Call("admin/push", message, bearer).code(), 1401) << bearer;
  }
  // Checked before the accepted call, so that the single message counted below can only be that
  // one.
  EXPECT_EQ(t.Poll(t.anna, "token-anna-1", 0, 0)["messages"], Json::array());

  ASSERT_EQ(t.server.Call("admin/push", message, test_server::kAdminKey).status, 200);
  const Json messages = t.Poll(t.anna, "token-anna-1", 0, 0)["messages"];
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["data"], Json({{"default", "Invitation: Bert"}}));
  EXPECT_EQ(messages[0]["title"], "");
  EXPECT_EQ(messages[0]["body"], "");

  // The keys "k0" to "k8" and their values are fine in themselves; only their number is too high.
  Json nine = Json::object();
  for (int i = 0; i < 9; ++i) nine["k" + std::to_string(i)] = "v";
  // Each entry breaks one rule: the number of entries, the characters or length of a key, the
  // length, characters or type of a value, or being an object at all.
  const struct {
    const char* what;
    Json data;
  } bad[] = {
      {"empty", Json::object()},
      {"nine entries", nine},
      {"key with a space", {{"a key", "v"}}},
      {"key of 33", {{std::string(33, 'k'), "v"}}},
      {"value of 257", {{"body", std::string(257, 'v')}}},
      {"newline", {{"body", "a\nb"}}},
      {"number", {{"body", 5}}},
      {"list", Json::array({"body"})},
  };
  for (const auto& c : bad) {
    // Anna exists and has a token, so 1000 can only come from the data.
    EXPECT_EQ(t.server.Call("admin/push", {{"recipient", t.anna_id}, {"data", c.data}}, test_server::kAdminKey).code(), 1000)
        << c.what;
  }
  // With good data the recipient decides: an unknown id answers 1001, and Bert, who has an account
  // but never registered a token, 1094.
  EXPECT_EQ(t.server.Call("admin/push", {{"recipient", "NOSUCHPLAYER"}, {"data", {{"default", "x: y"}}}},
                          test_server::kAdminKey).code(), 1001);
  EXPECT_EQ(t.server.Call("admin/push", {{"recipient", t.bert_id}, {"data", {{"default", "x: y"}}}},
                          test_server::kAdminKey).code(), 1094);
}

// Without a configured key the admin ops refuse every caller.
TEST(PushOps, WithoutAnAdminKeyNobodyIsTheOperator) {
  server::ServiceOptions options = TestServer::Options();
  options.admin_key.clear();
  TestServer server(options);
  // The empty bearer equals the cleared key and must still be refused. The answer is 1401 and not
  // an error about the recipient, so the key is checked first.
  for (const std::string& bearer : {std::string(), std::string(test_server::kAdminKey)}) {
    EXPECT_EQ(server.Call("admin/push", {{"recipient", "X"}, {"data", {{"default", "x: y"}}}}, bearer).code(), 1401);
  }
}

}  // namespace

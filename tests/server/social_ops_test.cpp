// Player data and friends.
#include <gtest/gtest.h>

#include "tests/server/test_server.h"

namespace {

using test_server::Json;
using test_server::TestServer;

using Two = test_server::TwoPlayers;

// Drives the user data, friend and account calls through a test server with two players, Anna and
// Bert. Each test builds its own pair, so nothing carries over between tests. Calls are made with
// one player's session and the result is often checked from the other side, since what a player
// may see or change depends on who asks. An expected code of 0 stands for success.
TEST(SocialOps, OthersReadOnlyPublicKeys) {
  Two t;
  ASSERT_EQ(t.server.Call("userdata/update", {{"data", {{"blocks", "[\"Cleo\"]"}}}, {"permission", "public"}}, t.anna).status, 200);
  // No permission is given here, and the check on "secret" below shows that such keys become
  // private.
  ASSERT_EQ(t.server.Call("userdata/update", {{"data", {{"S_00", "{}"}, {"secret", "x"}}}}, t.anna).status, 200);
  const Json own = t.server.Call("userdata/get", Json::object(), t.anna).body["data"];
  EXPECT_EQ(own.size(), 3u);
  EXPECT_EQ(own["secret"]["permission"], "private");
  EXPECT_EQ(own["blocks"]["permission"], "public");
  const Json theirs = t.server.Call("userdata/get", {{"backendId", t.anna_id}}, t.bert).body["data"];
  EXPECT_EQ(theirs.size(), 1u);
  EXPECT_EQ(theirs["blocks"]["value"], "[\"Cleo\"]");
  // Asking for private keys by name gives an empty object, not an error, while an unknown player
  // is answered with 1001.
  const Json asked = t.server.Call("userdata/get", {{"backendId", t.anna_id}, {"keys", {"secret", "S_00"}}}, t.bert).body["data"];
  EXPECT_EQ(asked, Json::object());
  EXPECT_EQ(t.server.Call("userdata/get", {{"backendId", "0000000000000000"}}, t.bert).code(), 1001);
}

TEST(SocialOps, UserDataWritesAreBounded) {
  Two t;
  Json eleven = Json::object();
  // The keys k0 to k10 are each valid, so only their number can cause the refusal.
  for (int i = 0; i < 11; ++i) eleven["k" + std::to_string(i)] = "v";
  const struct {
    Json body;
    int code;
  } cases[] = {
      {{{"data", Json::object()}}, 1000},
      {{{"data", eleven}}, 1000},
      {{{"data", {{"bad key", "v"}}}}, 1000},
      {{{"data", {{"k", 5}}}}, 1000},
      {{{"data", {{"k", "v"}}}, {"permission", "everyone"}}, 1000},
      {{{"data", {{"k", std::string(16 * 1024 + 1, 'x')}}}}, 1000},
      {{{"data", {{"k", "v"}}}, {"permission", "private"}}, 0},
  };
  // The last row is a plain valid write; it shows that the refusals above come from the one thing
  // each row gets wrong, such as a value of 16385 characters.
  for (const auto& c : cases) EXPECT_EQ(t.server.Call("userdata/update", c.body, t.anna).code(), c.code) << c.body;
}

TEST(SocialOps, FriendsByIdOrNameWithTagsAndProfiles) {
  Two t;
  // Set before the listing so that the friend entry has a profile value to show.
  t.server.Call("profile/avatar", {{"avatarUrl", "05.png"}}, t.bert);
  const struct {
    Json body;
    int code;
  } adds[] = {
      {{{"displayName", "bert"}}, 0},                         // found, any case
      {{{"displayName", "Bert"}}, 1183},                      // again
      {{{"backendId", t.bert_id}}, 1183},                     // again, by id
      {{{"displayName", "Nobody"}}, 1001},                    // unknown
      {{{"backendId", "FFFFFFFFFFFFFFFF"}}, 1001},            // unknown id
      {{{"displayName", "Anna"}}, 1000},                      // oneself
      {Json::object(), 1000},                                 // neither
      {{{"backendId", t.bert_id}, {"displayName", "Bert"}}, 1000},  // both
  };
  // The rows share one server and run in order: the first adds Bert, which is why the next two are
  // refused as repeats.
  for (const auto& c : adds) EXPECT_EQ(t.server.Call("friends/add", c.body, t.anna).code(), c.code) << c.body;
  Json list = t.server.Call("friends/list", Json::object(), t.anna).body["friends"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["backendId"], t.bert_id);
  EXPECT_EQ(list[0]["displayName"], "Bert");
  EXPECT_EQ(list[0]["tags"], Json::array());
  EXPECT_EQ(list[0]["profile"]["avatarUrl"], "05.png");
  // One direction only: Bert's list stays empty.
  EXPECT_EQ(t.server.Call("friends/list", Json::object(), t.bert).body["friends"], Json::array());
  EXPECT_EQ(t.server.Call("friends/tags", {{"backendId", t.bert_id}, {"tags", {"blocked"}}}, t.anna).status, 200);
  EXPECT_EQ(t.server.Call("friends/list", Json::object(), t.anna).body["friends"][0]["tags"], Json({"blocked"}));
  // Bert never added Anna, so he has no entry to tag, even though she has one for him.
  EXPECT_EQ(t.server.Call("friends/tags", {{"backendId", t.anna_id}, {"tags", {""}}}, t.bert).code(), 1001);
  EXPECT_EQ(t.server.Call("friends/remove", {{"backendId", t.bert_id}}, t.anna).status, 200);
  // The first removal took the entry away, so the second finds none.
  EXPECT_EQ(t.server.Call("friends/remove", {{"backendId", t.bert_id}}, t.anna).code(), 1001);
}

TEST(SocialOps, ADeletedPlayerLeavesEveryFriendList) {
  Two t;
  t.server.Call("friends/add", {{"backendId", t.bert_id}}, t.anna);
  t.server.Call("account/delete", Json::object(), t.bert);
  EXPECT_EQ(t.server.Call("friends/list", Json::object(), t.anna).body["friends"], Json::array());
  // The deleted player can no longer be found by name either.
  EXPECT_EQ(t.server.Call("account/info", {{"displayName", "Bert"}}, t.anna).code(), 1001);
}

}  // namespace

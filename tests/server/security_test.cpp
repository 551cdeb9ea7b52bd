// What an outsider or another player must not get past, over the whole route table.
#include <gtest/gtest.h>

#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>
#include <arpa/inet.h>

#include "tests/server/test_server.h"
#include "tests/support/log_capture.h"

namespace {

using test_server::Json;
using test_server::TestServer;

// Every operation that needs a session, with a body it would otherwise take.
const std::vector<std::pair<std::string, Json>>& SessionRoutes() {
  // A new operation that needs a session is tested below only once it has an entry here. The list
  // is built on the first call, and the returned reference stays valid after it.
  static const std::vector<std::pair<std::string, Json>> routes = {
      {"account/link", {{"username", "someone"}, {"email", "some@example.org"}, {"password", "secret-1"}}},
      {"account/unlink-custom-id", {{"customId", "device-0001"}}},
      {"account/delete", Json::object()},
      {"account/info", {{"displayName", "Anna"}}},
      {"profile/display-name", {{"name", "Someone"}}},
      {"profile/avatar", {{"avatarUrl", "01.png"}}},
      {"userdata/update", {{"data", {{"k", "v"}}}}},
      {"userdata/get", Json::object()},
      {"friends/list", Json::object()},
      {"friends/add", {{"displayName", "Anna"}}},
      {"friends/remove", {{"backendId", "0000000000000000"}}},
      {"friends/tags", {{"backendId", "0000000000000000"}, {"tags", {"blocked"}}}},
      {"stats/get", Json::object()},
      {"stats/update", {{"statistics", {{{"name", "wins"}, {"value", 1}}}}}},
      {"leaderboard/top", {{"statistic", "wins"}, {"start", 0}, {"max", 10}}},
      {"leaderboard/around", {{"statistic", "wins"}, {"max", 10}}},
      {"push/register", {{"token", "token-xyz-1"}}},
      {"push/invite", {{"recipient", "0000000000000000"}, {"title", "t"}, {"message", "m"}}},
      {"push/poll", {{"token", "token-xyz-1"}, {"after", 0}, {"wait", 0}}},
  };
  return routes;
}

// The sessions are collected first, then the clock moves past their lifetime, and then each
// operation is tried with each of them. Since the bodies are acceptable, 401 can only be due to
// the session.
TEST(Security, EverySessionOpRefusesABadSession) {
  TestServer server;
  const std::string good = server.NewPlayer("device-anna", "Anna");
  std::string altered = good;
  // Changes one character and is sure to change it: an 'a' becomes 'b', anything else becomes 'a'.
  altered[10] = altered[10] == 'a' ? 'b' : 'a';
  const std::string expired = server.DeviceLogin("device-old1")["session"];
  const std::string deleted = server.DeviceLogin("device-gone")["session"];
  server.Call("account/delete", Json::object(), deleted);
  // One second more than a session lasts, read from the options so that the test follows them. All
  // sessions made so far are now too old.
  server.clock().Advance(server.service().core().options.session_seconds + 1);
  // The same device reaches Anna's account again after the jump, which makes `good` the old
  // session of an account that is still in use.
  const std::string live = server.DeviceLogin("device-anna")["session"];
  const std::pair<const char*, std::string> sessions[] = {
      {"none", ""}, {"empty", " "}, {"random", std::string(64, 'f')}, {"altered", altered}, {"expired", expired},
      {"deleted account", deleted}, {"old session of a live account", good},
  };
  for (const auto& [op, body] : SessionRoutes()) {
    for (const auto& [what, session] : sessions) {
      const auto answer = server.Call(op, body, session);
      EXPECT_EQ(answer.status, 401) << op << " with " << what;
      EXPECT_EQ(answer.code(), 1401) << op << " with " << what;
    }
  }
  // The counterpart: a valid session is still served. It also shows that the refused
  // account/delete calls left Anna's account in place.
  EXPECT_EQ(server.Call("stats/get", Json::object(), live).status, 200);
}

// Anna stores a record and a score, Bert tries to change and to read them, and at the end Anna's
// own login shows what is left.
TEST(Security, AnotherPlayersDataStaysTheirs) {
  TestServer server;
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  server.Call("account/link", {{"username", "anna"}, {"email", "anna@example.org"}, {"password", "secret-1"}}, anna);
  server.Call("userdata/update", {{"data", {{"S_00", "private record"}}}}, anna);
  server.Call("stats/update", {{"statistics", {{{"name", "wins"}, {"value", 7}}}}}, anna);
  const std::string anna_id = server.Call("account/info", {{"displayName", "Anna"}}, bert).body["backendId"];
  // Bert writes only his own: the request has no field that names another owner.
  EXPECT_EQ(server.Call("userdata/update", {{"data", {{"S_00", "x"}}}, {"backendId", anna_id}}, bert).code(), 1000);
  // The additional backendId is refused as an unknown field, not ignored, so a caller cannot
  // believe that it had an effect.
  EXPECT_EQ(server.Call("stats/update", {{"statistics", {{{"name", "wins"}, {"value", 0}}}}, {"backendId", anna_id}}, bert).code(), 1000);
  // Gives the leaderboards asked below an entry of Bert's beside Anna's.
  server.Call("stats/update", {{"statistics", {{{"name", "wins"}, {"value", 1}}}}}, bert);
  // Anna saved "S_00" without a "permission". Bert's request for it is no error, but the record is
  // left out and the data is empty.
  EXPECT_EQ(server.Call("userdata/get", {{"backendId", anna_id}}, bert).body["data"], Json::object());
  // What Bert can see of Anna holds neither her e-mail nor her device id.
  for (const auto& [op, body] : std::vector<std::pair<std::string, Json>>{
           {"friends/add", {{"backendId", anna_id}}},
           {"friends/list", Json::object()},
           {"leaderboard/top", {{"statistic", "wins"}, {"start", 0}, {"max", 10}}},
           {"leaderboard/around", {{"statistic", "wins"}, {"max", 10}}},
           {"userdata/get", {{"backendId", anna_id}}}}) {
    // The order of the list matters: friends/add runs first, so that friends/list has Anna in it.
    // Each answer is searched as a whole, nested fields included.
    const std::string text = server.Call(op, body, bert).body.dump();
    EXPECT_EQ(text.find("anna@example.org"), std::string::npos) << op;
    EXPECT_EQ(text.find("device-anna"), std::string::npos) << op;
    EXPECT_EQ(text.find("private record"), std::string::npos) << op;
  }
  const Json own = server.Call("login/username", {{"titleId", "quintra"}, {"username", "anna"}, {"password", "secret-1"}}).body;
  // Still Anna's 7, neither the 0 Bert tried to write for her nor his own 1.
  EXPECT_EQ(own["info"]["statistics"][0]["value"], 7);
  EXPECT_EQ(own["info"]["userData"]["S_00"]["value"], "private record");
}

// Each name goes the whole way: stored as Bert's name, looked up, added and listed as a friend,
// and kept inside user data. It must come back exactly as it was sent at each station.
TEST(Security, HostileTextsStayLiteral) {
  TestServer server;
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  // Quotes and SQL comment marks, characters of four bytes, backslashes and format directives:
  // texts that would change meaning if they were pasted into a query, a format string or JSON
  // without care.
  const std::vector<std::string> names = {"x' OR '1'='1", "a\"; DROP", "Robert');--", "\xF0\x9F\x8E\xB2\xF0\x9F\x8E\xB2", "\\\\n%s%n"};
  for (const std::string& name : names) {
    ASSERT_EQ(server.Call("profile/display-name", {{"name", name}}, bert).status, 200) << name;
    EXPECT_EQ(server.Call("account/info", {{"displayName", name}}, anna).status, 200) << name;
    const Json found = server.Call("friends/add", {{"displayName", name}}, anna).body;
    const Json list = server.Call("friends/list", Json::object(), anna).body["friends"];
    ASSERT_EQ(list.size(), 1u) << name;
    EXPECT_EQ(list[0]["displayName"], name);
    // Empties the list again, so that the next round also finds exactly one friend.
    server.Call("friends/remove", {{"backendId", list[0]["backendId"]}}, anna);
    // The value is JSON text inside a JSON string, so the quotes and backslashes of a name are
    // escaped twice on the way and have to be undone just as often.
    server.Call("userdata/update", {{"data", {{"blocks", Json({name}).dump()}}}, {"permission", "public"}}, anna);
    EXPECT_EQ(server.Call("userdata/get", Json::object(), anna).body["data"]["blocks"]["value"], Json({name}).dump());
  }
  // A look-up of a pattern is not a pattern match.
  EXPECT_EQ(server.Call("account/info", {{"displayName", "%"}}, anna).code(), 1001);
  // Read as part of a query this would match every row; read as a name it belongs to nobody and
  // answers 1001.
  EXPECT_EQ(server.Call("account/info", {{"displayName", "' OR 1=1 --"}}, anna).code(), 1001);
}

// Sends raw bytes on a fresh connection and reads until it closes or `seconds` pass.
std::string RawExchange(int port, const std::string& bytes, int seconds) {
  // A bare socket lets the test send part of a request and then fall silent, which a complete HTTP
  // call would not do.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  // If the connection fails, the descriptor is closed here and the caller gets an empty string.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return {};
  }
  // The limit applies to each recv and not to the whole exchange: the wait begins anew after bytes
  // have arrived.
  timeval timeout{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  // recv answers 0 when the server closes and -1 on an error or when the time is up. Both end the
  // loop, and what came before is kept.
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(fd);
  return answer;
}

// After each refusal the server must go on serving, which is why good requests by the same player
// close the test.
TEST(Security, OversizedAndStalledBodiesAreRefusedAndTheNextIsServed) {
  server::HttpOptions http;
  // Shorter than the 2 seconds RawExchange waits below, so the server gives up on the stalled body
  // first.
  http.read_timeout_ms = 500;
  TestServer server(TestServer::Options(), http);
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  // 65537 bytes, one more than the limit. The last request of this test has exactly 65536, "{}"
  // and 65534 spaces, and is accepted.
  const auto over = server.CallRaw("stats/get", std::string(64 * 1024 + 1, ' '), anna);
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(over.code(), 1413);
  const auto huge = server.CallRaw("stats/get", std::string(10 * 1024 * 1024, ' '), anna);
  EXPECT_TRUE(huge.status == 413 || huge.status == 0) << huge.status;  // refused, possibly before it was all sent
  // The header promises 1000 bytes but only 5 follow, so the server waits for the rest until its
  // read timeout.
  const std::string stalled = RawExchange(server.port(),
                                          "POST /v1/stats/get HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{\"a\":", 2);
  EXPECT_EQ(stalled.find("200 OK"), std::string::npos);
  EXPECT_EQ(server.Call("stats/get", Json::object(), anna).status, 200);
  EXPECT_EQ(server.CallRaw("stats/get", "{}" + std::string(64 * 1024 - 2, ' '), anna).status, 200);
}

// Failures are counted for the user name. Up to the limit a wrong password answers 1003; after
// that the name is locked and even the right password answers 1429.
TEST(Security, RepeatedWrongPasswordsLockTheNameUntilTheWindowEnds) {
  TestServer server;
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  server.Call("account/link", {{"username", "anna"}, {"email", "anna@example.org"}, {"password", "secret-1"}}, anna);
  const auto login = [&](const char* password) {
    return server.Call("login/username", {{"titleId", "quintra"}, {"username", "anna"}, {"password", password}}).code();
  };
  const int limit = server.service().core().options.login_failures_per_name.limit;
  for (int i = 0; i < limit; ++i) EXPECT_EQ(login("wrong-pw"), 1003);
  EXPECT_EQ(login("wrong-pw"), 1429);
  EXPECT_EQ(login("secret-1"), 1429);
  // The clock moves by the full length of the window, so the window has ended even if it were
  // counted from the last failure.
  server.clock().Advance(server.service().core().options.login_failures_per_name.seconds);
  EXPECT_EQ(login("secret-1"), 0);
}

// Look-ups that find nobody count as well. After 100 of them the next is refused with 1429
// although "Anna" exists. The number is written out here and not read from the options, so the two
// have to be changed together.
TEST(Security, LookupsAllowTheBlockListBurstThenLimit) {
  TestServer server;
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(server.Call("account/info", {{"displayName", "Nobody" + std::to_string(i)}}, anna).code(), 1001) << i;
  }
  EXPECT_EQ(server.Call("account/info", {{"displayName", "Anna"}}, anna).code(), 1429);
}

TEST(Security, InvitationsAreRateLimited) {
  TestServer server;
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  server.Call("push/register", {{"token", "token-anna-1"}}, anna);
  const std::string anna_id = server.Call("account/info", {{"displayName", "Anna"}}, bert).body["backendId"];
  const Json invite = {{"recipient", anna_id}, {"title", "t"}, {"message", "m"}};
  // Nobody polls, so the invitations stay in Anna's queue. The queue must hold at least as many as
  // this limit allows, or 1095 would come before the 1429 expected below.
  for (int i = 0; i < server.service().core().options.invites_per_caller.limit; ++i) {
    EXPECT_EQ(server.Call("push/invite", invite, bert).status, 200);
  }
  EXPECT_EQ(server.Call("push/invite", invite, bert).code(), 1429);
}

// Runs logins, linking, unlinking and a refused request with the log switched on, then searches
// the captured lines for each secret that was used.
TEST(Security, NoLogLineHoldsAPasswordSessionOrDeviceId) {
  test_support::LogCapture capture;
  core::log::SetChannel("server", true);
  std::vector<std::string> secrets = {"device-secret-7", "hunter2-pass"};
  {
    // The server lives only in this block, so that lines written while it shuts down are captured
    // before the counting begins.
    TestServer server;
    const Json login = server.DeviceLogin("device-secret-7");
    const std::string session = login["session"];
    // The session is known only after the login and joins the list here.
    secrets.push_back(session);
    server.Call("account/link", {{"username", "anna"}, {"email", "anna@example.org"}, {"password", "hunter2-pass"}}, session);
    server.Call("login/username", {{"titleId", "quintra"}, {"username", "anna"}, {"password", "hunter2-pass"}});
    server.Call("login/username", {{"titleId", "quintra"}, {"username", "anna"}, {"password", "hunter2-wrong"}});
    server.Call("account/unlink-custom-id", {{"customId", "device-secret-7"}}, session);
    server.Call("push/register", {{"token", "token-anna-1"}}, session);
    // The unknown field makes the server refuse the request, which brings in the error path: it
    // must not log the body with the device id.
    server.CallRaw("login/device", R"({"titleId":"quintra","kind":"custom","deviceId":"device-secret-7","x":1})");
  }
  core::log::SetChannel("server", false);
  // Shows that lines were captured at all; with an empty log the zero counts below would prove
  // nothing.
  EXPECT_GT(capture.CountContaining("login"), 0);
  for (const std::string& secret : secrets) EXPECT_EQ(capture.CountContaining(secret), 0) << secret;
  // The common beginning of both passwords, so the mistyped "hunter2-wrong" is covered too.
  EXPECT_EQ(capture.CountContaining("hunter2"), 0);
}

}  // namespace

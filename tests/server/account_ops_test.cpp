// Logins, linking, deletion and the profile, through HTTP against a real server.
#include <gtest/gtest.h>

#include "tests/server/test_server.h"

namespace {

using test_server::Json;
using test_server::TestServer;

// A device id that is new to the server makes an account, and the same id later finds it. So the
// second login must answer the same backendId with a session of its own, while "device-0002" gets
// another account.
TEST(AccountOps, DeviceLoginCreatesOnceAndAnswersTheWholeInfo) {
  TestServer server;
  const Json first = server.DeviceLogin("device-0001");
  ASSERT_TRUE(first.contains("session")) << first;
  // The made-up "random" session in security_test.cpp has this same length, so the two belong
  // together if the length changes.
  EXPECT_EQ(first["session"].get<std::string>().size(), 64u);
  // A new account answers with empty values, not with missing ones: userData is an empty object
  // and displayName an empty string.
  EXPECT_EQ(first["info"]["userData"], Json::object());
  EXPECT_EQ(first["info"]["titleData"]["VERSION_ANDROID"], "0.1.0");
  EXPECT_EQ(first["info"]["profile"]["displayName"], "");
  const Json again = server.DeviceLogin("device-0001");
  EXPECT_EQ(again["backendId"], first["backendId"]);
  EXPECT_NE(again["session"], first["session"]);
  EXPECT_NE(server.DeviceLogin("device-0002")["backendId"], first["backendId"]);
  // The same id of another kind is another device.
  const Json android = server.Call("login/device", {{"titleId", "quintra"}, {"kind", "android"}, {"deviceId", "device-0001"}}).body;
  EXPECT_NE(android["backendId"], first["backendId"]);
}

// Each case spoils an otherwise good login in one way, so the refusal can only come from that one
// thing: an unknown field, a missing one, a wrong type, a wrong value or a body that is no object.
TEST(AccountOps, LoginRequestsAreReadStrictly) {
  TestServer server;
  const struct {
    const char* body;
    // The key expected under "details" in the answer. "(body)" marks the cases where the body as a
    // whole is wrong; there is no field to name, so only status and code are checked.
    const char* field;
  } cases[] = {
      {R"({"titleId":"quintra","kind":"custom","deviceId":"device-0001","extra":1})", "extra"},
      {R"({"titleId":"quintra","kind":"custom"})", "deviceId"},
      {R"({"titleId":"quintra","kind":"custom","deviceId":12345678})", "deviceId"},
      {R"({"titleId":"other","kind":"custom","deviceId":"device-0001"})", "titleId"},
      {R"({"titleId":"quintra","kind":"windows","deviceId":"device-0001"})", "kind"},
      {R"({"titleId":"quintra","kind":"custom","deviceId":"short"})", "deviceId"},
      {R"([1,2,3])", "(body)"},
      {R"(not json)", "(body)"},
  };
  // CallRaw sends the text as it stands. Call takes a Json value and could not send the case that
  // is not JSON.
  for (const auto& c : cases) {
    const auto answer = server.CallRaw("login/device", c.body);
    EXPECT_EQ(answer.status, 400) << c.body;
    EXPECT_EQ(answer.code(), 1000) << c.body;
    if (std::string(c.field) != "(body)") {
      EXPECT_TRUE(answer.body["details"].contains(c.field)) << answer.body;
    }
  }
}

// Linking adds a user name, an e-mail and a password to the account the device login made; it
// makes no second account. That is why both ways of logging in must answer the same backendId.
TEST(AccountOps, LinkThenUserNameLoginReachesTheSameAccount) {
  TestServer server;
  const Json login = server.DeviceLogin("device-0001");
  const std::string session = login["session"];
  const Json link = {{"username", "anna_k"}, {"email", "anna@example.org"}, {"password", "secret-1"}};
  EXPECT_EQ(server.Call("account/link", link, session).status, 200);
  // An account can be linked once: the very body that has just succeeded is now answered with
  // 1011.
  EXPECT_EQ(server.Call("account/link", link, session).code(), 1011);
  // The look-up ignores case, so "Anna_K" finds "anna_k"; the answer carries the spelling that was
  // linked, not the one typed.
  const auto by_name = server.Call("login/username", {{"titleId", "quintra"}, {"username", "Anna_K"}, {"password", "secret-1"}});
  ASSERT_EQ(by_name.status, 200) << by_name.body;
  EXPECT_EQ(by_name.body["backendId"], login["backendId"]);
  EXPECT_EQ(by_name.body["info"]["account"]["username"], "anna_k");
  EXPECT_EQ(by_name.body["info"]["account"]["email"], "anna@example.org");
  // The whole answer is turned into text and searched, so the password would be found in any
  // nested field.
  EXPECT_FALSE(by_name.body.dump().find("secret-1") != std::string::npos);
  // A known name with a wrong password answers 1003, a name nobody has 1001. Callers can tell the
  // two apart.
  EXPECT_EQ(server.Call("login/username", {{"titleId", "quintra"}, {"username", "anna_k"}, {"password", "wrong-1"}}).code(), 1003);
  EXPECT_EQ(server.Call("login/username", {{"titleId", "quintra"}, {"username", "nobody"}, {"password", "secret-1"}}).code(), 1001);
}

// The first device takes the user name and the e-mail, then the second tries each case on one
// account. None may succeed: once linked, that account would answer 1011 to the next case and no
// longer 1000.
TEST(AccountOps, LinkNamesTheFieldThatIsWrong) {
  TestServer server;
  const std::string first = server.DeviceLogin("device-0001")["session"];
  ASSERT_EQ(server.Call("account/link", {{"username", "anna"}, {"email", "anna@example.org"}, {"password", "secret-1"}}, first).status, 200);
  const std::string second = server.DeviceLogin("device-0002")["session"];
  const struct {
    const char* username;
    const char* email;
    const char* password;
    // The key expected under "details". It begins with a capital letter here, "Username" for the
    // request's "username", unlike the keys of the login requests above.
    const char* field;
  } cases[] = {
      {"ANNA", "bert@example.org", "secret-1", "Username"},  // taken, in any case
      {"a", "bert@example.org", "secret-1", "Username"},
      {"bert bert", "bert@example.org", "secret-1", "Username"},
      {"bert", "no-at-sign.org", "secret-1", "Email"},
      {"bert", "Anna@Example.org", "secret-1", "Email"},  // taken
      {"bert", "bert@example.org", "12345", "Password"},
  };
  for (const auto& c : cases) {
    const auto answer = server.Call("account/link", {{"username", c.username}, {"email", c.email}, {"password", c.password}}, second);
    EXPECT_EQ(answer.code(), 1000) << c.username << " " << c.email;
    EXPECT_TRUE(answer.body["details"].contains(c.field)) << answer.body;
  }
}

// Deleting must end the session, close the user name login, detach the device and release the
// display name. The checks go through these four in that order.
TEST(AccountOps, DeletedAccountIsGoneAndItsUserNameAnswers1322) {
  TestServer server;
  const Json login = server.DeviceLogin("device-0001");
  const std::string session = login["session"];
  // The display name and the user name are set only so that the deletion has something to release.
  server.Call("profile/display-name", {{"name", "Anna"}}, session);
  server.Call("account/link", {{"username", "anna"}, {"email", "anna@example.org"}, {"password", "secret-1"}}, session);
  EXPECT_EQ(server.Call("account/delete", Json::object(), session).status, 200);
  EXPECT_EQ(server.Call("stats/get", Json::object(), session).code(), 1401);
  // The user name of a deleted account is still told apart from one that never existed: 1322 here,
  // 1001 for "nobody" in the link test.
  EXPECT_EQ(server.Call("login/username", {{"titleId", "quintra"}, {"username", "anna"}, {"password", "secret-1"}}).code(), 1322);
  // The device starts anew, and the name is free again.
  const Json fresh = server.DeviceLogin("device-0001");
  EXPECT_NE(fresh["backendId"], login["backendId"]);
  // Display names are compared without regard to case, so "anna" would answer 1058 if the deleted
  // account still held "Anna".
  EXPECT_EQ(server.Call("profile/display-name", {{"name", "anna"}}, fresh["session"]).status, 200);
}

// Once the custom id is unlinked, a login with it no longer finds the old account and makes a new
// one.
TEST(AccountOps, UnlinkingTheCustomIdMakesTheDeviceNew) {
  TestServer server;
  const Json login = server.DeviceLogin("device-0001");
  // An id that is not linked to this account answers 1001 and changes nothing; the right id can
  // still be unlinked on the next line.
  EXPECT_EQ(server.Call("account/unlink-custom-id", {{"customId", "device-0002"}}, login["session"]).code(), 1001);
  EXPECT_EQ(server.Call("account/unlink-custom-id", {{"customId", "device-0001"}}, login["session"]).status, 200);
  EXPECT_NE(server.DeviceLogin("device-0001")["backendId"], login["backendId"]);
}

// Anna holds "Anna" while Bert tries each name. 1058 means taken, 1000 a name of the wrong form
// (one character, 21 digits, a tab, only spaces) and 1234 a banned word, found inside a longer
// name and in any case.
TEST(AccountOps, DisplayNames) {
  TestServer server;
  const std::string anna = server.DeviceLogin("device-0001")["session"];
  const std::string bert = server.DeviceLogin("device-0002")["session"];
  ASSERT_EQ(server.Call("profile/display-name", {{"name", "Anna"}}, anna).body["displayName"], "Anna");
  const struct {
    const char* name;
    // The expected error code; 0 stands for success.
    int code;
  } cases[] = {
      {"anna", 1058},   {"ANNA", 1058},       {"A", 1000}, {"123456789012345678901", 1000}, {"My badWord", 1234},
      {"tab\there", 1000}, {"  ", 1000},      {"Åsa Ölund", 0}, {"Bert \xF0\x9F\x8E\xB2", 0},
  };
  // The two accepted names really rename Bert, one after the other. Neither resembles "Anna", so
  // the checks below still find her alone.
  for (const auto& c : cases) {
    EXPECT_EQ(server.Call("profile/display-name", {{"name", c.name}}, bert).code(), c.code) << c.name;
  }
  // Renaming to one's own name in another case is allowed.
  EXPECT_EQ(server.Call("profile/display-name", {{"name", "ANNA"}}, anna).status, 200);
  // The stored name is now "ANNA", and neither "anna" nor "Anna" is spelled that way. Both must
  // still lead to the same account.
  const auto info = server.Call("account/info", {{"displayName", "anna"}}, bert);
  EXPECT_EQ(info.body["backendId"], server.Call("account/info", {{"displayName", "Anna"}}, anna).body["backendId"]);
  EXPECT_EQ(server.Call("account/info", {{"displayName", "nobody"}}, bert).code(), 1001);
}

// The refused names lie just outside the numbers (00 and 09) or differ in form: one digit, a path,
// another extension, nothing at all.
TEST(AccountOps, AvatarTakesOnlyTheEightPictures) {
  TestServer server;
  const Json login = server.DeviceLogin("device-0001");
  const std::string session = login["session"];
  for (const char* bad : {"00.png", "09.png", "1.png", "../etc/passwd", "01.jpg", ""}) {
    EXPECT_EQ(server.Call("profile/avatar", {{"avatarUrl", bad}}, session).code(), 1000) << bad;
  }
  EXPECT_EQ(server.Call("profile/avatar", {{"avatarUrl", "03.png"}}, session).status, 200);
  // A new login reads the picture back, which shows that it was stored with the account and not
  // merely accepted.
  EXPECT_EQ(server.DeviceLogin("device-0001")["info"]["profile"]["avatarUrl"], "03.png");
}

}  // namespace

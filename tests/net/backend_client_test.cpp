// The game's backend client against a real quintra-server on loopback.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/net/backend_client.h"
#include "platform/net/credential_store.h"
#include "tests/server/test_server.h"

namespace {

namespace wire = net::wire;
using test_server::TestServer;

// All times stay below the ten seconds of DeliverUntil, so a client timeout shows up as an answer
// and not as a failed wait. The short probe interval lets a returning server be noticed quickly.
net::BackendClientOptions To(int port) {
  net::BackendClientOptions options;
  options.port = port;
  options.connect_seconds = 1;
  options.read_seconds = 5;
  options.probe_seconds = 0.1;
  options.poll_wait_seconds = 5;
  return options;
}

// Delivers until done holds, at most 10 s of real time.
bool DeliverUntil(net::BackendClient& client, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before delivering, so nothing more is delivered once it holds. On
  // timeout the result is false and the caller's ASSERT reports it.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(BackendClient, AnswersArriveInOrderAndOnlyThroughDeliver) {
  TestServer server;
  net::BackendClient client(To(server.port()));
  std::vector<std::string> seen;
  // The session is set inside the callback, which runs no earlier than the first Deliver. The two
  // requests queued below do not wait for it.
  client.Call(wire::DeviceLoginRequest{"quintra", "custom", "device-0001"}, [&](const wire::LoginAnswer& a) {
    client.SetSession(a.session);
    seen.push_back("login");
  }, [&](const net::BackendError& e) { seen.push_back("login failed " + e.message); });
  client.Call(wire::DisplayNameRequest{"Anna"}, [&](const wire::DisplayNameAnswer& a) { seen.push_back(a.displayName); },
              [&](const net::BackendError& e) { seen.push_back("name " + std::to_string(e.code)); });
  client.Call(wire::DisplayNameRequest{"A"}, [&](const wire::DisplayNameAnswer&) { seen.push_back("short accepted"); },
              [&](const net::BackendError& e) { seen.push_back("refused " + std::to_string(e.code)); });
  // Long enough for loopback answers to be ready, so the empty list shows that they are held back
  // and not just late.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(seen.empty());  // nothing without Deliver
  ASSERT_TRUE(DeliverUntil(client, [&] { return seen.size() >= 3; }));
  // The session was set by the first callback, after the second request had been sent:
  // requests go with the session at the moment they are sent.
  EXPECT_EQ(seen[0], "login");
  EXPECT_EQ(seen[1], "name 1401");
  // The one-letter name gets the same code as the valid one: without a session the server refuses
  // before it looks at the name.
  EXPECT_EQ(seen[2], "refused 1401");
  EXPECT_EQ(client.Pending(), 0);
}

TEST(BackendClient, NoServerIsCodeTwoAndTheProbeBringsInternetBack) {
  // Starting and ending a server yields a port that was free a moment ago and now has no listener.
  int port = 0;
  { TestServer gone; port = gone.port(); }
  net::BackendClient client(To(port));
  std::optional<net::BackendError> error;
  client.Call(wire::AccountInfoRequest{"Anna"}, [](const wire::AccountInfoAnswer&) {},
              [&](const net::BackendError& e) { error = e; });
  ASSERT_TRUE(DeliverUntil(client, [&] { return error.has_value(); }));
  EXPECT_EQ(error->code, 2);
  EXPECT_TRUE(error->IsTransport());
  EXPECT_FALSE(client.HasInternet());
  server::HttpOptions http;
  // The new server must take the same port, because the client keeps the address it was built
  // with.
  http.port = port;
  TestServer back(TestServer::Options(), http);
  // No call is made after the failure, so the client's own probe has to find the server again.
  ASSERT_TRUE(DeliverUntil(client, [&] { return client.HasInternet(); }));
}

TEST(BackendClient, InvitationsArriveOverThePoll) {
  TestServer server;
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  net::BackendClient client(To(server.port()));
  bool logged_in = false;
  client.Call(wire::DeviceLoginRequest{"quintra", "custom", "device-anna"}, [&](const wire::LoginAnswer& a) {
    client.SetSession(a.session);
    logged_in = true;
  }, nullptr);
  ASSERT_TRUE(DeliverUntil(client, [&] { return logged_in; }));
  bool registered = false;
  // Sent without callbacks, yet its completion is known: answers arrive in order, so once the
  // registration below is confirmed the name has been handled too. The lookup by "Anna" relies on
  // that.
  client.Call(wire::DisplayNameRequest{"Anna"}, nullptr, nullptr);
  client.Call(wire::PushRegisterRequest{"token-anna-1"}, [&](const wire::Empty&) { registered = true; }, nullptr);
  ASSERT_TRUE(DeliverUntil(client, [&] { return registered; }));
  std::vector<wire::PushMessage> messages;
  client.StartPolling("token-anna-1", [&](const wire::PushMessage& m) { messages.push_back(m); });
  // Gives the poll time to be open at the server, so that the invitations reach a waiting request.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string anna_id = server.Call("account/info", {{"displayName", "Anna"}}, bert).body["backendId"];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(server.Call("push/invite", {{"recipient", anna_id}, {"title", "Quintra"}, {"message", "Play"}}, bert).status, 200);
  }
  ASSERT_TRUE(DeliverUntil(client, [&] { return messages.size() == 2; }));
  // The server adds the sender's name to the text: "Play" from Bert becomes "Play: Bert".
  EXPECT_EQ(messages[0].body, "Play: Bert");
  // Rising ids show that the two messages came in sending order.
  EXPECT_LT(messages[0].id, messages[1].id);
}

TEST(BackendClient, QuittingWithAnOpenPollDoesNotHang) {
  TestServer server;
  const std::string anna = server.NewPlayer("device-anna", "Anna");
  server.Call("push/register", {{"token", "token-anna-1"}}, anna);
  auto options = To(server.port());
  // A destructor that waited for the open poll would take up to 30 s; the 2 s limit below tells
  // that apart from one that breaks the poll off.
  options.poll_wait_seconds = 30;
  // Held by pointer so that reset() can run the destructor at a chosen moment and be timed.
  auto client = std::make_unique<net::BackendClient>(options);
  client->SetSession(anna);
  client->StartPolling("token-anna-1", nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto started = std::chrono::steady_clock::now();
  client.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST(BackendClient, Addresses) {
  EXPECT_EQ(net::BackendClient::ParseAddress("127.0.0.1:8080")->port, 8080);
  EXPECT_EQ(net::BackendClient::ParseAddress("127.0.0.1:8080")->host, "127.0.0.1");
  // The refused forms: nothing at all, no port part, no host, an empty port, 0 and 65536 just
  // outside the valid range 1 to 65535, a letter after the digit, and a number too large for 32
  // bits.
  for (const char* bad : {"", "127.0.0.1", ":80", "host:", "host:0", "host:65536", "host:8x", "host:99999999999"}) {
    EXPECT_FALSE(net::BackendClient::ParseAddress(bad)) << bad;
  }
}

TEST(CredentialStore, OwnerOnlyFileRoundTrip) {
  test_server::TempFolder folder;
  const net::CredentialStore store(folder.path() / "credentials.json");
  EXPECT_FALSE(store.Load());
  // The quote and the backslash must be escaped in the JSON file, or the password would come back
  // changed or the file unreadable.
  ASSERT_TRUE(store.Save({"anna", "secret \"1\\"}));
  struct stat info {};
  ASSERT_EQ(stat((folder.path() / "credentials.json").c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type; 0600 is read and write for the
  // owner and nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(store.Load()->password, "secret \"1\\");
  store.Clear();
  EXPECT_FALSE(store.Load());
}

TEST(CredentialStore, AFileOthersCanReadIsNotTrusted) {
  test_server::TempFolder folder;
  const auto file = folder.path() / "credentials.json";
  const net::CredentialStore store(file);
  ASSERT_TRUE(store.Save({"anna", "secret-1"}));
  chmod(file.c_str(), 0644);
  EXPECT_FALSE(store.Load());
  // Refusing is not enough: Load also removes a file that others could have read.
  EXPECT_FALSE(std::filesystem::exists(file));
  std::ofstream(file) << "not json";
  // The file was just created anew with default rights. Setting 0600 makes sure that the bad
  // content, not the permissions, is what Load refuses.
  chmod(file.c_str(), 0600);
  EXPECT_FALSE(store.Load());
}

TEST(DeviceId, Random128Bits) {
  const std::string a = net::NewDeviceId();
  // 32 hexadecimal digits of 4 bits each make the 128 bits.
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, net::NewDeviceId());
}

}  // namespace

#include "platform/services/web_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/testing/file_server.h"

namespace services {
namespace {

const std::filesystem::path kFixtures = QUINTRA_WEB_FIXTURES;

// Delivers until the reply is complete, as the frame loop would.
WebReply Await(WebRequests& web, const std::shared_ptr<const WebReply>& reply) {
  // Gives up after 2000 rounds, at least four seconds, and returns a copy of the reply as it is
  // then; callers see from done whether it completed.
  for (int i = 0; i < 2000 && !reply->done; ++i) {
    web.Deliver();
    if (!reply->done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return *reply;
}

TEST(WebAddress, SplitsOnlyPlainHttpAddresses) {
  struct Case {
    const char* url;
    const char* scheme_host_port;  // nullptr: refused
    const char* path;
  };
  // The scheme is lowercased and the host keeps its case. A missing path becomes a slash, also in
  // front of a query, so ?x=1 turns into /?x=1. User names, fragments, spaces, line breaks and
  // ports outside 1 to 65535 are refused.
  const Case cases[] = {
      {"http://127.0.0.1:8080/hints/a.json", "http://127.0.0.1:8080", "/hints/a.json"},
      {"HTTPS://Example.org", "https://Example.org", "/"},
      {"https://example.org?x=1", "https://example.org", "/?x=1"},
      {"http://[::1]:99/x", "http://[::1]:99", "/x"},
      {"ftp://example.org/a", nullptr, nullptr},
      {"file:///etc/passwd", nullptr, nullptr},
      {"http://", nullptr, nullptr},
      {"http://user@evil.example/", nullptr, nullptr},
      {"http://a b/", nullptr, nullptr},
      {"http://host/a\nb", nullptr, nullptr},
      {"http://host/a#frag", nullptr, nullptr},
      {"http://host:0/", nullptr, nullptr},
      {"http://host:70000/", nullptr, nullptr},
      {"http://host:/", nullptr, nullptr},
      {"http://ho_st/", nullptr, nullptr},
      {"http://[::1/", nullptr, nullptr},
      {"example.org/a", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto address = ParseWebAddress(c.url);
    if (c.scheme_host_port == nullptr) {
      EXPECT_FALSE(address);
    } else {
      // Has to stop the test here, because the next lines dereference the optional.
      ASSERT_TRUE(address);
      EXPECT_EQ(address->scheme_host_port, c.scheme_host_port);
      EXPECT_EQ(address->path, c.path);
    }
  }
}

TEST(HttpWebRequests, ServesFilesAndReportsEveryFailure) {
  testkit::FileServer server(kFixtures);
  server.Fail("/broken.json", 500);
  server.SendTooMuch("/flood.bin", 5000);
  server.Redirect("/moved.json", "/header.json");
  HttpWebRequests web({.connect_seconds = 2, .read_seconds = 2, .total_seconds = 5});
  struct Case {
    const char* path;
    size_t limit;
    int status;
    bool ok;
    const char* error_part;
  };
  // big.bin passes with a limit of 3000 and fails with 2999, so a body of exactly the limit is
  // accepted. A body over the limit still reports status 200, which is why ok() and not the status
  // tells success.
  const Case cases[] = {
      {"header.json", 1000, 200, true, ""},
      {"big.bin", 3000, 200, true, ""},
      {"big.bin", 2999, 200, false, "larger than 2999 bytes"},
      {"flood.bin", 1000, 200, false, "larger than 1000 bytes"},
      {"missing.json", 1000, 404, false, "HTTP status 404"},
      {"broken.json", 1000, 500, false, "HTTP status 500"},
      {"moved.json", 1000, 302, false, "redirect not followed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const WebReply reply = Await(web, web.Get(server.Url() + c.path, c.limit));
    ASSERT_TRUE(reply.done);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.ok(), c.ok) << reply.error;
    // An empty error_part is found in any text, so this line checks nothing for the rows that
    // succeed.
    EXPECT_NE(reply.error.find(c.error_part), std::string::npos) << reply.error;
    if (!c.ok) {
      // A failed reply hands out no partial body, even when some of it had already arrived.
      EXPECT_TRUE(reply.bytes.empty());
    }
  }
  EXPECT_EQ(Await(web, web.Get(server.Url() + "header.json", 1000)).bytes, R"({"version":"1.3"})");
  // One request came from the first table row and one from the line above; following the redirect
  // would have made a third.
  EXPECT_EQ(server.Requests("/header.json"), 2) << "a redirect is not followed";
  EXPECT_EQ(server.Requests("/moved.json"), 1);
}

TEST(HttpWebRequests, AReplyCompletesOnlyInDeliver) {
  testkit::FileServer server(kFixtures);
  HttpWebRequests web;
  auto reply = web.Get(server.Url() + "header.json", 1000);
  // Waits until the server has seen the request, then the pause below gives the worker time to
  // finish. Without both, done could be false just because the download was still running.
  for (int i = 0; i < 1000 && server.Requests("/header.json") == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(reply->done) << "the worker thread never touches a reply";
  EXPECT_TRUE(Await(web, reply).ok());
}

TEST(HttpWebRequests, StallsTimeOutAndAClosedPortFails) {
  testkit::FileServer server(kFixtures);
  server.Stall("/slow.json", 3);
  // The read limit of 0.3 seconds is far below the stall, and the total limit is above it, so the
  // read limit is what ends this request.
  HttpWebRequests web({.connect_seconds = 1, .read_seconds = 0.3, .total_seconds = 5});
  const WebReply slow = Await(web, web.Get(server.Url() + "slow.json", 1000));
  EXPECT_FALSE(slow.ok());
  // Zero means that no HTTP response arrived, unlike a 404 or 500 from a server that answered.
  EXPECT_EQ(slow.status, 0);

  // Taken while the server is up, so that the address names a port that has just been closed.
  const std::string url = server.Url() + "header.json";
  server.Down();
  const WebReply refused = Await(web, web.Get(url, 1000));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.status, 0);

  const WebReply bad = Await(web, web.Get("ftp://127.0.0.1/header.json", 1000));
  EXPECT_EQ(bad.error, "not an http or https address");
}

TEST(HttpWebRequests, EndingCutsARunningRequestShort) {
  testkit::FileServer server(kFixtures);
  server.Stall("/slow.json", 20);
  std::shared_ptr<const WebReply> reply;
  {
    // The limits are longer than the stall of 20, so no timeout ends the request early; leaving
    // the block destroys the client while the request is still running.
    HttpWebRequests web({.connect_seconds = 1, .read_seconds = 30, .total_seconds = 60});
    reply = web.Get(server.Url() + "slow.json", 1000);
    // The request must have reached the server first, or the destructor would have nothing running
    // to cut short.
    for (int i = 0; i < 1000 && server.Requests("/slow.json") == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(reply->done) << "an undelivered reply is dropped, and its holder keeps it";
}

TEST(RecordingWebRequests, AnswersFromItsTableOnTheNextDeliver) {
  RecordingWebRequests web;
  web.Serve("http://x/a.json", "{}");
  auto a = web.Get("http://x/a.json", 10);
  // The stored body has two bytes, so a limit of one makes this request fail while the same
  // address succeeds above.
  auto small = web.Get("http://x/a.json", 1);
  auto missing = web.Get("http://x/b.json", 10);
  EXPECT_FALSE(a->done);
  web.Deliver();
  EXPECT_TRUE(a->ok());
  EXPECT_EQ(a->bytes, "{}");
  EXPECT_FALSE(small->ok());
  EXPECT_EQ(missing->status, 404);
  // Requests are listed in call order, with repeats and with addresses the table does not know.
  EXPECT_EQ(web.requested, (std::vector<std::string>{"http://x/a.json", "http://x/a.json", "http://x/b.json"}));
}

}  // namespace
}  // namespace services

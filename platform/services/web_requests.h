#pragma once
// Downloads by plain GET of an http or https address. A request runs in the background;
// its reply is filled in on the main thread by Deliver (an engine service hook), so game
// code waits for `done` in a routine and never sees another thread.
//
// A reply is an error (non-empty `error`) when the address is not a plain http(s) one,
// the server cannot be reached or stalls past a timeout, the body passes the request's
// byte limit, or the status is not 2xx: redirects are not followed, and 400 and up
// fail. `status` holds what the server answered, 0 when it answered nothing.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Client;
}

namespace services {

struct WebReply {
  bool done = false;
  int status = 0;
  std::string bytes;
  std::string error;
  bool ok() const { return done && error.empty(); }
};

class WebRequests {
 public:
  virtual ~WebRequests() = default;
  // The reply stays valid for whoever holds it, whatever becomes of the requester.
  virtual std::shared_ptr<const WebReply> Get(std::string_view url, size_t max_bytes) = 0;
  // Main thread, once a frame: completes the replies that have arrived.
  virtual void Deliver() = 0;
};

// An address split for the client; nothing unless it is http(s)://host[:port][/path]
// with a host of letters, digits, '.', '-' (or an IPv6 literal in brackets), a port
// 1..65535 and no blanks, control bytes, user part or fragment.
struct WebAddress {
  std::string scheme_host_port;  // "https://example.org:8443"
  std::string path;              // "/a/b.json?x=1", at least "/"
};
std::optional<WebAddress> ParseWebAddress(std::string_view url);

struct WebRequestOptions {
  double connect_seconds = 5.0;
  // Longest silence while reading, and the longest a whole request may take.
  double read_seconds = 10.0;
  double total_seconds = 30.0;
};

// The cpp-httplib client on one worker thread; the thread only fetches and queues.
class HttpWebRequests final : public WebRequests {
 public:
  explicit HttpWebRequests(WebRequestOptions options = {});
  // Cuts a running request short; replies not yet delivered are dropped.
  ~HttpWebRequests() override;
  HttpWebRequests(const HttpWebRequests&) = delete;
  HttpWebRequests& operator=(const HttpWebRequests&) = delete;

  std::shared_ptr<const WebReply> Get(std::string_view url, size_t max_bytes) override;
  void Deliver() override;

 private:
  struct Job {
    std::string url;
    size_t max_bytes;
    std::shared_ptr<WebReply> reply;
  };
  struct Finished {
    std::shared_ptr<WebReply> reply;
    WebReply result;
  };
  void Loop();
  WebReply Fetch(const Job& job);

  WebRequestOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::deque<Finished> finished_;
  httplib::Client* running_ = nullptr;
  bool stopping_ = false;
  std::thread worker_;
};

// Answers from a table of canned replies (unknown addresses: a 404 error) and keeps
// every requested address in order. Replies arrive on the next Deliver.
class RecordingWebRequests final : public WebRequests {
 public:
  std::shared_ptr<const WebReply> Get(std::string_view url, size_t max_bytes) override;
  void Deliver() override;

  void Serve(std::string url, std::string bytes) { replies[std::move(url)] = {true, 200, std::move(bytes), {}}; }
  std::map<std::string, WebReply> replies;
  std::vector<std::string> requested;

 private:
  std::vector<std::pair<std::shared_ptr<WebReply>, WebReply>> waiting_;
};

}  // namespace services

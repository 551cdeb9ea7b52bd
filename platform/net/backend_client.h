#pragma once
// The game's client of quintra-server: one typed call per operation on the wire structs.
// Requests run in order on one worker thread, the push poll on another; answers wait in
// a queue until Deliver (the engine's service hook) hands them out on the main thread.
// No answer at all (no connection, a timeout, an unreadable answer) is error code 2, and
// turns HasInternet false until a background probe reaches the server again.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/backend_errors.h"
#include "platform/net/backend_wire.h"
#include "platform/net/wire_codec.h"

namespace httplib {
class Client;
}

namespace net {

struct BackendError {
  int32_t code = 0;
  std::string error;
  std::string message;
  std::map<std::string, std::string> details;
  bool Is(BackendCode c) const { return code == static_cast<int32_t>(c); }
  bool IsTransport() const { return Is(BackendCode::TransportFailure); }
};

struct BackendClientOptions {
  std::string host = "127.0.0.1";
  int port = 0;
  double connect_seconds = 3.0;
  double read_seconds = 10.0;
  double probe_seconds = 2.0;  // between reachability probes while the server is out of reach
  int poll_wait_seconds = 25;
};

class BackendClient {
 public:
  // "host:port"; nothing when it is not of that form.
  static std::optional<BackendClientOptions> ParseAddress(const std::string& address);

  explicit BackendClient(BackendClientOptions options);
  // Ends both threads at once, an open poll included; undelivered answers are dropped.
  ~BackendClient();
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  // The session that later calls carry; ForgetCredentials drops it.
  void SetSession(std::string session);
  void ForgetCredentials();
  bool HasSession() const;
  // For the room service, which checks the same session.
  std::string Session() const;

  template <class Request>
  void Call(const Request& request, std::function<void(const typename Request::Answer&)> ok,
            std::function<void(const BackendError&)> fail) {
    Enqueue(Request::kOp, wire::Serialize(request), [ok = std::move(ok), fail = std::move(fail)](const Raw& raw) {
      typename Request::Answer answer;
      if (raw.error) {
        if (fail) fail(*raw.error);
      } else if (wire::Parse(raw.body, answer)) {
        if (fail) fail(TransportError("unreadable answer"));
      } else if (ok) {
        ok(answer);
      }
    });
  }

  // Main thread, once a frame: runs the callbacks of every finished request and push.
  void Deliver();

  bool HasInternet() const { return reachable_.load(); }

  // Keeps a long poll open for the token; each message reaches on_message in Deliver.
  void StartPolling(std::string token, std::function<void(const wire::PushMessage&)> on_message);
  void StopPolling();

  // Requests sent but not yet delivered (tests wait for 0).
  int Pending() const { return pending_.load(); }

  static BackendError TransportError(std::string what);

 private:
  struct Raw {
    std::string body;
    std::optional<BackendError> error;
  };
  struct Job {
    std::string op;
    std::string body;
    std::function<void(const Raw&)> done;
  };

  void Enqueue(const char* op, std::string body, std::function<void(const Raw&)> done);
  Raw Post(httplib::Client& client, const std::string& op, const std::string& body, double read_seconds);
  void RequestLoop();
  void PollLoop();
  void Finished(std::function<void()> delivery);
  void MarkUnreachable();

  BackendClientOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::deque<std::function<void()>> finished_;
  std::string session_;
  std::string poll_token_;
  std::function<void(const wire::PushMessage&)> on_message_;
  uint64_t poll_generation_ = 0;
  bool stopping_ = false;
  std::atomic<bool> reachable_{true};
  std::atomic<int> pending_{0};
  // The sockets of each thread, so the destructor can cut a request or poll short.
  httplib::Client* request_socket_ = nullptr;
  httplib::Client* poll_socket_ = nullptr;
  std::thread requests_;
  std::thread poller_;
};

}  // namespace net

#pragma once
// quintra-server's HTTP side: `POST /v1/<op>` into the backend service, with the body
// cap, read timeouts (a stalled body frees its worker) and a fixed pool of workers.
// Each keep-alive connection and each open poll holds a worker while it lasts.
#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class BackendService;

struct HttpOptions {
  std::string bind = "127.0.0.1";
  int port = 0;  // 0: any free port
  int workers = 128;
  size_t max_body = 64 * 1024;
  int read_timeout_ms = 5000;
  int keep_alive_seconds = 5;
  int listen_backlog = 1024;  // connections accepted by the kernel and not yet by a worker
};

class HttpFront {
 public:
  HttpFront(BackendService& service, HttpOptions options);
  ~HttpFront();
  // Binds the socket; the port bound, or -1.
  int Bind();
  // Serves until Stop (blocking).
  void Run();
  // From any thread: ends the open polls, stops accepting, lets Run return.
  void Stop();
  bool Running() const;

 private:
  BackendService& service_;
  HttpOptions options_;
  std::unique_ptr<httplib::Server> http_;
  int listen_socket_ = -1;  // the socket httplib made to listen on
  std::atomic<bool> run_entered_{false};
  std::atomic<bool> run_returned_{false};
};

}  // namespace server

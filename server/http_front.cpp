#include "server/http_front.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "server/backend_service.h"

namespace server {
namespace {

std::string BearerOf(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  if (header.size() <= kPrefix.size() || header.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  return header.substr(kPrefix.size());
}

void SendError(httplib::Response& response, net::BackendCode code, const std::string& message, int status) {
  Reply reply = ErrorReply(Failure{code, message, {}});
  response.status = status;
  response.set_content(reply.body, "application/json");
}

}  // namespace

HttpFront::HttpFront(BackendService& service, HttpOptions options)
    : service_(service), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
  const int workers = options_.workers;
  http_->new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
  http_->set_payload_max_length(options_.max_body);
  http_->set_read_timeout(options_.read_timeout_ms / 1000, (options_.read_timeout_ms % 1000) * 1000);
  http_->set_write_timeout(5, 0);
  http_->set_keep_alive_timeout(options_.keep_alive_seconds);
  http_->set_keep_alive_max_count(100000);
  // Answers go out whole at once; Nagle would hold them for the client's delayed ACK.
  http_->set_tcp_nodelay(true);
  http_->set_socket_options([this](socket_t socket) {
    int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    listen_socket_ = socket;
  });

  http_->Post(R"(/v1/([a-z\-]+/[a-z\-]+))", [this](const httplib::Request& request, httplib::Response& response) {
    const auto started = std::chrono::steady_clock::now();
    const std::string op = request.matches[1];
    Reply reply = service_.Handle(op, request.body, BearerOf(request), request.remote_addr);
    response.status = reply.status;
    response.set_content(reply.body, "application/json");
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Neither bodies nor headers are logged: they carry passwords, sessions, device ids.
    core::log::Info("server", "POST /v1/" + op + " " + std::to_string(reply.status) +
                                  (reply.code ? " code " + std::to_string(reply.code) : std::string()) + " " +
                                  std::to_string(static_cast<int>(ms * 1000)) + " us");
  });
  // Whatever httplib refused on its own (a body over the cap, a bad request line, an
  // unknown path) still answers in the service's error form.
  http_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    if (response.status == 413) {
      SendError(response, net::BackendCode::BodyTooLarge, "The request is too large.", 413);
    } else {
      SendError(response, net::BackendCode::InvalidParams, "The request is not valid.", response.status);
    }
    return httplib::Server::HandlerResponse::Handled;
  }));
}

HttpFront::~HttpFront() { Stop(); }

int HttpFront::Bind() {
  const int port = options_.port == 0 ? http_->bind_to_any_port(options_.bind)
                                      : (http_->bind_to_port(options_.bind, options_.port) ? options_.port : -1);
  // httplib listens with a backlog of 5: a burst of clients connecting at once overflowed it
  // and waited a second for their SYNs to be sent again. Listening again only widens it.
  if (port > 0) ::listen(listen_socket_, options_.listen_backlog);
  return port;
}

void HttpFront::Run() {
  run_entered_ = true;
  http_->listen_after_bind();
  run_returned_ = true;
}

bool HttpFront::Running() const { return http_->is_running(); }

void HttpFront::Stop() {
  service_.Stop();
  // A stop between Run's start and the listening loop's would be lost: wait for the loop.
  while (run_entered_ && !run_returned_ && !http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http_->stop();
}

}  // namespace server

/*
 * Starts a non-blocking connect and reports its outcome through a state that the caller polls.
 * Start parses the address and opens the socket; Poll then asks the system without waiting until
 * the attempt succeeds, fails or runs out of time. Each outcome goes through Finish, so a socket
 * is open only while the state is Pending.
 */
#include "platform/services/tcp_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/core/log.h"

namespace services {
namespace {

struct Endpoint {
  // Large enough and suitably aligned for both address families, which the casts below rely on.
  sockaddr_storage address{};
  socklen_t length = 0;
};

bool ParsePort(std::string_view text, uint16_t& port) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits, so "70x" fails, and the range check comes before the narrowing:
  // 65536 would otherwise become port 0.
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

bool ParseEndpoint(std::string_view text, Endpoint& endpoint) {
  std::string host;
  std::string_view port_text;
  if (!text.empty() && text.front() == '[') {
    // For "[::1]:7070" the match is at 4, giving the host "::1" and the port text from 6 on,
    // "7070".
    const size_t close = text.find("]:");
    if (close == std::string_view::npos) return false;
    host = std::string(text.substr(1, close - 1));
    port_text = text.substr(close + 2);
  } else {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    host = std::string(text.substr(0, colon));
    port_text = text.substr(colon + 1);
  }
  uint16_t port = 0;
  if (!ParsePort(port_text, port)) return false;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&endpoint.address);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    endpoint.length = sizeof(sockaddr_in);
    return true;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&endpoint.address);
  if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    endpoint.length = sizeof(sockaddr_in6);
    return true;
  }
  return false;
}

}  // namespace

TcpProbe::~TcpProbe() {
  if (socket_ >= 0) ::close(socket_);
}

void TcpProbe::Finish(State state) {
  if (socket_ >= 0) ::close(socket_);
  // Forgetting the number prevents a second close, which could hit an unrelated descriptor that
  // has since reused it.
  socket_ = -1;
  state_ = state;
}

void TcpProbe::Start(std::string_view address, double deadline) {
  // Drops the socket of an earlier attempt, so a probe can be started again at any time.
  Finish(State::Pending);
  deadline_ = deadline;
  Endpoint endpoint;
  if (!ParseEndpoint(address, endpoint)) {
    core::log::Warning("services", "Not a numeric host:port address: \"" + std::string(address.substr(0, 80)) + "\"");
    Finish(State::Failed);
    return;
  }
  socket_ = ::socket(endpoint.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) {
    Finish(State::Failed);
    return;
  }
  // An immediate success needs no polling. EINPROGRESS is the usual result and leaves the state
  // Pending for Poll.
  if (::connect(socket_, reinterpret_cast<const sockaddr*>(&endpoint.address), endpoint.length) == 0) {
    Finish(State::Reached);
  } else if (errno != EINPROGRESS) {
    Finish(State::Failed);
  }
}

TcpProbe::State TcpProbe::Poll(double now) {
  if (state_ != State::Pending) return state_;
  pollfd fd{socket_, POLLOUT, 0};
  const int ready = ::poll(&fd, 1, 0);
  // The socket is checked before the deadline, so a connection found complete in a late poll still
  // counts as reached.
  if (ready > 0) {
    // A refused connection also makes the socket ready, so only SO_ERROR tells success from
    // failure.
    int error = 0;
    socklen_t length = sizeof(error);
    ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length);
    Finish(error == 0 ? State::Reached : State::Failed);
  } else if (ready < 0 || now >= deadline_) {
    Finish(State::Failed);
  }
  return state_;
}

}  // namespace services

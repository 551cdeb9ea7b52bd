/*
 * Talks to the room service over a blocking loopback socket and sorts what arrives into two
 * queues, room notices and relay messages. Nothing is read in the background: the socket is read
 * only while a caller waits for a notice, a relay message or the close, so a test that waits for
 * none of these answers no pings. A wait for one queue also fills the other, and nothing read that
 * way is lost. Once the link counts as closed no more is read, but what is already queued can
 * still be taken.
 */
#include "tests/rooms/raw_room_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace room_test {

RawRoomClient::RawRoomClient(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot reach the room service on port " + std::to_string(port));
  }
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

RawRoomClient::~RawRoomClient() {
  if (fd_ >= 0) ::close(fd_);
}

RawRoomClient::RawRoomClient(RawRoomClient&& other) noexcept
    : fd_(other.fd_), closed_(other.closed_), reader_(std::move(other.reader_)),
      notices_(std::move(other.notices_)), relay_(std::move(other.relay_)) {
  // The destructor closes any descriptor of 0 or above. Without this, a vector of clients that
  // grows would close the socket its moved element still uses.
  other.fd_ = -1;
}

void RawRoomClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  closed_ = true;
}

bool RawRoomClient::SendBytes(const std::vector<uint8_t>& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // One send may take only part of the bytes, so the loop goes on from what was sent.
    // MSG_NOSIGNAL makes a broken link a failed return instead of a SIGPIPE that ends the process.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool RawRoomClient::Pump(std::chrono::milliseconds within) {
  if (closed_) return false;
  pollfd waiting{fd_, POLLIN, 0};
  if (::poll(&waiting, 1, static_cast<int>(within.count())) <= 0) return false;
  uint8_t buffer[65536];
  const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
  // Zero is the server's orderly close and a negative value an error; both end the link. A quiet
  // poll also returns false but leaves closed_ unset, so the waiting loops check both.
  if (n <= 0) {
    closed_ = true;
    return false;
  }
  reader_.Feed(std::span(buffer, static_cast<size_t>(n)));
  while (auto frame = reader_.Next()) {
    if (frame->channel == net::RoomChannel::Relay) {
      relay_.push_back(std::move(frame->payload));
      continue;
    }
    Json notice = Json::parse(frame->payload.begin(), frame->payload.end());
    if (notice.value("ev", "") == "ping") {
      Send({{"op", "pong"}});
      continue;
    }
    notices_.push_back(std::move(notice));
  }
  return true;
}

std::optional<Json> RawRoomClient::Next(std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (notices_.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (!Pump(left) && closed_)) break;
  }
  if (notices_.empty()) return std::nullopt;
  Json notice = std::move(notices_.front());
  notices_.pop_front();
  return notice;
}

// Notices passed over on the way are dropped, so wait for them in the order they come.
std::optional<Json> RawRoomClient::WaitFor(const std::string& ev, std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto notice = Next(left);
    if (!notice) return std::nullopt;
    if (notice->value("ev", "") == ev) return notice;
  }
}

// Each notice restarts the time, so this ends after a silent gap of that length.
std::vector<Json> RawRoomClient::Drain(std::chrono::milliseconds within) {
  std::vector<Json> all;
  while (auto notice = Next(within)) all.push_back(std::move(*notice));
  return all;
}

std::optional<std::vector<uint8_t>> RawRoomClient::NextRelay(std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (relay_.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (!Pump(left) && closed_)) break;
  }
  if (relay_.empty()) return std::nullopt;
  auto message = std::move(relay_.front());
  relay_.pop_front();
  return message;
}

bool RawRoomClient::ClosedWithin(std::chrono::milliseconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (!closed_ && std::chrono::steady_clock::now() < end) {
    // The cast cuts 0.4 ms to 0, which would make poll return at once and the loop spin; the added
    // millisecond prevents that.
    Pump(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()) + 1ms);
  }
  return closed_;
}

}  // namespace room_test

#include "server/rooms/room_front.h"

#include <array>
#include <deque>

#include "platform/core/log.h"

namespace server::rooms {

namespace {
constexpr std::string_view kChannel = "rooms";
}

struct RoomFront::Link {
  explicit Link(asio::ip::tcp::socket s, ConnectionId i) : socket(std::move(s)), id(i) {}
  asio::ip::tcp::socket socket;
  ConnectionId id;
  net::RoomFrameReader reader;
  std::array<uint8_t, 16384> incoming{};
  std::deque<std::vector<uint8_t>> outgoing;
  size_t queued_bytes = 0;
  // Frames of the write in progress, at the front of outgoing.
  size_t writing_frames = 0;
  bool writing = false;
  bool dirty = false;  // in dirty_, waiting for the flush
  bool shut = false;
};

RoomFront::RoomFront(RoomLimits limits, SessionCheck sessions, NameOwner names, RoomFrontOptions options)
    : limits_(limits),
      options_(std::move(options)),
      acceptor_(io_),
      timer_(io_),
      started_(std::chrono::steady_clock::now()),
      service_(limits, std::move(sessions), std::move(names), *this) {}

RoomFront::~RoomFront() = default;

int RoomFront::Bind() {
  asio::error_code error;
  const auto address = asio::ip::make_address(options_.bind, error);
  if (error) return -1;
  const asio::ip::tcp::endpoint endpoint(address, static_cast<uint16_t>(options_.port));
  acceptor_.open(endpoint.protocol(), error);
  if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor_.bind(endpoint, error);
  if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
  if (error) return -1;
  return acceptor_.local_endpoint().port();
}

void RoomFront::Run() {
  Accept();
  Schedule();
  io_.run();
}

void RoomFront::Stop() {
  asio::post(io_, [this] {
    asio::error_code ignored;
    acceptor_.close(ignored);
    timer_.cancel();
    for (auto& [id, link] : links_) Shut(*link);
    links_.clear();
    io_.stop();
  });
}

uint32_t RoomFront::NowMs() const {
  // The service's clock: milliseconds since start, wrapping at 2^32.
  const auto elapsed = std::chrono::steady_clock::now() - started_;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void RoomFront::Accept() {
  acceptor_.async_accept([this](asio::error_code error, asio::ip::tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (!error) {
      asio::error_code ignored;
      socket.set_option(asio::ip::tcp::no_delay(true), ignored);
      const ConnectionId id = next_id_++;
      auto link = std::make_shared<Link>(std::move(socket), id);
      if (service_.Accept(id, NowMs())) {
        links_[id] = link;
        Read(link);
      } else {
        Shut(*link);
      }
    }
    Accept();
  });
}

void RoomFront::Read(const std::shared_ptr<Link>& link) {
  link->socket.async_read_some(asio::buffer(link->incoming), [this, link](asio::error_code error, size_t count) {
    if (link->shut) return;
    if (error) {
      Lost(link->id, error == asio::error::eof ? "closed the link" : "lost its link: " + error.message());
      return;
    }
    link->reader.Feed(std::span(link->incoming.data(), count));
    while (auto frame = link->reader.Next()) {
      service_.Receive(link->id, std::move(*frame), NowMs());
      if (link->shut) return;
    }
    if (link->reader.Failed()) {
      Lost(link->id, "sent a bad frame (" + link->reader.Error() + ")");
      return;
    }
    Read(link);
  });
}

void RoomFront::Send(ConnectionId connection, std::vector<uint8_t> frame) {
  auto it = links_.find(connection);
  if (it == links_.end() || it->second->shut) return;
  Link& link = *it->second;
  if (link.queued_bytes + frame.size() > limits_.max_send_queue_bytes) {
    // Dropped after the service's current call, which may still be sending to it.
    link.shut = true;
    asio::post(io_, [this, connection] {
      Lost(connection, "reads too slowly: more than " + std::to_string(limits_.max_send_queue_bytes) + " bytes waited");
    });
    return;
  }
  link.queued_bytes += frame.size();
  link.outgoing.push_back(std::move(frame));
  if (link.writing || link.dirty) return;
  // Written once what is ready to run has run: the frames a pass or a read sends to a link
  // go out in one write, not one each.
  link.dirty = true;
  dirty_.push_back(it->second);
  if (flush_posted_) return;
  flush_posted_ = true;
  asio::post(io_, [this] { Flush(); });
}

void RoomFront::Flush() {
  flush_posted_ = false;
  std::vector<std::shared_ptr<Link>> dirty;
  dirty.swap(dirty_);
  for (const auto& link : dirty) {
    link->dirty = false;
    if (!link->shut && !link->writing && !link->outgoing.empty()) Write(link);
  }
}

void RoomFront::Write(const std::shared_ptr<Link>& link) {
  constexpr size_t kMaxFramesPerWrite = 64;
  std::vector<asio::const_buffer> buffers;
  for (size_t i = 0; i < link->outgoing.size() && i < kMaxFramesPerWrite; ++i) buffers.push_back(asio::buffer(link->outgoing[i]));
  link->writing = true;
  link->writing_frames = buffers.size();
  asio::async_write(link->socket, buffers, [this, link](asio::error_code error, size_t) {
    link->writing = false;
    if (link->shut) return;
    if (error) {
      Lost(link->id, "lost its link: " + error.message());
      return;
    }
    for (; link->writing_frames > 0; --link->writing_frames) {
      link->queued_bytes -= link->outgoing.front().size();
      link->outgoing.pop_front();
    }
    if (!link->outgoing.empty()) Write(link);
  });
}

void RoomFront::Schedule() {
  timer_.expires_after(std::chrono::milliseconds(options_.tick_ms));
  timer_.async_wait([this](asio::error_code error) {
    if (error) return;
    service_.Tick(NowMs());
    Schedule();
  });
}

void RoomFront::Lost(ConnectionId id, const std::string& why) {
  auto it = links_.find(id);
  if (it == links_.end()) return;
  core::log::Info(kChannel, "connection " + std::to_string(id) + " " + why);
  Shut(*it->second);
  links_.erase(it);
  service_.Closed(id, NowMs());
}

void RoomFront::Close(ConnectionId connection) {
  auto it = links_.find(connection);
  if (it == links_.end()) return;
  // What is queued (the refusal) still goes out before the socket shuts.
  auto link = it->second;
  links_.erase(it);
  link->shut = true;
  if (link->outgoing.empty() || link->writing) {
    Shut(*link);
    return;
  }
  auto flush = std::make_shared<std::deque<std::vector<uint8_t>>>(std::move(link->outgoing));
  std::vector<asio::const_buffer> buffers;
  for (const auto& frame : *flush) buffers.push_back(asio::buffer(frame));
  asio::async_write(link->socket, buffers, [link, flush](asio::error_code, size_t) { Shut(*link); });
}

void RoomFront::Shut(Link& link) {
  link.shut = true;
  asio::error_code ignored;
  link.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  link.socket.close(ignored);
}

}  // namespace server::rooms

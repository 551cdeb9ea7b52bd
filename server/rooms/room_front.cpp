#include "server/rooms/room_front.h"

#include <algorithm>
#include <thread>

#include "platform/core/log.h"

namespace server::rooms {

namespace {
constexpr std::string_view kChannel = "rooms";
}

int DefaultIoThreads() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // The sockets cost far more than the rooms: 1000 busy rooms keep five to six I/O
  // threads busy beside one room thread.
  return std::clamp(cores - 1, 1, 8);
}

RoomFront::RoomFront(RoomLimits limits, SessionCheck sessions, NameOwner names, RoomFrontOptions options)
    : limits_(limits),
      options_(std::move(options)),
      acceptor_(io_),
      timer_(io_),
      drain_timer_(io_),
      started_(std::chrono::steady_clock::now()),
      service_(limits, std::move(sessions), std::move(names), *this) {
  const int threads = options_.io_threads > 0 ? options_.io_threads : DefaultIoThreads();
  LinkWorkerOptions worker_options;
  worker_options.max_send_queue_bytes = limits_.max_send_queue_bytes;
  for (int i = 0; i < threads; ++i) {
    workers_.push_back(std::make_unique<LinkWorker>(worker_options, [this] {
      if (!drain_posted_.exchange(true)) asio::post(io_, [this] { Drain(); });
    }));
  }
}

RoomFront::~RoomFront() {
  // The I/O threads end first: they wake the room thread through io_.
  workers_.clear();
}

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
  Schedule(std::chrono::steady_clock::now());
  io_.run();
}

void RoomFront::Stop() {
  asio::post(io_, [this] {
    asio::error_code ignored;
    acceptor_.close(ignored);
    timer_.cancel();
    drain_timer_.cancel();
    for (auto& worker : workers_) worker->Stop();
    io_.stop();
  });
}

uint32_t RoomFront::NowMs(std::chrono::steady_clock::time_point at) const {
  // The service's clock: milliseconds since start, wrapping at 2^32.
  const auto elapsed = at - started_;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void RoomFront::Accept() {
  acceptor_.async_accept([this](asio::error_code error, asio::ip::tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (!error) {
      const ConnectionId id = next_id_++;
      if (service_.Accept(id, NowMs())) {
        const auto protocol = socket.local_endpoint(error).protocol();
        const auto native = error ? -1 : socket.release(error);
        if (!error) {
          WorkerOf(id).StageAdopt(id, protocol, native);
        } else {
          core::log::Warning(kChannel, "connection " + std::to_string(id) + " could not be handed to an I/O thread: " + error.message());
          service_.Closed(id, NowMs());
        }
      } else {
        asio::error_code ignored;
        socket.close(ignored);
      }
      HandOrders();
    }
    Accept();
  });
}

void RoomFront::Drain() {
  constexpr auto kBusyPassGap = std::chrono::microseconds(1000);
  size_t served = 0;
  for (auto& worker : workers_) {
    worker->TakeEvents(events_);
    for (const LinkEvent& event : events_.items) Serve(event, events_.bytes);
    served += events_.items.size();
    events_.items.clear();
    events_.bytes.clear();
  }
  HandOrders();
  if (served > 0) {
    // Busy: drain_posted_ stays set, so no I/O thread wakes the room thread meanwhile.
    drain_timer_.expires_after(kBusyPassGap);
    drain_timer_.async_wait([this](asio::error_code error) {
      if (!error) Drain();
    });
    return;
  }
  drain_posted_.store(false);
  // What was published after the take found the flag still set and woke no one.
  const bool waiting = std::any_of(workers_.begin(), workers_.end(), [](const auto& worker) { return worker->HasEvents(); });
  if (waiting && !drain_posted_.exchange(true)) asio::post(io_, [this] { Drain(); });
}

void RoomFront::Serve(const LinkEvent& event, const std::vector<uint8_t>& bytes) {
  // A link the service has closed meanwhile is unknown to it and receives nothing more.
  if (event.lost) return Lost(event.id, event.why);
  service_.Receive(event.id, net::RoomFrameView{event.channel, std::span(bytes).subspan(event.offset, event.size)}, NowMs());
}

void RoomFront::HandOrders() {
  for (auto& worker : workers_) worker->Hand();
}

LinkWorker& RoomFront::WorkerOf(ConnectionId connection) { return *workers_[connection % workers_.size()]; }

// The service sends only to links it knows, and forgets a link as it closes it; the I/O
// thread drops orders for a link it has lost.
void RoomFront::Send(ConnectionId connection, std::span<const uint8_t> frames) { WorkerOf(connection).StageSend(connection, frames); }

void RoomFront::Close(ConnectionId connection) { WorkerOf(connection).StageClose(connection); }

void RoomFront::Schedule(std::chrono::steady_clock::time_point last_pass) {
  // A relay due in n ms is due at the pass n ms after this one began: the service's clock
  // is that pass's moment in whole milliseconds.
  const uint32_t wait = std::clamp<uint32_t>(service_.MsUntilDue(), 1, std::max<uint32_t>(options_.tick_ms, 1));
  timer_.expires_at(last_pass + std::chrono::milliseconds(wait));
  timer_.async_wait([this](asio::error_code error) {
    if (error) return;
    const auto pass = std::chrono::steady_clock::now();
    service_.Tick(NowMs(pass));
    HandOrders();
    Schedule(pass);
  });
}

void RoomFront::Lost(ConnectionId id, const std::string& why) {
  if (!service_.HasConnection(id)) return;
  core::log::Info(kChannel, "connection " + std::to_string(id) + " " + why);
  service_.Closed(id, NowMs());
}

}  // namespace server::rooms

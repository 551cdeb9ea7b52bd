#pragma once
// The room service on TCP. One room thread (the caller of Run) owns every room and relay:
// it accepts, ticks the rooms and serves the frames of every link. A small pool of I/O
// threads (LinkWorker) reads, splits and writes the links and trades whole frames with the
// room thread in batches, so the room thread makes no system call per link. Each link is
// framed (platform/net/room_frame.h), has TCP_NODELAY and a bounded send queue: a reader
// that stops reading is dropped, not buffered for.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <asio.hpp>

#include "server/rooms/link_worker.h"
#include "server/rooms/room_service.h"

namespace server::rooms {

struct RoomFrontOptions {
  std::string bind = "127.0.0.1";
  int port = 0;  // 0: any free port
  // The longest wait between passes over the rooms' clocks, pings and times to live; a
  // pass comes sooner, on the millisecond, when a room's relay is due.
  uint32_t tick_ms = 4;
  // Threads that read and write the links; 0: one less than the cores, at most 8.
  int io_threads = 0;
};

// The I/O threads that 0 stands for on this machine.
int DefaultIoThreads();

class RoomFront final : private RoomSink {
 public:
  RoomFront(RoomLimits limits, SessionCheck sessions, NameOwner names, RoomFrontOptions options = {});
  ~RoomFront() override;

  // Listens; the port, or -1 when the address cannot be taken.
  int Bind();
  // Serves until Stop; the room thread is the caller's.
  void Run();
  // From any thread.
  void Stop();

 private:
  void Accept();
  // Takes in what the I/O threads read: woken by them when idle, and while busy, once a
  // short while, so a pass gathers the links' frames instead of waking for each.
  void Drain();
  void Serve(const LinkEvent& event, const std::vector<uint8_t>& bytes);
  // Hands each I/O thread what this pass sent: once per pass, not per frame.
  void HandOrders();
  // The next pass, counted from when the last one began, so a pass's own work does not
  // push the ones after it back.
  void Schedule(std::chrono::steady_clock::time_point last_pass);
  // The peer's end is gone or its bytes are bad: the service hears of it.
  void Lost(ConnectionId id, const std::string& why);
  // The I/O thread a link lives on, by its id.
  LinkWorker& WorkerOf(ConnectionId connection);
  uint32_t NowMs(std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now()) const;

  void Send(ConnectionId connection, std::span<const uint8_t> frames) override;
  void Close(ConnectionId connection) override;

  RoomLimits limits_;
  RoomFrontOptions options_;
  asio::io_context io_{1};
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer timer_;
  asio::steady_timer drain_timer_;
  std::chrono::steady_clock::time_point started_;
  RoomService service_;
  // Declared after io_, so they stop before it goes: they wake the room thread through it.
  std::vector<std::unique_ptr<LinkWorker>> workers_;
  LinkEvents events_;
  std::atomic<bool> drain_posted_{false};
  ConnectionId next_id_ = 1;
};

}  // namespace server::rooms

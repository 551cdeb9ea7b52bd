#pragma once
// The room service on TCP: one thread (the caller of Run) accepts, reads, writes and
// ticks every room. Each link is framed (platform/net/room_frame.h), has TCP_NODELAY and
// a bounded send queue: a reader that stops reading is dropped, not buffered for.
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include <asio.hpp>

#include "server/rooms/room_service.h"

namespace server::rooms {

struct RoomFrontOptions {
  std::string bind = "127.0.0.1";
  int port = 0;  // 0: any free port
  // How often the rooms' clocks, pings and times to live are looked at.
  uint32_t tick_ms = 4;
};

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
  struct Link;

  void Accept();
  void Read(const std::shared_ptr<Link>& link);
  void Write(const std::shared_ptr<Link>& link);
  void Flush();
  void Schedule();
  // The peer's end is gone or its bytes are bad: the service hears of it.
  void Lost(ConnectionId id, const std::string& why);
  static void Shut(Link& link);
  uint32_t NowMs() const;

  void Send(ConnectionId connection, std::vector<uint8_t> frame) override;
  void Close(ConnectionId connection) override;

  RoomLimits limits_;
  RoomFrontOptions options_;
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer timer_;
  std::chrono::steady_clock::time_point started_;
  RoomService service_;
  std::unordered_map<ConnectionId, std::shared_ptr<Link>> links_;
  std::vector<std::shared_ptr<Link>> dirty_;
  bool flush_posted_ = false;
  ConnectionId next_id_ = 1;
};

}  // namespace server::rooms

#pragma once
// One I/O thread of the room front. It owns its links' sockets: it reads them, splits the
// bytes into frames and writes what the room thread hands it, so the room thread makes no
// system call per link. The two sides trade in batches: the room thread stages orders for
// a pass and hands them over at once; the I/O thread publishes what a round of its ready
// handlers read, and wakes the room thread once for it. A batch carries its frames' bytes
// in one buffer, so no frame is allocated on one thread and freed on the other.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <asio.hpp>

#include "platform/net/room_frame.h"

namespace server::rooms {

using ConnectionId = uint64_t;

// What an I/O thread hands the room thread, in the order it happened on each link: a
// frame, its payload at `offset` in the batch's bytes, or the link's loss.
struct LinkEvent {
  ConnectionId id = 0;
  bool lost = false;  // the link is gone (already shut on the I/O thread); `why` says how
  net::RoomChannel channel = net::RoomChannel::Room;
  size_t offset = 0;
  size_t size = 0;
  std::string why;
};

struct LinkEvents {
  std::vector<LinkEvent> items;
  std::vector<uint8_t> bytes;
};

struct LinkWorkerOptions {
  // Bytes waiting to go out to one link; a reader that falls this far behind is dropped.
  size_t max_send_queue_bytes = size_t{2} << 20;
  // Frame bytes read but not yet taken by the room thread; past it the links stop being
  // read until the room thread catches up, so a busy room thread slows the senders down.
  size_t max_unread_event_bytes = size_t{256} << 10;
};

class LinkWorker {
 public:
  // `wake_room` runs on this I/O thread when events wait to be taken.
  LinkWorker(LinkWorkerOptions options, std::function<void()> wake_room);
  ~LinkWorker();
  LinkWorker(const LinkWorker&) = delete;
  LinkWorker& operator=(const LinkWorker&) = delete;

  // Sockets for this worker's links are made on this context.
  asio::io_context& context() { return context_; }

  // The room thread's side: staged orders go over with the next Hand.
  // The accepted socket, taken over by this worker's thread.
  void StageAdopt(ConnectionId id, asio::ip::tcp protocol, asio::ip::tcp::socket::native_handle_type socket);
  void StageSend(ConnectionId id, std::span<const uint8_t> frame);
  // What is staged for it still goes out first; then the socket shuts.
  void StageClose(ConnectionId id);
  void Hand();
  // What the I/O thread has published since the last call; `into` must be empty.
  void TakeEvents(LinkEvents& into);
  bool HasEvents();

  // Shuts every link and ends the thread; from any thread, more than once is fine.
  void Stop();

 private:
  struct Link;
  struct Order {
    enum class Kind : uint8_t { Adopt, Send, Close };
    Kind kind = Kind::Send;
    ConnectionId id = 0;
    // Send: the frame in the batch's bytes.
    size_t offset = 0;
    size_t size = 0;
    // Adopt only.
    asio::ip::tcp::socket::native_handle_type socket = -1;
    std::optional<asio::ip::tcp> protocol;
  };

  void RunOrders();
  void Read(const std::shared_ptr<Link>& link);
  void Write(const std::shared_ptr<Link>& link);
  void Enqueue(Link& link, std::span<const uint8_t> frame);
  void FlushOnClose(const std::shared_ptr<Link>& link);
  void Lose(Link& link, std::string why);
  void Emit(LinkEvent event, std::span<const uint8_t> payload = {});
  void Publish();
  void Resume();
  static void Shut(Link& link);

  LinkWorkerOptions options_;
  std::function<void()> wake_room_;
  // Declared first, so it goes last: every socket below belongs to it.
  asio::io_context context_{1};
  asio::executor_work_guard<asio::io_context::executor_type> work_;

  struct Orders {
    std::vector<Order> items;
    std::vector<uint8_t> bytes;
  };

  // Room thread only.
  Orders staged_;

  // Shared, under mutex_.
  std::mutex mutex_;
  Orders handed_;
  bool orders_posted_ = false;
  LinkEvents published_;

  // Frame bytes emitted and not yet taken; links wait for the room thread while paused.
  std::atomic<size_t> unread_bytes_{0};
  std::atomic<bool> paused_reads_{false};

  // I/O thread only.
  Orders running_;
  std::unordered_map<ConnectionId, std::shared_ptr<Link>> links_;
  std::vector<std::shared_ptr<Link>> dirty_;
  LinkEvents pending_;
  bool publish_posted_ = false;
  std::vector<std::shared_ptr<Link>> paused_;
  std::atomic<bool> stopped_{false};

  std::thread thread_;
};

}  // namespace server::rooms

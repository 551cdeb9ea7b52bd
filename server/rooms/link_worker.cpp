#include "server/rooms/link_worker.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <deque>

namespace server::rooms {

struct LinkWorker::Link {
  Link(asio::ip::tcp::socket s, ConnectionId i) : socket(std::move(s)), id(i) {}
  asio::ip::tcp::socket socket;
  ConnectionId id;
  net::RoomFrameReader reader;
  std::array<uint8_t, 16384> incoming{};
  std::deque<std::vector<uint8_t>> outgoing;
  size_t queued_bytes = 0;
  // Frames of the write in progress, at the front of outgoing.
  size_t writing_frames = 0;
  bool writing = false;
  bool dirty = false;  // in dirty_, waiting for the end of the orders
  bool shut = false;
};

LinkWorker::LinkWorker(LinkWorkerOptions options, std::function<void()> wake_room)
    : options_(options), wake_room_(std::move(wake_room)), work_(asio::make_work_guard(context_)) {
  thread_ = std::thread([this] { context_.run(); });
  // Named here, not by the thread, so it is found by name as soon as the worker exists.
  pthread_setname_np(thread_.native_handle(), "rooms-io");
}

LinkWorker::~LinkWorker() {
  Stop();
  thread_.join();
  // Accepted sockets whose adoption never ran.
  for (const Order& order : staged_) {
    if (order.kind == Order::Kind::Adopt) ::close(order.socket);
  }
  for (const Order& order : handed_) {
    if (order.kind == Order::Kind::Adopt) ::close(order.socket);
  }
}

void LinkWorker::StageAdopt(ConnectionId id, asio::ip::tcp protocol, asio::ip::tcp::socket::native_handle_type socket) {
  staged_.push_back(Order{Order::Kind::Adopt, id, {}, socket, protocol});
}

void LinkWorker::StageSend(ConnectionId id, std::vector<uint8_t> frame) {
  staged_.push_back(Order{Order::Kind::Send, id, std::move(frame), -1, std::nullopt});
}

void LinkWorker::StageClose(ConnectionId id) { staged_.push_back(Order{Order::Kind::Close, id, {}, -1, std::nullopt}); }

void LinkWorker::Hand() {
  if (staged_.empty()) return;
  bool post = false;
  {
    std::lock_guard lock(mutex_);
    if (handed_.empty()) {
      handed_.swap(staged_);
    } else {
      std::move(staged_.begin(), staged_.end(), std::back_inserter(handed_));
      staged_.clear();
    }
    post = !orders_posted_;
    orders_posted_ = true;
  }
  if (post) asio::post(context_, [this] { RunOrders(); });
}

void LinkWorker::TakeEvents(std::vector<LinkEvent>& into) {
  size_t taken_bytes = 0;
  {
    std::lock_guard lock(mutex_);
    if (into.empty()) {
      into.swap(published_);
    } else {
      std::move(published_.begin(), published_.end(), std::back_inserter(into));
      published_.clear();
    }
    taken_bytes = published_bytes_;
    published_bytes_ = 0;
  }
  unread_bytes_ -= taken_bytes;
  if (paused_reads_.load() && paused_reads_.exchange(false)) asio::post(context_, [this] { Resume(); });
}

void LinkWorker::Stop() {
  if (stopped_.exchange(true)) return;
  asio::post(context_, [this] {
    for (auto& [id, link] : links_) Shut(*link);
    links_.clear();
    paused_.clear();
    dirty_.clear();
    work_.reset();
    context_.stop();
  });
}

void LinkWorker::RunOrders() {
  std::vector<Order> orders;
  {
    std::lock_guard lock(mutex_);
    orders.swap(handed_);
    orders_posted_ = false;
  }
  for (Order& order : orders) {
    if (order.kind == Order::Kind::Adopt) {
      asio::error_code error;
      asio::ip::tcp::socket socket(context_);
      socket.assign(*order.protocol, order.socket, error);
      if (error) {
        ::close(order.socket);
        Emit(LinkEvent{order.id, std::nullopt, "could not be taken over: " + error.message()}, 0);
        continue;
      }
      socket.set_option(asio::ip::tcp::no_delay(true), error);
      auto link = std::make_shared<Link>(std::move(socket), order.id);
      links_[order.id] = link;
      Read(link);
      continue;
    }
    auto it = links_.find(order.id);
    // A link this thread has already lost: the room thread hears of it, if it has not yet.
    if (it == links_.end()) continue;
    const std::shared_ptr<Link> link = it->second;
    if (order.kind == Order::Kind::Close) {
      links_.erase(it);
      FlushOnClose(link);
      continue;
    }
    Enqueue(*link, std::move(order.frame));
    if (link->shut || link->writing || link->dirty) continue;
    link->dirty = true;
    dirty_.push_back(link);
  }
  // One gathered write per link for everything this batch sent it.
  for (const auto& link : dirty_) {
    link->dirty = false;
    if (!link->shut && !link->writing && !link->outgoing.empty()) Write(link);
  }
  dirty_.clear();
}

void LinkWorker::Enqueue(Link& link, std::vector<uint8_t> frame) {
  if (link.queued_bytes + frame.size() > options_.max_send_queue_bytes) {
    Lose(link, "reads too slowly: more than " + std::to_string(options_.max_send_queue_bytes) + " bytes waited");
    return;
  }
  link.queued_bytes += frame.size();
  link.outgoing.push_back(std::move(frame));
}

void LinkWorker::Read(const std::shared_ptr<Link>& link) {
  link->socket.async_read_some(asio::buffer(link->incoming), [this, link](asio::error_code error, size_t count) {
    if (link->shut) return;
    if (error) {
      Lose(*link, error == asio::error::eof ? "closed the link" : "lost its link: " + error.message());
      return;
    }
    link->reader.Feed(std::span(link->incoming.data(), count));
    while (auto frame = link->reader.Next()) {
      const size_t bytes = frame->payload.size();
      Emit(LinkEvent{link->id, std::move(*frame), {}}, bytes);
    }
    if (link->reader.Failed()) {
      Lose(*link, "sent a bad frame (" + link->reader.Error() + ")");
      return;
    }
    if (unread_bytes_.load() > options_.max_unread_event_bytes) {
      paused_.push_back(link);
      paused_reads_.store(true);
      // The room thread may have taken everything between the check and the flag.
      if (unread_bytes_.load() <= options_.max_unread_event_bytes && paused_reads_.exchange(false)) Resume();
      return;
    }
    Read(link);
  });
}

void LinkWorker::Resume() {
  std::vector<std::shared_ptr<Link>> paused;
  paused.swap(paused_);
  for (const auto& link : paused) {
    if (!link->shut) Read(link);
  }
}

void LinkWorker::Write(const std::shared_ptr<Link>& link) {
  constexpr size_t kMaxFramesPerWrite = 64;
  std::vector<asio::const_buffer> buffers;
  for (size_t i = 0; i < link->outgoing.size() && i < kMaxFramesPerWrite; ++i) buffers.push_back(asio::buffer(link->outgoing[i]));
  link->writing = true;
  link->writing_frames = buffers.size();
  asio::async_write(link->socket, buffers, [this, link](asio::error_code error, size_t) {
    link->writing = false;
    if (link->shut) return;
    if (error) {
      Lose(*link, "lost its link: " + error.message());
      return;
    }
    for (; link->writing_frames > 0; --link->writing_frames) {
      link->queued_bytes -= link->outgoing.front().size();
      link->outgoing.pop_front();
    }
    if (!link->outgoing.empty()) Write(link);
  });
}

void LinkWorker::FlushOnClose(const std::shared_ptr<Link>& link) {
  // What is queued (a refusal) still goes out before the socket shuts.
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

void LinkWorker::Lose(Link& link, std::string why) {
  Shut(link);
  const ConnectionId id = link.id;
  links_.erase(id);
  Emit(LinkEvent{id, std::nullopt, std::move(why)}, 0);
}

void LinkWorker::Emit(LinkEvent event, size_t bytes) {
  pending_.push_back(std::move(event));
  pending_bytes_ += bytes;
  unread_bytes_ += bytes;
  // Published once the handlers ready now have run: one wake-up for the round.
  if (publish_posted_) return;
  publish_posted_ = true;
  asio::post(context_, [this] { Publish(); });
}

void LinkWorker::Publish() {
  publish_posted_ = false;
  if (pending_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    if (published_.empty()) {
      published_.swap(pending_);
    } else {
      std::move(pending_.begin(), pending_.end(), std::back_inserter(published_));
      pending_.clear();
    }
    published_bytes_ += pending_bytes_;
  }
  pending_bytes_ = 0;
  wake_room_();
}

void LinkWorker::Shut(Link& link) {
  link.shut = true;
  asio::error_code ignored;
  link.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  link.socket.close(ignored);
}

}  // namespace server::rooms

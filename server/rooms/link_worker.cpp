/*
 * Runs the links' sockets on one io thread and trades batches with the room thread. Orders are
 * staged without a lock, passed on by Hand and carried out by RunOrders; frames and losses return
 * through Emit and Publish until TakeEvents collects them. The mutex guards only what crosses
 * over: handed_, published_ and orders_posted_. The links and the paused and dirty lists belong to
 * the io thread, and unread_bytes_ makes reading pause when the room falls behind.
 */
#include "server/rooms/link_worker.h"

#include <pthread.h>
#include <unistd.h>

#include <array>

namespace server::rooms {

namespace {
// Moves a batch to the end of another; the items' offsets follow their bytes.
template <class Batch>
void MoveBatch(Batch& from, Batch& to) {
  // Swapping copies nothing and hands the emptied buffers back with their capacity.
  if (to.items.empty() && to.bytes.empty()) {
    std::swap(from, to);
    return;
  }
  // With 100 bytes already in the target, an item at offset 20 moves to 120.
  const size_t base = to.bytes.size();
  for (auto& item : from.items) {
    item.offset += base;
    to.items.push_back(std::move(item));
  }
  to.bytes.insert(to.bytes.end(), from.bytes.begin(), from.bytes.end());
  from.items.clear();
  from.bytes.clear();
}
}  // namespace

// Each pending handler holds a shared_ptr to its link, so the link outlives its removal from
// links_ until the last handler has run.
struct LinkWorker::Link {
  Link(asio::ip::tcp::socket s, ConnectionId i) : socket(std::move(s)), id(i) {}
  asio::ip::tcp::socket socket;
  ConnectionId id;
  net::RoomFrameReader reader;
  std::array<uint8_t, 16384> incoming{};
  // Frames waiting for the next write, and those of the write in progress.
  std::vector<uint8_t> pending;
  // Must not change while async_write reads from it, so new frames go to pending; empty means that
  // no write is in progress.
  std::vector<uint8_t> writing;
  bool dirty = false;  // in dirty_, waiting for the end of the orders
  bool shut = false;
};

// The work guard keeps run() from returning while there is nothing to do yet.
LinkWorker::LinkWorker(LinkWorkerOptions options, std::function<void()> wake_room)
    : options_(options), wake_room_(std::move(wake_room)), work_(asio::make_work_guard(context_)) {
  thread_ = std::thread([this] { context_.run(); });
  // Named here, not by the thread, so it is found by name as soon as the worker exists.
  pthread_setname_np(thread_.native_handle(), "rooms-io");
}

// After the join no other thread touches the batches, so they are read without the lock.
LinkWorker::~LinkWorker() {
  Stop();
  thread_.join();
  // Accepted sockets whose adoption never ran.
  for (const Orders* orders : {&staged_, &handed_}) {
    for (const Order& order : orders->items) {
      if (order.kind == Order::Kind::Adopt) ::close(order.socket);
    }
  }
}

// The order owns the raw socket from here on, until RunOrders assigns it to a link or closes it.
void LinkWorker::StageAdopt(ConnectionId id, asio::ip::tcp protocol, asio::ip::tcp::socket::native_handle_type socket) {
  staged_.items.push_back(Order{Order::Kind::Adopt, id, 0, 0, socket, protocol});
}

// The frame is copied, so the caller may reuse its buffer at once. The offset is taken before the
// bytes are appended.
void LinkWorker::StageSend(ConnectionId id, std::span<const uint8_t> frame) {
  staged_.items.push_back(Order{Order::Kind::Send, id, staged_.bytes.size(), frame.size(), -1, std::nullopt});
  staged_.bytes.insert(staged_.bytes.end(), frame.begin(), frame.end());
}

void LinkWorker::StageClose(ConnectionId id) { staged_.items.push_back(Order{Order::Kind::Close, id, 0, 0, -1, std::nullopt}); }

void LinkWorker::Hand() {
  if (staged_.items.empty()) return;
  bool post = false;
  {
    std::lock_guard lock(mutex_);
    MoveBatch(staged_, handed_);
    // One posted RunOrders takes everything handed over before it runs, so a second post is needed
    // only after it has cleared the flag.
    post = !orders_posted_;
    orders_posted_ = true;
  }
  if (post) asio::post(context_, [this] { RunOrders(); });
}

void LinkWorker::TakeEvents(LinkEvents& into) {
  {
    std::lock_guard lock(mutex_);
    MoveBatch(published_, into);
  }
  // Subtracts all of into, not just what was moved, so the caller must pass an empty batch.
  unread_bytes_ -= into.bytes.size();
  // The exchange lets only one side resume: this thread, or the read handler that has just set the
  // flag.
  if (paused_reads_.load() && paused_reads_.exchange(false)) asio::post(context_, [this] { Resume(); });
}

bool LinkWorker::HasEvents() {
  std::lock_guard lock(mutex_);
  return !published_.items.empty();
}

void LinkWorker::Stop() {
  // Only the first call posts the shutdown, and it does not wait for it; the destructor joins the
  // thread.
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
  {
    std::lock_guard lock(mutex_);
    // The buffers go back and forth, so a steady flow allocates nothing.
    std::swap(running_, handed_);
    // Cleared under the same lock as the swap, so orders handed over later post a new run and none
    // are left lying.
    orders_posted_ = false;
  }
  for (Order& order : running_.items) {
    if (order.kind == Order::Kind::Adopt) {
      asio::error_code error;
      asio::ip::tcp::socket socket(context_);
      socket.assign(*order.protocol, order.socket, error);
      if (error) {
        ::close(order.socket);
        Emit(LinkEvent{order.id, true, {}, 0, 0, "could not be taken over: " + error.message()});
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
    // A copy, because the erase below, or a Lose inside Enqueue, drops the map's reference.
    const std::shared_ptr<Link> link = it->second;
    if (order.kind == Order::Kind::Close) {
      links_.erase(it);
      FlushOnClose(link);
      continue;
    }
    Enqueue(*link, std::span(running_.bytes).subspan(order.offset, order.size));
    // A write in progress picks up pending when it completes, and a dirty link is already listed.
    if (link->shut || !link->writing.empty() || link->dirty) continue;
    link->dirty = true;
    dirty_.push_back(link);
  }
  running_.items.clear();
  running_.bytes.clear();
  // One write per link for everything this batch sent it.
  for (const auto& link : dirty_) {
    link->dirty = false;
    if (!link->shut && link->writing.empty() && !link->pending.empty()) Write(link);
  }
  dirty_.clear();
}

// The limit covers waiting and in-flight bytes together. Going over it loses the whole link, since
// leaving out one frame would put a gap in the stream.
void LinkWorker::Enqueue(Link& link, std::span<const uint8_t> frame) {
  if (link.pending.size() + link.writing.size() + frame.size() > options_.max_send_queue_bytes) {
    Lose(link, "reads too slowly: more than " + std::to_string(options_.max_send_queue_bytes) + " bytes waited");
    return;
  }
  link.pending.insert(link.pending.end(), frame.begin(), frame.end());
}

// One read at a time per link: the handler starts the next as its last step, because both would
// use the same incoming buffer.
void LinkWorker::Read(const std::shared_ptr<Link>& link) {
  link->socket.async_read_some(asio::buffer(link->incoming), [this, link](asio::error_code error, size_t count) {
    if (link->shut) return;
    if (error) {
      Lose(*link, error == asio::error::eof ? "closed the link" : "lost its link: " + error.message());
      return;
    }
    link->reader.Feed(std::span(link->incoming.data(), count));
    while (auto frame = link->reader.NextView()) Emit(LinkEvent{link->id, false, frame->channel, 0, 0, {}}, frame->payload);
    // Looked at after the loop, so the good frames ahead of a bad one have already been emitted.
    if (link->reader.Failed()) {
      Lose(*link, "sent a bad frame (" + link->reader.Error() + ")");
      return;
    }
    // Without a new read the kernel's receive buffer fills and TCP slows the sender down, until
    // TakeEvents has made room.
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

// Runs on the io thread. Links lost while they were paused are skipped.
void LinkWorker::Resume() {
  std::vector<std::shared_ptr<Link>> paused;
  paused.swap(paused_);
  for (const auto& link : paused) {
    if (!link->shut) Read(link);
  }
}

// Call only with writing empty, since the swap would otherwise change the buffer under a running
// write. Frames that arrive meanwhile go out together in the next one.
void LinkWorker::Write(const std::shared_ptr<Link>& link) {
  link->writing.swap(link->pending);
  asio::async_write(link->socket, asio::buffer(link->writing), [this, link](asio::error_code error, size_t) {
    link->writing.clear();
    if (link->shut) return;
    if (error) {
      Lose(*link, "lost its link: " + error.message());
      return;
    }
    if (!link->pending.empty()) Write(link);
  });
}

// A close the room ordered emits no event, unlike Lose. The link may still be in dirty_ from the
// same batch; shut makes RunOrders pass over it.
void LinkWorker::FlushOnClose(const std::shared_ptr<Link>& link) {
  // What is queued (a refusal) still goes out before the socket shuts.
  link->shut = true;
  if (link->pending.empty() || !link->writing.empty()) {
    Shut(*link);
    return;
  }
  link->writing.swap(link->pending);
  asio::async_write(link->socket, asio::buffer(link->writing), [link](asio::error_code, size_t) { Shut(*link); });
}

// Callers hold a shared_ptr, so link survives the erase. With shut set and the entry gone, later
// handlers and orders do nothing, and the loss is reported once.
void LinkWorker::Lose(Link& link, std::string why) {
  Shut(link);
  const ConnectionId id = link.id;
  links_.erase(id);
  Emit(LinkEvent{id, true, {}, 0, 0, std::move(why)});
}

// Copies the payload, which is only a view into the reader's data. Bytes count as unread from
// here, before they are published.
void LinkWorker::Emit(LinkEvent event, std::span<const uint8_t> payload) {
  event.offset = pending_.bytes.size();
  event.size = payload.size();
  pending_.bytes.insert(pending_.bytes.end(), payload.begin(), payload.end());
  pending_.items.push_back(std::move(event));
  unread_bytes_ += payload.size();
  // Published once the handlers ready now have run: one wake-up for the round.
  if (publish_posted_) return;
  publish_posted_ = true;
  asio::post(context_, [this] { Publish(); });
}

void LinkWorker::Publish() {
  // Cleared first, so the next Emit posts a new round.
  publish_posted_ = false;
  if (pending_.items.empty()) return;
  {
    std::lock_guard lock(mutex_);
    MoveBatch(pending_, published_);
  }
  // Called after the lock is released, so the room thread can take the events without waiting for
  // this one.
  wake_room_();
}

// Closing cancels the outstanding operations, whose handlers then find shut set. Errors are
// ignored because the peer may already be gone, and a repeated call does no harm.
void LinkWorker::Shut(Link& link) {
  link.shut = true;
  asio::error_code ignored;
  link.socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  link.socket.close(ignored);
}

}  // namespace server::rooms

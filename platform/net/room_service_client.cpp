/*
 * Runs one TCP link to the room service on the caller's thread, with asio handlers that make
 * progress only while Service polls. Incoming bytes become frames: relay frames go to the relay
 * channel's inbox, the others through the notice reader, whose deliveries wait in a queue until
 * Service hands them to the targets. Outgoing requests and relay messages share one queue, written
 * a frame at a time. Every way of losing the link goes through Lose, which bumps the generation so
 * that handlers of the old link return without effect.
 */
#include "platform/net/room_service_client.h"

#include <algorithm>
#include <array>

#include <asio.hpp>

#include "platform/core/log.h"
#include "platform/lockstep/message_queue.h"

namespace net {

namespace {
using Json = nlohmann::json;
}  // namespace

// The context is declared first because the resolver and the socket refer to it and must be
// destroyed before it.
struct RoomServiceClient::Io {
  asio::io_context context;
  asio::ip::tcp::resolver resolver{context};
  std::optional<asio::ip::tcp::socket> socket;
  std::array<uint8_t, 16384> incoming{};
  RoomFrameReader frames;
  // The front frame stays here while it is being written, since asio's buffer only points at its
  // bytes.
  std::deque<std::vector<uint8_t>> outgoing;
  bool writing = false;
  bool connecting = false;
  // Bumped per link, so a late handler of an old link does nothing.
  uint64_t generation = 0;
};

// Presents the room's relay frames as a lock-step transport. Closing is local: it drops waiting
// messages and ignores later ones but tells the service nothing, and Reopen undoes it when a new
// room is joined.
class RoomServiceClient::RelayChannel final : public lockstep::Transport {
 public:
  explicit RelayChannel(RoomServiceClient& client) : client_(client) {}
  void Send(std::span<const uint8_t> message) override {
    // A message sent while the channel is closed or outside a room is dropped without an error.
    if (IsOpen()) client_.SendFrame(EncodeRoomFrame(RoomChannel::Relay, message));
  }
  std::optional<std::span<const uint8_t>> Receive() override { return inbox_.Pop(); }
  bool IsOpen() const override { return !closed_ && client_.InRoom(); }
  void Close() override {
    closed_ = true;
    inbox_.Clear();
  }
  void Arrived(std::span<const uint8_t> message) {
    if (!closed_) inbox_.Push(message);
  }
  // A new room, a new run.
  void Reopen() {
    closed_ = false;
    inbox_.Clear();
  }

 private:
  RoomServiceClient& client_;
  lockstep::MessageQueue inbox_;
  bool closed_ = false;
};

RoomServiceClient::RoomServiceClient() : io_(std::make_unique<Io>()), relay_(std::make_unique<RelayChannel>(*this)) {}

// Deliveries still queued are not made, and OnDisconnected is not called, because only Service
// runs them.
RoomServiceClient::~RoomServiceClient() {
  targets_.clear();
  if (io_->socket) {
    asio::error_code ignored;
    io_->socket->close(ignored);
  }
}

// Null and repeated targets are ignored. The pointers are not owned, so a target must be removed
// before it is destroyed.
void RoomServiceClient::AddTarget(RoomCallbacks* target) {
  if (target && std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
}

void RoomServiceClient::RemoveTarget(RoomCallbacks* target) {
  targets_.erase(std::remove(targets_.begin(), targets_.end(), target), targets_.end());
}

// The steady clock keeps changes of the system time from causing a false timeout or shifting the
// server time.
int64_t RoomServiceClient::LocalMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RoomServiceClient::Connect(RoomConnectOptions options) {
  // Ending the old link first queues its OnDisconnected ahead of anything the new link reports.
  if (linked_ || io_->connecting) Lose(RoomDisconnectCause::Own);
  options_ = std::move(options);
  reader_.Reset();
  io_->frames = RoomFrameReader();
  io_->outgoing.clear();
  io_->writing = false;
  io_->connecting = true;
  io_->socket.emplace(io_->context);
  // Each handler below carries this number and compares it before touching shared state, as the
  // socket may by then belong to a newer link.
  const uint64_t generation = ++io_->generation;
  last_heard_ms_ = LocalMs();
  io_->resolver.async_resolve(
      options_.host, std::to_string(options_.port),
      [this, generation](asio::error_code error, asio::ip::tcp::resolver::results_type endpoints) {
        if (generation != io_->generation) return;
        if (error) return Lose(RoomDisconnectCause::ServerGone);
        asio::async_connect(*io_->socket, endpoints, [this, generation](asio::error_code error, const auto&) {
          if (generation != io_->generation) return;
          if (error) return Lose(RoomDisconnectCause::ServerGone);
          io_->connecting = false;
          asio::error_code ignored;
          // Sends small frames at once instead of letting TCP gather them.
          io_->socket->set_option(asio::ip::tcp::no_delay(true), ignored);
          // Must be set before the request, because SendFrame discards frames while there is no
          // link.
          linked_ = true;
          last_heard_ms_ = LocalMs();
          Request({{"op", "connect"}, {"app", options_.app_id}, {"version", options_.version}, {"token", options_.token}});
          Read(generation);
        });
      });
}

void RoomServiceClient::Read(uint64_t generation) {
  io_->socket->async_read_some(asio::buffer(io_->incoming), [this, generation](asio::error_code error, size_t count) {
    if (generation != io_->generation) return;
    if (error) return Lose(reader_.SessionRefused() ? RoomDisconnectCause::SessionRefused : RoomDisconnectCause::ServerGone);
    Receive(std::span(io_->incoming.data(), count));
    // Receive may have lost the link, so the next read starts only if this one is still current.
    // That also keeps a single read on the shared buffer.
    if (generation == io_->generation && linked_) Read(generation);
  });
}

void RoomServiceClient::Receive(std::span<const uint8_t> bytes) {
  // Bytes of either channel count as a sign of life, even before they complete a frame.
  last_heard_ms_ = LocalMs();
  io_->frames.Feed(bytes);
  while (auto frame = io_->frames.Next()) {
    if (frame->channel == RoomChannel::Relay) {
      relay_->Arrived(frame->payload);
      continue;
    }
    std::vector<RoomNoticeReader::Delivery> deliveries;
    const bool was_in_room = reader_.InRoom();
    reader_.Read(frame->payload, deliveries);
    // Reopened within the loop, so relay frames that follow the join in the same batch of bytes
    // already reach the new inbox.
    if (!was_in_room && reader_.InRoom()) relay_->Reopen();
    for (auto& delivery : deliveries) pending_.push_back(std::move(delivery));
    if (reader_.TakePing()) Request({{"op", "pong"}});
    if (reader_.TakeRelayClosed()) relay_->Close();
    if (auto time = reader_.TakeServerTime()) {
      // Server time 5000 at local 1200 gives an offset of 3800, so at local 1300 the server clock
      // is taken as 5100.
      time_offset_ms_ = static_cast<int64_t>(*time) - LocalMs();
      have_time_ = true;
    }
    // Frames left in this batch are not read; deliveries queued before this point still come ahead
    // of OnDisconnected.
    if (reader_.SessionRefused()) return Lose(RoomDisconnectCause::SessionRefused);
  }
  if (io_->frames.Failed()) {
    core::log::Warning(kRoomsLogChannel, "the room service sent a bad frame: " + io_->frames.Error());
    Lose(RoomDisconnectCause::ServerGone);
  }
}

// Polls first, so bytes that have already arrived count before the silence check, and callbacks
// run last. What a callback queues, such as the answer to leaving outside a room, is delivered in
// the same call.
void RoomServiceClient::Service() {
  io_->context.poll();
  // A poll that runs out of work stops the context, and without a restart later polls would do
  // nothing.
  io_->context.restart();
  if (linked_ && LocalMs() - last_heard_ms_ > options_.silence.count()) {
    core::log::Warning(kRoomsLogChannel, "the room service was silent for " + std::to_string(options_.silence.count()) + " ms");
    Lose(RoomDisconnectCause::Timeout);
  }
  while (!pending_.empty()) {
    auto delivery = std::move(pending_.front());
    pending_.pop_front();
    Deliver(delivery);
  }
}

// Walks a copy because a callback may change the target list; a target added meanwhile hears from
// the next delivery on.
void RoomServiceClient::Deliver(const RoomNoticeReader::Delivery& delivery) {
  // A target removed by an earlier one of this round hears nothing more.
  const std::vector<RoomCallbacks*> round = targets_;
  for (RoomCallbacks* target : round) {
    if (std::find(targets_.begin(), targets_.end(), target) != targets_.end()) delivery(*target);
  }
}

// Does nothing without a link or an attempt, so a second call queues no second disconnection. The
// callbacks are only queued here and fire in Service.
void RoomServiceClient::Lose(RoomDisconnectCause cause) {
  if (!linked_ && !io_->connecting) return;
  ++io_->generation;
  linked_ = false;
  io_->connecting = false;
  asio::error_code ignored;
  if (io_->socket) io_->socket->close(ignored);
  io_->outgoing.clear();
  relay_->Close();
  // What waits on the room finishes before the disconnection is told.
  if (reader_.InRoom() || leave_pending_) pending_.push_back([](RoomCallbacks& t) { t.OnLeftRoom(); });
  leave_pending_ = false;
  // Comes after the InRoom test above, which needs the state this clears.
  reader_.Reset();
  pending_.push_back([cause](RoomCallbacks& t) { t.OnDisconnected(cause); });
}

bool RoomServiceClient::IsConnected() const { return linked_ && reader_.Connected(); }
bool RoomServiceClient::InRoom() const { return IsConnected() && reader_.InRoom(); }

uint32_t RoomServiceClient::ServerTimestamp() {
  if (!have_time_) return 0;
  const uint32_t now = static_cast<uint32_t>(LocalMs() + time_offset_ms_);
  // A later, lower estimate of the offset must not turn the clock back.
  if (static_cast<int32_t>(now - last_time_) > 0) last_time_ = now;
  // The signed difference copes with wrapping: after 4294967290 a reading of 5 is 11 ahead and
  // accepted, while 990 after 1000 is 10 behind and 1000 is returned again.
  return last_time_;
}

void RoomServiceClient::Request(const Json& request) {
  SendFrame(EncodeRoomFrame(RoomChannel::Room, request.dump()));
}

void RoomServiceClient::SendFrame(std::vector<uint8_t> frame) {
  if (!linked_) return;
  io_->outgoing.push_back(std::move(frame));
  // Writes on one socket must not overlap; a running write picks up the new frame when it
  // finishes.
  if (!io_->writing) Write(io_->generation);
}

void RoomServiceClient::Write(uint64_t generation) {
  io_->writing = true;
  asio::async_write(*io_->socket, asio::buffer(io_->outgoing.front()), [this, generation](asio::error_code error, size_t) {
    // Without this check a late handler would pop a frame that belongs to the new link's queue.
    if (generation != io_->generation) return;
    io_->writing = false;
    if (error) return Lose(RoomDisconnectCause::ServerGone);
    io_->outgoing.pop_front();
    if (!io_->outgoing.empty()) Write(generation);
  });
}

void RoomServiceClient::CreateRoom(const std::string& name, int32_t max_players, bool visible, uint32_t player_ttl_ms,
                                   uint32_t empty_ttl_ms) {
  Json request = {{"op", "create"}, {"maxPlayers", max_players}, {"visible", visible},
                  {"playerTtl", player_ttl_ms}, {"emptyTtl", empty_ttl_ms}};
  if (!name.empty()) request["name"] = name;
  Request(request);
}

void RoomServiceClient::JoinRoom(const std::string& name) { Request({{"op", "join"}, {"name", name}}); }

void RoomServiceClient::JoinRandomOrCreate(int32_t max_players, uint32_t player_ttl_ms) {
  Request({{"op", "joinRandom"}, {"maxPlayers", max_players}, {"playerTtl", player_ttl_ms}});
}

// Outside a room the callback is queued straight away. Inside one the relay closes now, but InRoom
// stays true until the service's notice arrives or the link ends.
void RoomServiceClient::LeaveRoom() {
  if (!InRoom()) {
    pending_.push_back([](RoomCallbacks& t) { t.OnLeftRoom(); });
    return;
  }
  leave_pending_ = true;
  relay_->Close();
  Request({{"op", "leave"}});
}

void RoomServiceClient::Disconnect() {
  if (!linked_ && !io_->connecting) {
    pending_.push_back([](RoomCallbacks& t) { t.OnDisconnected(RoomDisconnectCause::Own); });
    return;
  }
  Lose(RoomDisconnectCause::Own);
}

// Only asks; the local copy changes when the service's notice comes back.
void RoomServiceClient::SetRoomProperties(const Json& props) { Request({{"op", "setRoomProps"}, {"props", props}}); }
void RoomServiceClient::SetPlayerProperties(const Json& props) { Request({{"op", "setPlayerProps"}, {"props", props}}); }

// A value left unset is not sent, which keeps it apart from an explicit false.
void RoomServiceClient::SetRoomState(std::optional<bool> visible, std::optional<bool> open) {
  Json request = {{"op", "setRoomState"}};
  if (visible) request["visible"] = *visible;
  if (open) request["open"] = *open;
  Request(request);
}

void RoomServiceClient::RaiseEvent(int32_t code, const std::vector<int32_t>& to, const Json& data) {
  Json request = {{"op", "event"}, {"code", code}};
  if (!to.empty()) request["to"] = to;
  // Null data is left out, and the reader turns a missing field back into null.
  if (!data.is_null()) request["data"] = data;
  Request(request);
}

// The same object serves every room of this client, so the reference holds until the client is
// destroyed.
lockstep::Transport& RoomServiceClient::Relay() { return *relay_; }

}  // namespace net

#pragma once
// The game's client of the room service, with nothing of the game in it. It never
// blocks: the caller services it once a frame, and every callback of that frame fires
// inside Service. A target may remove itself (or another) from inside a callback.
// Leave and Disconnect always finish: their callback comes even without a link.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/lockstep/transport.h"
#include "platform/net/room_frame.h"

namespace net {

// The log channel the room client reports on.
inline constexpr std::string_view kRoomsLogChannel = "rooms";

enum class RoomDisconnectCause { Own, ServerGone, SessionRefused, Timeout };

struct RoomMember {
  int32_t actor = 0;
  std::string user_id;
  std::string nickname;
  bool active = true;
  nlohmann::json props = nlohmann::json::object();
};

struct RoomInfo {
  std::string name;
  int32_t max_players = 0;
  bool visible = false;
  bool open = false;
  int32_t master = 0;
  nlohmann::json props = nlohmann::json::object();
  std::vector<RoomMember> members;  // ascending actor numbers
};

// The callbacks a lobby, a play screen or a hub takes; all empty unless overridden.
class RoomCallbacks {
 public:
  virtual ~RoomCallbacks() = default;
  virtual void OnConnected() {}
  virtual void OnDisconnected(RoomDisconnectCause) {}
  virtual void OnJoinedRoom(bool /*created*/) {}
  virtual void OnCreateRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRandomFailed(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnMemberEntered(const RoomMember&) {}
  virtual void OnMemberLeft(const RoomMember&) {}
  virtual void OnMasterChanged(int32_t /*actor*/) {}
  virtual void OnRoomPropertiesChanged(const nlohmann::json& /*changed*/) {}
  virtual void OnPlayerPropertiesChanged(const RoomMember&, const nlohmann::json& /*changed*/) {}
  virtual void OnRoomStateChanged() {}
  virtual void OnRoomEvent(int32_t /*code*/, int32_t /*sender*/, const nlohmann::json& /*data*/) {}
  // The service refused something else (a property, an event); it says why.
  virtual void OnRequestRefused(const std::string& /*op*/, int32_t /*code*/, const std::string& /*message*/) {}
};

struct RoomConnectOptions {
  std::string host = "127.0.0.1";
  int port = 0;
  std::string app_id;
  std::string version;
  std::string token;  // the backend session; never logged
  // Nothing heard for this long ends the link with the cause Timeout.
  std::chrono::milliseconds silence{8000};
};

// What the service's notices say about the room, and the callbacks each one calls for.
// Notices are outside bytes: anything malformed is skipped with a log line.
class RoomNoticeReader {
 public:
  using Delivery = std::function<void(RoomCallbacks&)>;

  // False for a payload that is no notice at all.
  bool Read(std::span<const uint8_t> payload, std::vector<Delivery>& deliveries);
  void Reset();

  const RoomInfo& Room() const { return room_; }
  bool InRoom() const { return actor_ != 0; }
  int32_t LocalActor() const { return actor_; }
  bool Connected() const { return connected_; }
  bool SessionRefused() const { return session_refused_; }
  const std::string& UserId() const { return user_id_; }
  const std::string& Nickname() const { return nickname_; }
  // The last server time a notice carried.
  std::optional<uint32_t> TakeServerTime();
  // Ping notices want a pong; relayClosed ends the relay channel.
  bool TakePing();
  bool TakeRelayClosed();

 private:
  void Handle(const nlohmann::json& notice, std::vector<Delivery>& deliveries);
  void LeaveRoom(std::vector<Delivery>& deliveries);

  RoomInfo room_;
  int32_t actor_ = 0;
  bool connected_ = false;
  bool session_refused_ = false;
  std::string user_id_;
  std::string nickname_;
  std::optional<uint32_t> server_time_;
  bool ping_ = false;
  bool relay_closed_ = false;
};

class RoomServiceClient {
 public:
  RoomServiceClient();
  ~RoomServiceClient();
  RoomServiceClient(const RoomServiceClient&) = delete;
  RoomServiceClient& operator=(const RoomServiceClient&) = delete;

  void AddTarget(RoomCallbacks* target);
  void RemoveTarget(RoomCallbacks* target);

  // Starts connecting; OnConnected or OnDisconnected follows in a later Service.
  void Connect(RoomConnectOptions options);
  void Service();

  bool IsConnected() const;
  bool InRoom() const;
  const RoomInfo& Room() const { return reader_.Room(); }
  int32_t LocalActor() const { return reader_.LocalActor(); }
  bool IsMasterClient() const { return InRoom() && Room().master == LocalActor(); }
  const std::string& UserId() const { return reader_.UserId(); }
  const std::string& Nickname() const { return reader_.Nickname(); }
  // The service's clock in ms (uint32, wrapping); never steps back.
  uint32_t ServerTimestamp();

  void CreateRoom(const std::string& name, int32_t max_players, bool visible, uint32_t player_ttl_ms = 0,
                  uint32_t empty_ttl_ms = 0);
  void JoinRoom(const std::string& name);
  void JoinRandomOrCreate(int32_t max_players, uint32_t player_ttl_ms = 0);
  void LeaveRoom();
  void Disconnect();
  void SetRoomProperties(const nlohmann::json& props);
  void SetPlayerProperties(const nlohmann::json& props);
  void SetRoomState(std::optional<bool> visible, std::optional<bool> open);
  // To every member, the sender too, or to the listed actors.
  void RaiseEvent(int32_t code, const std::vector<int32_t>& to = {}, const nlohmann::json& data = nullptr);

  // The room's relay channel, as a run's transport.
  lockstep::Transport& Relay();

 private:
  struct Io;
  class RelayChannel;

  void Request(const nlohmann::json& request);
  void SendFrame(std::vector<uint8_t> frame);
  void Read(uint64_t generation);
  void Write(uint64_t generation);
  void Deliver(const RoomNoticeReader::Delivery& delivery);
  void Lose(RoomDisconnectCause cause);
  void Receive(std::span<const uint8_t> bytes);
  int64_t LocalMs() const;

  std::unique_ptr<Io> io_;
  std::unique_ptr<RelayChannel> relay_;
  RoomNoticeReader reader_;
  std::vector<RoomCallbacks*> targets_;
  std::deque<RoomNoticeReader::Delivery> pending_;
  RoomConnectOptions options_;
  bool linked_ = false;  // the TCP link is up
  bool leave_pending_ = false;
  int64_t last_heard_ms_ = 0;
  int64_t time_offset_ms_ = 0;
  uint32_t last_time_ = 0;
  bool have_time_ = false;
};

}  // namespace net

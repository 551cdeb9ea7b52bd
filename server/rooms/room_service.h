#pragma once
// The room service without its sockets: connections, rooms, members, properties, events
// and the relay of each started room. One thread calls it; the network front feeds it
// frames and times and carries out what it sends through the sink.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/lockstep/relay.h"
#include "platform/net/room_frame.h"
#include "server/rooms/room_limits.h"

namespace server::rooms {

using Json = nlohmann::json;
using ConnectionId = uint64_t;

struct Identity {
  std::string user_id;
  std::string nickname;
};

// The account and display name behind a backend session; nothing when it is not live.
using SessionCheck = std::function<std::optional<Identity>(std::string_view token)>;
// The account whose display name a room name is, if any.
using NameOwner = std::function<std::optional<std::string>(std::string_view room_name)>;

class RoomSink {
 public:
  virtual ~RoomSink() = default;
  // One or more whole frames, in the caller's bytes: the sink copies what it keeps.
  virtual void Send(ConnectionId connection, std::span<const uint8_t> frames) = 0;
  virtual void Close(ConnectionId connection) = 0;
};

class RoomService {
 public:
  RoomService(RoomLimits limits, SessionCheck sessions, NameOwner names, RoomSink& sink);
  ~RoomService();

  // False when the service holds its maximum of connections; the front then closes it.
  bool Accept(ConnectionId connection, uint32_t now_ms);
  void Receive(ConnectionId connection, net::RoomFrameView frame, uint32_t now_ms);
  // The link ended (either side); the member, if any, goes inactive for its time to live.
  void Closed(ConnectionId connection, uint32_t now_ms);
  // Pings, silence, deadlines, times to live and the relays' clocks.
  void Tick(uint32_t now_ms);

  // Milliseconds from the last moment the service was given until the next relay is due;
  // the largest value when none runs.
  uint32_t MsUntilDue() const;

  size_t ConnectionCount() const { return connections_.size(); }
  bool HasConnection(ConnectionId connection) const;
  size_t RoomCount() const { return rooms_.size(); }

 private:
  struct Member;
  struct Room;
  struct Connection;
  class RelayLink;

  void Handle(Connection& connection, const Json& request, uint32_t now_ms);
  void Connect(Connection& connection, const Json& request, uint32_t now_ms);
  void Create(Connection& connection, const Json& request, uint32_t now_ms);
  void Join(Connection& connection, const Json& request, uint32_t now_ms);
  void JoinRandom(Connection& connection, const Json& request, uint32_t now_ms);
  void Leave(Connection& connection, uint32_t now_ms);
  void SetRoomProperties(Connection& connection, const Json& request);
  void SetRoomState(Connection& connection, const Json& request);
  void SetPlayerProperties(Connection& connection, const Json& request);
  void RaiseEvent(Connection& connection, const Json& request, uint32_t now_ms);
  void RelayFrame(Connection& connection, std::span<const uint8_t> payload, uint32_t now_ms);

  Room* CreateRoom(Connection& connection, std::string name, int32_t max_players, bool visible, const Json& request);
  void Enter(Connection& connection, Room& room, bool created);
  void RemoveMember(Room& room, int32_t actor, uint32_t now_ms);
  void PassMaster(Room& room);
  void StartRelay(Room& room);
  void UpdateRelay(Room& room, uint32_t now_ms);
  // The run is over once no relay link is left; true when it was.
  bool EndRunIfFinished(Room& room);
  void Schedule(Room& room);
  void Unschedule(Room& room);
  void UpdateLingering(Room& room);
  void DeleteIfAbandoned(Room& room);
  void DeleteRoom(std::string key);
  void SetNow(uint32_t now_ms);
  // Connect deadlines, silence and pings: counted in seconds, so looked at every so often.
  void SweepConnections(uint32_t now_ms);
  static constexpr uint64_t kConnectionSweepMs = 50;
  // Relay bytes a link may hold between its room's due moments before they are taken in.
  static constexpr size_t kHeldRelayBytes = size_t{64} << 10;

  Room* RoomOf(const Connection& connection);
  Member* MemberOf(Room& room, ConnectionId connection);
  static RelayLink* LinkOf(Room& room, int32_t actor);
  bool Refuse(Connection& connection, const Json& request, int32_t code, const std::string& why, bool log = true);
  void Notify(ConnectionId connection, const Json& notice);
  void NotifyRoom(const Room& room, const Json& notice);
  void FrameNotice(const Json& notice);
  void Drop(ConnectionId connection, const std::string& why);
  Json Describe(const Room& room) const;
  static Json Describe(const Member& member);
  bool CheckProperties(const Json& props, const Json& existing, std::string& why) const;

  RoomLimits limits_;
  SessionCheck sessions_;
  NameOwner names_;
  RoomSink& sink_;
  // Where notices are framed; kept, so each does not allocate its own.
  std::vector<uint8_t> notice_frame_;
  std::unordered_map<ConnectionId, Connection> connections_;
  std::map<std::string, std::unique_ptr<Room>> rooms_;  // by app key and name
  // Relay frames find their room by id, not by name.
  std::unordered_map<uint64_t, Room*> rooms_by_id_;
  // Started relays by the time they are next due (ms on the unwrapped clock), and rooms
  // with a member or an emptiness waiting for its time to live: the clock's pass looks at
  // these, not at every room.
  std::set<std::pair<uint64_t, uint64_t>> due_;
  std::set<uint64_t> lingering_;
  uint64_t next_room_number_ = 1;
  uint64_t next_room_id_ = 1;
  uint32_t now_ = 0;
  // now_ without the wrap at 2^32 ms.
  uint64_t clock_ms_ = 0;
  uint64_t last_sweep_ms_ = 0;
};

}  // namespace server::rooms

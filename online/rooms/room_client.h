#pragma once
// The realtime room client as the match controller and the loader need it. The online
// layer's ServiceRoomClient (online/rooms/) is the one the game uses.
namespace net {
class RoomServiceClient;
}

class RoomClient {
 public:
  virtual ~RoomClient() = default;
  virtual bool InRoom() const = 0;
  virtual bool IsConnected() const = 0;
  virtual void LeaveRoom() = 0;
  virtual void Disconnect() = 0;
  // Its network work; every room callback of the frame arrives inside this call.
  virtual void Service() = 0;
  // The whole service client the lobby and the online start drive; null for a client
  // that only leaves and disconnects.
  virtual net::RoomServiceClient* Net() { return nullptr; }
  // Connected, outside a room and not on the way into one.
  virtual bool ReadyToCreateOrJoin() const { return IsConnected() && !InRoom(); }
};

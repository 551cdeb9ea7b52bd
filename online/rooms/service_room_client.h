#pragma once
// The game's room client: the service client of platform/net behind RoomClient. It is
// its own first callback target, so it knows whether a create or join is under way
// before the lobby hears the answer.
#include "online/rooms/room_client.h"
#include "platform/net/room_service_client.h"

namespace online {

class ServiceRoomClient final : public RoomClient, private net::RoomCallbacks {
 public:
  ServiceRoomClient();
  ~ServiceRoomClient() override;

  bool InRoom() const override { return net_.InRoom(); }
  bool IsConnected() const override { return net_.IsConnected(); }
  void LeaveRoom() override { net_.LeaveRoom(); }
  void Disconnect() override;
  void Service() override { net_.Service(); }
  net::RoomServiceClient* Net() override { return &net_; }
  bool ReadyToCreateOrJoin() const override { return IsConnected() && !InRoom() && !entering_; }

  void Connect(net::RoomConnectOptions options) { net_.Connect(std::move(options)); }
  // The requests that take the client into a room.
  void CreateRoom(const std::string& name, int32_t max_players, bool visible, uint32_t player_ttl_ms);
  void JoinRoom(const std::string& name);
  void JoinRandomOrCreate(int32_t max_players, uint32_t player_ttl_ms);

 private:
  void OnJoinedRoom(bool) override { entering_ = false; }
  void OnCreateRoomFailed(int32_t, const std::string&) override { entering_ = false; }
  void OnJoinRoomFailed(int32_t, const std::string&) override { entering_ = false; }
  void OnJoinRandomFailed(int32_t, const std::string&) override { entering_ = false; }
  void OnDisconnected(net::RoomDisconnectCause) override { entering_ = false; }

  net::RoomServiceClient net_;
  bool entering_ = false;
};

}  // namespace online

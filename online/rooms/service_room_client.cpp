/*
 * Passes room requests to the network client and holds entering_ up from a create or join until an
 * answer or a disconnect clears it, so ReadyToCreateOrJoin stays false meanwhile.
 */
#include "online/rooms/service_room_client.h"

namespace online {

ServiceRoomClient::ServiceRoomClient() { net_.AddTarget(this); }

ServiceRoomClient::~ServiceRoomClient() { net_.RemoveTarget(this); }

void ServiceRoomClient::Disconnect() {
  entering_ = false;
  net_.Disconnect();
}

void ServiceRoomClient::CreateRoom(const std::string& name, int32_t max_players, bool visible, uint32_t player_ttl_ms) {
  // Raised before the call, so that a failure reported from within it can still clear the flag.
  entering_ = true;
  // An empty room goes with its last member.
  net_.CreateRoom(name, max_players, visible, player_ttl_ms, 0);
}

void ServiceRoomClient::JoinRoom(const std::string& name) {
  entering_ = true;
  net_.JoinRoom(name);
}

void ServiceRoomClient::JoinRandomOrCreate(int32_t max_players, uint32_t player_ttl_ms) {
  entering_ = true;
  net_.JoinRandomOrCreate(max_players, player_ttl_ms);
}

}  // namespace online

// The room manager's room operations and the server clock.
#include "online/rooms/room_manager.h"
#include "online/rooms/service_room_client.h"

#include "platform/engine/engine.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/hub/world.h"

namespace {

net::RoomServiceClient* Net() { return RoomManager::Client ? RoomManager::Client->Net() : nullptr; }

// The create and join requests are not part of RoomClient, hence the cast. It yields null for a
// missing client as well as for a different kind of client, and the requests below then return
// false.
online::ServiceRoomClient* Service() { return dynamic_cast<online::ServiceRoomClient*>(RoomManager::Client.get()); }

}  // namespace

void RoomManager::Connect(const std::string& nickname) {
  const World* world = World::getInstance();
  const BackendLogin* backend = world ? world->context().backend : nullptr;
  // The nickname goes into the log line only; the service receives the session token.
  auto client = std::make_unique<online::ServiceRoomClient>();
  net::RoomConnectOptions options;
  options.host = settings.host;
  options.port = settings.port;
  options.app_id = settings.app_id;
  options.version = settings.version;
  // Without a session the service refuses the link, and the lobby hears why.
  options.token = backend ? backend->session() : std::string();
  Debug::Log("Raumdienst: verbinde " + nickname + " mit " + settings.host + ":" + std::to_string(settings.port));
  client->Connect(std::move(options));
  // Destroys the previous client together with its callback targets. The new one starts with only
  // itself as target, so screens must call AddTarget after Connect, not before.
  Client = std::move(client);
  // Drops the cached time, so that a later read in this same frame asks the new client's clock.
  frame_ = -1;
}

bool RoomManager::Connected() { return Client && Client->IsConnected(); }
bool RoomManager::InRoom() { return Client && Client->InRoom(); }
bool RoomManager::ReadyToCreateOrJoin() { return Client && Client->ReadyToCreateOrJoin(); }

bool RoomManager::CreateRoom(int32_t maxPlayers, bool visible, const std::string& name) {
  // True means that the request was handed to the client, not that a room exists; the outcome
  // arrives later through the callbacks. The two join methods below work the same way.
  online::ServiceRoomClient* client = Service();
  if (!client || !client->IsConnected()) return false;
  client->CreateRoom(name, maxPlayers, visible, settings.player_ttl_ms);
  return true;
}

bool RoomManager::JoinRoom(const std::string& name) {
  online::ServiceRoomClient* client = Service();
  if (!client || !client->IsConnected()) return false;
  client->JoinRoom(name);
  return true;
}

bool RoomManager::JoinOrCreateRoom(int32_t maxPlayers) {
  online::ServiceRoomClient* client = Service();
  if (!client || !client->IsConnected()) return false;
  client->JoinRandomOrCreate(maxPlayers, settings.player_ttl_ms);
  return true;
}

bool RoomManager::LeaveRoom() {
  // Needs only the RoomClient interface, so there is no cast and no connection test; true says
  // just that there was a client.
  if (!Client) return false;
  Client->LeaveRoom();
  return true;
}

bool RoomManager::Disconnect() {
  if (!Client) return false;
  Client->Disconnect();
  return true;
}

void RoomManager::AddTarget(net::RoomCallbacks* target) {
  // Without a client the target is dropped, not remembered for a later one.
  if (net::RoomServiceClient* net = Net()) net->AddTarget(target);
}

void RoomManager::RemoveTarget(net::RoomCallbacks* target) {
  if (net::RoomServiceClient* net = Net()) net->RemoveTarget(target);
}

uint32_t RoomManager::ServerTimestamp() {
  net::RoomServiceClient* net = Net();
  return net ? net->ServerTimestamp() : 0;
}

double RoomManager::Time() {
  const engine::Engine* e = engine::Engine::Current();
  const int64_t frame = e ? e->clock().frame() : -1;
  // The first reader in a frame fixes the value for the rest. If frame 120 first reads 90500 ms,
  // later calls in frame 120 also get 90.5, even when the server clock has moved on. Without an
  // engine frame is -1, and the value is computed anew on each call.
  if (frame >= 0 && frame == frame_) return frametime_;
  // Unsigned: the seconds keep growing past 2^31 ms.
  frametime_ = static_cast<double>(ServerTimestamp()) / 1000.0;
  frame_ = frame;
  return frametime_;
}

bool RoomManager::IsMasterClient() {
  net::RoomServiceClient* net = Net();
  return net && net->IsMasterClient();
}

const net::RoomInfo* RoomManager::Room() {
  net::RoomServiceClient* net = Net();
  // Points into the client's own data, so use it at once and do not keep it across a Connect. Null
  // outside a room, which the methods below rely on as their room test.
  return net && net->InRoom() ? &net->Room() : nullptr;
}

std::vector<net::RoomMember> RoomManager::PlayerList() {
  const net::RoomInfo* room = Room();
  // A copy, so the caller may keep it while the room's membership changes.
  return room ? room->members : std::vector<net::RoomMember>{};
}

int32_t RoomManager::PlayerCount() {
  const net::RoomInfo* room = Room();
  return room ? static_cast<int32_t>(room->members.size()) : 0;
}

const net::RoomMember* RoomManager::LocalPlayer() {
  const net::RoomInfo* room = Room();
  if (!room) return nullptr;
  // Net() cannot be null here, since Room() has just returned a room through it.
  const int32_t actor = Net()->LocalActor();
  for (const net::RoomMember& member : room->members) {
    // The address lies inside the room's member list and holds only while that list stays
    // unchanged.
    if (member.actor == actor) return &member;
  }
  return nullptr;
}

void RoomManager::SetRoomProperties(const nlohmann::json& props) {
  // Outside a room the change is dropped without a message, as in the two setters that follow.
  if (net::RoomServiceClient* net = Net(); net && net->InRoom()) net->SetRoomProperties(props);
}

void RoomManager::SetPlayerProperties(const nlohmann::json& props) {
  if (net::RoomServiceClient* net = Net(); net && net->InRoom()) net->SetPlayerProperties(props);
}

void RoomManager::SetRoomState(std::optional<bool> visible, std::optional<bool> open) {
  if (net::RoomServiceClient* net = Net(); net && net->InRoom()) net->SetRoomState(visible, open);
}

void RoomManager::RaiseToAll(int32_t code) {
  // This test also covers the missing client, which is why Net() can be used directly on the next
  // line.
  if (!IsMasterClient()) return;
  Net()->RaiseEvent(code);
}

void RoomManager::SendGameStarted() { RaiseToAll(static_cast<int32_t>(RoomEventCode::StartGame)); }
void RoomManager::CloseGame() { RaiseToAll(static_cast<int32_t>(RoomEventCode::CloseGame)); }
void RoomManager::MakeVisible() { RaiseToAll(static_cast<int32_t>(RoomEventCode::MakeVisible)); }

void RoomManager::Kick(const net::RoomMember& member) {
  net::RoomServiceClient* net = Net();
  if (!net) return;
  Debug::Log("Kicke " + member.nickname);
  // The list restricts delivery to this one actor; RaiseToAll passes none.
  net->RaiseEvent(static_cast<int32_t>(RoomEventCode::Kick), {member.actor});
}

#pragma once
// Who a room connection is, from the game backend: its session gives the account, the
// account its display name; display names also tell whose name a room name is.
#include "server/backend_service.h"
#include "server/rooms/room_service.h"
#include "server/storage/storage.h"

namespace server::rooms {

SessionCheck BackendSessions(BackendService& backend, Storage& storage);
NameOwner DisplayNameOwners(Storage& storage);

}  // namespace server::rooms

/*
 * Builds the room service's two lookups: session token to account identity, and case-folded room
 * name to the account whose display name it is.
 */
#include "server/rooms/room_identity.h"

#include "server/text_rules.h"

namespace server::rooms {

SessionCheck BackendSessions(BackendService& backend, Storage& storage) {
  // Captures by reference, so backend and storage must outlive the returned callback.
  return [&backend, &storage](std::string_view token) -> std::optional<Identity> {
    const auto account = backend.CheckSession(token);
    if (!account) return std::nullopt;
    const auto record = storage.FindAccount(*account);
    if (!record) return std::nullopt;
    return Identity{record->id, record->display_name};
  };
}

NameOwner DisplayNameOwners(Storage& storage) {
  return [&storage](std::string_view room_name) { return storage.FindAccountByDisplayName(FoldCase(room_name)); };
}

}  // namespace server::rooms

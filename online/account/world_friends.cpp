// The hub's friend questions and the invitation of the friends screens, on the account
// layer's cached lists.
#include <algorithm>

#include "online/account/backend_manager.h"
#include "online/account/invite_answers.h"
#include "shell/debug.h"
#include "shell/hub/world.h"
#include "shell/popups/popup_alert_data.h"

namespace wire = net::wire;

namespace {

// The pointer leads into BackendManager::friends and is good only until that list is changed or
// replaced, which each reload from the server does. Callers should use it at once or copy the
// entry.
const wire::FriendEntry* CachedById(const std::string& backend_id) {
  const auto& list = BackendManager::friends;
  const auto it = std::find_if(list.begin(), list.end(), [&](const wire::FriendEntry& f) { return f.backendId == backend_id; });
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

// Takes the first friend with that display name. The entry is copied, so aktFriend outlives a
// reload of the list; an unknown name leaves the previous aktFriend in place.
void World::SetAktFriend(const std::string& name) {
  const auto& list = BackendManager::friends;
  const auto it = std::find_if(list.begin(), list.end(), [&](const wire::FriendEntry& f) { return f.displayName == name; });
  if (it != list.end()) aktFriend = std::make_shared<const wire::FriendEntry>(*it);
}

// Blocked friends stay on the friends list and are known only by their tag, so leaving them out
// takes a count over the entries.
int World::GetFriendCount(bool withBlocked) const {
  const auto& list = BackendManager::friends;
  if (withBlocked) return static_cast<int>(list.size());
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const wire::FriendEntry& f) { return !BackendManager::IsBlocked(f); }));
}

// Without a record the name alone is looked up, and the answer is false while there is no manager.
// With a record the name argument is not used: the tag of the cached entry is tested first, then
// the list of blocked names, which also covers players who are not friends.
bool World::IsBlocked(const wire::FriendEntry* friend_record, const std::string& name) const {
  if (!friend_record) {
    const BackendManager* manager = BackendManager::Instance();
    return manager && manager->IsBlocked(name);
  }
  const wire::FriendEntry* cached = CachedById(friend_record->backendId);
  if (cached && BackendManager::IsBlocked(*cached)) return true;
  const auto& names = BackendManager::blocked;
  return std::find(names.begin(), names.end(), friend_record->displayName) != names.end();
}

// Clears the local traces only: the cached entry and the blocked name. WriteBlocked comes last so
// that it works on the list without the name. The removal at the server is
// BackendManager::RemoveFriend.
void World::RemoveFriend(const wire::FriendEntry& friend_record) {
  auto& list = BackendManager::friends;
  const auto it = std::find_if(list.begin(), list.end(), [&](const wire::FriendEntry& f) { return f.backendId == friend_record.backendId; });
  if (it != list.end()) list.erase(it);
  auto& names = BackendManager::blocked;
  const auto name = std::find(names.begin(), names.end(), friend_record.displayName);
  if (name != names.end()) names.erase(name);
  if (BackendManager* manager = BackendManager::Instance()) manager->WriteBlocked();
}

bool World::IsFriend(const std::string& backend_id) const { return CachedById(backend_id) != nullptr; }

const wire::FriendEntry* World::GetFriend(const std::string& backend_id) const { return CachedById(backend_id); }

void World::SendInvite(const std::string& backend_id) {
  BackendManager* manager = BackendManager::Instance();
  if (!manager) return;
  // Held until the answer: PushOK and PushError both lift it as their first step.
  SetTouchBlock(true);
  // The answer may come after this frame's screens are gone: the hub takes it.
  manager->SendInvite(
      backend_id, [] { if (World* w = World::getInstance()) w->PushOK(); },
      [](const net::BackendError* error) { if (World* w = World::getInstance()) w->PushError(error); });
}

void World::PushOK() {
  SetTouchBlock(false);
  makeAlert(0, "", "Friends_InviteSent", true, PopupAlertData::OK_BUTTON);
}

// A null error still gives an alert, as InviteAlertKey answers it with "BACKEND_ERROR". A code
// without a text of its own is only logged.
void World::PushError(const net::BackendError* error) {
  SetTouchBlock(false);
  if (error) Debug::LogAPP("Einladung fehlgeschlagen: " + std::to_string(error->code) + " " + error->error + " " + error->message);
  const std::string_view key = online::InviteAlertKey(error);
  if (!key.empty()) makeAlert(0, "", key, true, PopupAlertData::OK_BUTTON);
}

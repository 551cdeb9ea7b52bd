// Friends, ignoring, and the account screen's operations.
#include <algorithm>

#include "online/account/backend_manager.h"
#include "platform/engine/settings_store.h"
#include "shell/debug.h"

namespace wire = net::wire;
using net::BackendCode;
using net::BackendError;

// Adds by backend id. Both outcomes reach the listeners as ADD_PLAYER, with a null error for
// success. The cached friends list is not reloaded here.
void BackendManager::AddFriend(const std::string& backend_id) {
  if (!HasInternet()) return Raise(NO_INTERNET, nullptr);
  client_->Call(wire::FriendAddRequest{backend_id, std::nullopt}, [this](const wire::Empty&) { Raise(ADD_PLAYER, nullptr); },
                [this](const BackendError& e) { Raise(ADD_PLAYER, &e); });
}

// Adds by name instead of id. With withError a success is raised as TRY_ADD_PLAYER and the work
// ends there. Without it nothing is raised for the answer: the friends list is fetched again and,
// if shouldIgnore is set, the name is then ignored.
void BackendManager::TryAddFriend(const std::string& name, bool withError, bool shouldIgnore) {
  if (!HasInternet()) return Raise(NO_INTERNET, nullptr);
  client_->Call(
      wire::FriendAddRequest{std::nullopt, name},
      [this, name, withError, shouldIgnore](const wire::Empty&) {
        if (withError) return Raise(TRY_ADD_PLAYER, nullptr);
        client_->Call(
            wire::FriendsListRequest{},
            [this, name, shouldIgnore](const wire::FriendsAnswer& a) {
              // IgnoreFriend runs only once the fresh list, which the server built after the add,
              // has replaced the cached one.
              friends = a.friends;
              if (shouldIgnore) IgnoreFriend(name);
            },
            [](const BackendError& e) { Debug::LogAPP("Freundesliste nicht geladen: " + e.message); });
      },
      [this, name, withError, shouldIgnore](const BackendError& e) {
        Debug::LogAPP("Freund nicht hinzugefuegt: " + e.message);
        if (withError) Raise(TRY_ADD_PLAYER, &e);
        // AlreadyFriends means the wanted state is there although the add was refused, so the
        // ignoring goes ahead, whatever withError says. Any other error stops here.
        if (e.Is(BackendCode::AlreadyFriends) && shouldIgnore) IgnoreFriend(name);
      });
}

void BackendManager::IgnoreFriend(const std::string& name) { TagBlocked(name); }

// Tags the friend at the server with TAG_BLOCKED. With withError both outcomes are raised as
// BLOCKED_PLAYER; without it a success reloads the friends list, so that the cached entry carries
// the new tag, and a failure is only logged.
void BackendManager::MarkFriendBlocked(const wire::FriendEntry& friend_record, bool withError) {
  client_->Call(
      wire::FriendTagsRequest{friend_record.backendId, {std::string(TAG_BLOCKED)}},
      [this, withError](const wire::Empty&) {
        if (withError) return Raise(BLOCKED_PLAYER, nullptr);
        client_->Call(wire::FriendsListRequest{}, [](const wire::FriendsAnswer& a) { friends = a.friends; }, nullptr);
      },
      [this, withError](const BackendError& e) {
        Debug::LogAPP("Markierung fehlgeschlagen: " + e.message);
        if (withError) Raise(BLOCKED_PLAYER, &e);
      });
}

// Removes the friend at the server only and raises REMOVE_PLAYER. The cached entry and the blocked
// name are taken out by World::RemoveFriend.
void BackendManager::RemoveFriend(const wire::FriendEntry& friend_record) {
  if (!HasInternet()) return Raise(NO_INTERNET, nullptr);
  client_->Call(wire::FriendRemoveRequest{friend_record.backendId}, [this](const wire::Empty&) { Raise(REMOVE_PLAYER, nullptr); },
                [this](const BackendError& e) { Raise(REMOVE_PLAYER, &e); });
}

// Works as a switch with four cases: a blocked friend is removed, an unblocked friend is tagged, a
// blocked name that is no friend is released, and a stranger is added and then tagged. Listeners
// tell the direction by the event: REMOVE_PLAYER or BLOCKED_PLAYER.
void BackendManager::BlockFriend(const wire::FriendEntry& friend_record) {
  if (!HasInternet()) return Raise(NO_INTERNET, nullptr);
  const auto cached = std::find_if(friends.begin(), friends.end(),
                                   [&](const wire::FriendEntry& f) { return f.backendId == friend_record.backendId; });
  // The tags are read from the cached entry, not from the caller's record, which may be an older
  // copy; the record only supplies the id and the name.
  if (cached != friends.end() && BackendManager::IsBlocked(*cached)) {
    RemoveFriend(friend_record);
    return;
  }
  if (cached != friends.end()) {
    MarkFriendBlocked(friend_record, true);
    SetBlockedStatus(friend_record.displayName, true);
    return;
  }
  // Not a friend but on the block list: unignoring takes the name off and answers as a
  // removal would (code 1), instead of adding and ignoring him once more.
  if (std::find(blocked.begin(), blocked.end(), friend_record.displayName) != blocked.end()) {
    SetBlockedStatus(friend_record.displayName, false);
    Raise(REMOVE_PLAYER, nullptr);
    return;
  }
  // The tag belongs to a friend entry, so a stranger has to be added before he can be tagged, and
  // the tagging waits in the success handler. The record is captured by copy because the caller's
  // reference may be gone when the answer comes.
  client_->Call(
      wire::FriendAddRequest{friend_record.backendId, std::nullopt},
      [this, friend_record](const wire::Empty&) {
        MarkFriendBlocked(friend_record, true);
        SetBlockedStatus(friend_record.displayName, true);
      },
      [this](const BackendError& e) {
        Debug::LogAPP("Ignorieren fehlgeschlagen: " + e.message);
        // Raised as BLOCKED_PLAYER, not ADD_PLAYER: the player asked to ignore someone, and the
        // add was only a step towards it.
        Raise(BLOCKED_PLAYER, &e);
      });
}

// Needs a known backend id besides the connection. If either is missing, NO_INTERNET is raised and
// neither ok nor error is called, so a caller must not wait for one of them alone.
void BackendManager::RegisterUser(const wire::LinkRequest& request, std::function<void()> ok,
                                  std::function<void(const BackendError&)> error) {
  if (!HasInternet() || backendId_.empty()) return Raise(NO_INTERNET, nullptr);
  client_->Call(request, [ok](const wire::Empty&) { ok(); }, [error](const BackendError& e) { error(e); });
}

// Being offline is reported through error with a null pointer, so the handler has to test the
// pointer before reading a message.
void BackendManager::UpdateUserData(const std::map<std::string, std::string>& values, std::function<void()> ok,
                                    std::function<void(const BackendError*)> error) {
  if (!HasInternet()) return error(nullptr);
  client_->Call(wire::UserDataUpdateRequest{values, std::nullopt}, [ok](const wire::Empty&) { ok(); },
                [error](const BackendError& e) { error(&e); });
}

// ok receives the name from the server's answer, not the one that was asked for. There is no
// connection check here, unlike in the neighbouring calls.
void BackendManager::SetNewDisplayName(const std::string& name, std::function<void(const std::string&)> ok,
                                       std::function<void(const BackendError&)> error) {
  client_->Call(wire::DisplayNameRequest{name}, [ok](const wire::DisplayNameAnswer& a) { ok(a.displayName); },
                [error](const BackendError& e) { error(e); });
}

// The stored login is forgotten only after the server has confirmed the deletion; a refusal leaves
// it in place. Both outcomes lift the touch block.
void BackendManager::DeleteTitleAccount() {
  client_->Call(
      wire::DeleteAccountRequest{},
      [this](const wire::Empty&) {
        setup_.hooks.touchBlock(false);
        ForgetStoredLogin();
        // The server drops the device link with the account, so this unlink is refused
        // for want of a session; either way the client forgets the session afterwards.
        client_->Call(
            wire::UnlinkCustomIdRequest{deviceID_}, [this](const wire::Empty&) { client_->ForgetCredentials(); },
            [this](const BackendError& e) {
              Debug::LogAPP("Geraet nicht abgemeldet: " + std::to_string(e.code));
              client_->ForgetCredentials();
            });
        // Does not depend on the unlink's answer: the account is already gone, whatever becomes of
        // the device link.
        DeleteAccountOK();
      },
      [this](const BackendError& e) {
        Debug::LogAPP("Konto nicht geloescht: " + e.message);
        setup_.hooks.touchBlock(false);
      });
}

void BackendManager::DeleteAccountOK() {
  // Each OK brings the alert back: the run ends on it.
  setup_.hooks.alert("BACKEND_ACCDELETEDTEXT", [this] { DeleteAccountOK(); });
}

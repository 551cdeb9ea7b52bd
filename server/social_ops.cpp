// Player data and friends.
#include <algorithm>
#include <set>

#include "server/backend_service.h"
#include "server/op_failures.h"
#include "server/text_rules.h"

namespace server {
namespace {

namespace wire = net::wire;

// The error texts below spell these limits out again ("1 to 10 keys", "at most 32", "at most 8"),
// so a number and its text have to change together.
constexpr size_t kMaxKeysPerWrite = 10;
constexpr size_t kMaxKeysPerRead = 32;
// 16384, compared with std::string::size(), so it counts bytes and not characters.
constexpr size_t kMaxValueBytes = 16 * 1024;
constexpr size_t kMaxTags = 8;
constexpr size_t kMaxTagBytes = 32;

// The friend an add names: by backend id or by display name, exactly one of them.
Outcome<std::string> FriendOf(ServiceCore& core, const wire::FriendAddRequest& r) {
  // The two flags are equal when both fields are given and when neither is, which are the two
  // refused cases. A field that is given but empty gets past here and is refused below.
  if (r.backendId.has_value() == r.displayName.has_value()) return InvalidField("backendId", "give an id or a name");
  if (r.backendId) {
    // The length is tested first, so an empty or overlong id is refused without a storage query.
    if (r.backendId->empty() || r.backendId->size() > 64 || !core.storage.FindAccount(*r.backendId)) return NoSuchPlayer();
    return *r.backendId;
  }
  if (r.displayName->empty() || r.displayName->size() > 128) return InvalidField("displayName", "not a name");
  // Storage looks the name up in its folded column, so the folded form has to be passed.
  const auto id = core.storage.FindAccountByDisplayName(FoldCase(*r.displayName));
  if (!id) return NoSuchPlayer();
  return *id;
}

}  // namespace

// The handlers keep a reference to the ServiceCore itself, not to the local name core, so they
// stay usable after this returns for as long as that object lives.
void RegisterSocialOps(BackendService& service) {
  ServiceCore& core = service.core();

  service.Register<wire::UserDataUpdateRequest>(false, [&core](const CallContext& context, wire::UserDataUpdateRequest& r)
                                                           -> Outcome<wire::Empty> {
    if (r.data.empty() || r.data.size() > kMaxKeysPerWrite) return InvalidField("data", "1 to 10 keys");
    // Without a permission the values are stored as private.
    const bool is_public = r.permission.has_value() && *r.permission == "public";
    if (r.permission && !is_public && *r.permission != "private") return InvalidField("permission", "public or private");
    // The entries are checked before the write, so one bad key or value leaves the stored data
    // untouched.
    for (const auto& [key, value] : r.data) {
      // This key failed the check and may hold anything, so it goes through CleanText before it is
      // echoed.
      if (!ValidDataKey(key)) return InvalidField("data." + CleanText(key, 64), "not a key");
      if (value.size() > kMaxValueBytes) return InvalidField("data." + key, "too long");
    }
    // An empty key list reads the whole account, and false takes the private values in too.
    const auto existing = core.storage.ReadUserData(context.account, {}, false);
    // Overwritten keys cost nothing: with a limit of 20 and 18 stored, 3 keys of which 1 exists
    // add 2 and fit, while 3 new keys make 21 and are refused.
    const size_t added = static_cast<size_t>(std::count_if(r.data.begin(), r.data.end(), [&](const auto& item) {
      return !existing.contains(item.first);
    }));
    if (existing.size() + added > static_cast<size_t>(core.options.max_user_data_keys)) {
      return InvalidField("data", "too many keys on the account");
    }
    // is_public goes to each key of the request, so rewriting an existing key also resets its
    // visibility.
    core.storage.WriteUserData(context.account, r.data, is_public);
    return wire::Empty{};
  });

  service.Register<wire::UserDataGetRequest>(false, [&core](const CallContext& context, wire::UserDataGetRequest& r)
                                                        -> Outcome<wire::UserDataAnswer> {
    // No list and an empty list mean the same: storage then returns every key the caller may see.
    const std::vector<std::string> keys = r.keys.value_or(std::vector<std::string>{});
    if (keys.size() > kMaxKeysPerRead) return InvalidField("keys", "at most 32");
    for (const std::string& key : keys) {
      if (!ValidDataKey(key)) return InvalidField("keys", "not a key");
    }
    const std::string owner = r.backendId.value_or(context.account);
    const bool own = owner == context.account;
    if (!own && (owner.empty() || owner.size() > 64 || !core.storage.FindAccount(owner))) return NoSuchPlayer();
    wire::UserDataAnswer answer;
    // For another player's account storage skips private values, so a private key is simply absent
    // from the answer, just like one that does not exist.
    for (auto& [key, stored] : core.storage.ReadUserData(owner, keys, !own)) {
      answer.data[key] = wire::UserDataRecord{stored.value, stored.is_public ? "public" : "private"};
    }
    return answer;
  });

  service.Register<wire::FriendsListRequest>(false, [&core](const CallContext& context, wire::FriendsListRequest&)
                                                        -> Outcome<wire::FriendsAnswer> {
    wire::FriendsAnswer answer;
    for (FriendRecord& record : core.storage.ListFriends(context.account)) {
      // The name is needed twice and is copied; the tags are used once and can be moved.
      answer.friends.push_back(wire::FriendEntry{record.id, record.display_name, std::move(record.tags),
                                                 wire::Profile{record.display_name, record.avatar_url}});
    }
    return answer;
  });

  service.Register<wire::FriendAddRequest>(false, [&core](const CallContext& context, wire::FriendAddRequest& r)
                                                      -> Outcome<wire::Empty> {
    auto target = FriendOf(core, r);
    if (auto* failure = std::get_if<Failure>(&target)) return *failure;
    // id refers into target, which has to stay alive until the end of the handler.
    const std::string& id = std::get<std::string>(target);
    // Tested after FriendOf, so callers who give their own display name are caught as well.
    if (id == context.account) return InvalidField("backendId", "that is you");
    if (core.storage.ListFriends(context.account).size() >= static_cast<size_t>(core.options.max_friends)) {
      return InvalidField("backendId", "the friend list is full");
    }
    switch (core.storage.AddFriend(context.account, id)) {
      case FriendOutcome::Added:
        return wire::Empty{};
      case FriendOutcome::AlreadyFriends:
        return Failure{net::BackendCode::AlreadyFriends, "You are already friends.", {}};
      case FriendOutcome::NoAccount:
        // FriendOf found the account, but it can be deleted before AddFriend runs; that case ends
        // in the same answer as an unknown player.
        break;
    }
    return NoSuchPlayer();
  });

  service.Register<wire::FriendRemoveRequest>(false, [&core](const CallContext& context, wire::FriendRemoveRequest& r)
                                                         -> Outcome<wire::Empty> {
    // An unknown id and a player who is not a friend get the same answer, since in both cases no
    // row was removed.
    if (!core.storage.RemoveFriend(context.account, r.backendId)) return NoSuchPlayer();
    return wire::Empty{};
  });

  service.Register<wire::FriendTagsRequest>(false, [&core](const CallContext& context, wire::FriendTagsRequest& r)
                                                       -> Outcome<wire::Empty> {
    if (r.tags.size() > kMaxTags) return InvalidField("tags", "at most 8");
    for (const std::string& tag : r.tags) {
      if (tag.size() > kMaxTagBytes || HasControlCharacters(tag)) return InvalidField("tags", "not a tag");
    }
    // The list replaces the friend's former tags, so sending an empty one clears them.
    if (!core.storage.SetFriendTags(context.account, r.backendId, r.tags)) return NoSuchPlayer();
    return wire::Empty{};
  });
}

}  // namespace server

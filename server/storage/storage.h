#pragma once
// Everything quintra-server keeps, behind one interface: each method is one atomic step
// (its own transaction), safe to call from any worker thread at once. The SQLite form is
// the single-machine default; a PostgreSQL form would implement the same methods
// (docs/architecture.md). Text keys that compare without case arrive folded already.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct AccountRecord {
  std::string id;
  std::string display_name;
  std::string avatar_url;
  std::string username;  // empty until linked
  std::string email;
  std::string password_hash;
};

struct StoredValue {
  std::string value;
  bool is_public = false;
};

struct FriendRecord {
  std::string id;
  std::string display_name;
  std::string avatar_url;
  std::vector<std::string> tags;
};

struct StatRecord {
  std::string name;
  int32_t value = 0;
  std::string period;  // the week or month a periodic statistic counts for; else empty
};

struct RankedRecord {
  int32_t position = 0;
  std::string id;
  std::string display_name;
  std::string avatar_url;
  int32_t value = 0;
};

struct QueuedPush {
  int64_t id = 0;
  std::string title;
  std::string body;
  std::string data;  // JSON text of the message's data; empty: none
};

enum class LinkOutcome { Linked, AlreadyLinked, UsernameTaken, EmailTaken, NoAccount };
enum class NameOutcome { Set, Taken, NoAccount };
enum class FriendOutcome { Added, AlreadyFriends, NoAccount };

class Storage {
 public:
  virtual ~Storage() = default;

  // Accounts. Ids are made by the caller (random); a device key is a hash of the
  // device id, never the id itself.
  virtual std::optional<AccountRecord> FindAccount(const std::string& id) = 0;
  virtual std::optional<std::string> FindAccountByUsername(const std::string& username_folded) = 0;
  virtual std::optional<std::string> FindAccountByDisplayName(const std::string& name_folded) = 0;
  // The account of a device key, made with new_id and new_name when there is none.
  // Second: whether it was made now.
  virtual std::pair<std::string, bool> FindOrCreateDeviceAccount(const std::string& device_key, const std::string& new_id,
                                                                 const std::string& new_name, int64_t now) = 0;
  virtual bool IsDeletedUsername(const std::string& username_folded) = 0;
  virtual LinkOutcome LinkUsername(const std::string& id, const std::string& username, const std::string& username_folded,
                                   const std::string& email, const std::string& email_folded,
                                   const std::string& password_hash) = 0;
  virtual bool UnlinkDevice(const std::string& id, const std::string& device_key) = 0;
  // Erases the account and everything that names it; its user name stays reserved as
  // deleted.
  virtual void DeleteAccount(const std::string& id) = 0;
  virtual NameOutcome SetDisplayName(const std::string& id, const std::string& name, const std::string& name_folded) = 0;
  virtual void SetAvatar(const std::string& id, const std::string& avatar_url) = 0;

  // Sessions, by the hash of their token.
  virtual void CreateSession(const std::string& token_hash, const std::string& id, int64_t expires_at) = 0;
  // The account of a live session; nothing when unknown, expired or its account is gone.
  virtual std::optional<std::string> SessionAccount(const std::string& token_hash, int64_t now) = 0;
  virtual void DropExpired(int64_t now) = 0;

  // Player data.
  virtual void WriteUserData(const std::string& id, const std::map<std::string, std::string>& values, bool is_public) = 0;
  virtual size_t CountUserData(const std::string& id) = 0;
  // keys empty: all; public_only: another player reads.
  virtual std::map<std::string, StoredValue> ReadUserData(const std::string& id, const std::vector<std::string>& keys,
                                                          bool public_only) = 0;

  // Friends: one direction, the owner's list.
  virtual FriendOutcome AddFriend(const std::string& id, const std::string& friend_id) = 0;
  virtual bool RemoveFriend(const std::string& id, const std::string& friend_id) = 0;
  virtual bool SetFriendTags(const std::string& id, const std::string& friend_id, const std::vector<std::string>& tags) = 0;
  virtual std::vector<FriendRecord> ListFriends(const std::string& id) = 0;

  // Statistics.
  virtual std::vector<StatRecord> ReadStats(const std::string& id) = 0;
  virtual void WriteStats(const std::string& id, const std::vector<StatRecord>& stats) = 0;
  // Holders of the statistic in that period, highest first, ties by age of the account.
  virtual std::vector<RankedRecord> RankTop(const std::string& name, const std::string& period, int32_t start,
                                            int32_t max) = 0;
  // The window of `max` holders with id in its middle; the last `max` when id holds none.
  virtual std::vector<RankedRecord> RankAround(const std::string& name, const std::string& period, const std::string& id,
                                               int32_t max) = 0;

  // Push tokens and their queues.
  virtual void RegisterPushToken(const std::string& id, const std::string& token) = 0;
  virtual std::vector<std::string> PushTokens(const std::string& id) = 0;
  virtual bool OwnsPushToken(const std::string& id, const std::string& token) = 0;
  // The new message's id (message.id is not read); nothing when the token's queue holds
  // max_queued already.
  virtual std::optional<int64_t> QueuePush(const std::string& token, const QueuedPush& message, int64_t expires_at,
                                           int max_queued) = 0;
  virtual std::vector<QueuedPush> ReadPushes(const std::string& token, int64_t after, int64_t now, int max) = 0;
  // Drops the token's messages up to that id: its poller has them.
  virtual void DropDeliveredPushes(const std::string& token, int64_t up_to) = 0;
};

}  // namespace server

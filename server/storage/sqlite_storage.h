#pragma once
// The storage in one SQLite file (WAL): every worker thread gets a connection of its own
// with its prepared statements; every value goes in as a bound parameter.
#include <filesystem>
#include <map>
#include <memory>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <vector>
#include <string_view>
#include <thread>
#include <utility>

#include "server/storage/rank_boards.h"
#include "server/storage/storage.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace server {

class SqliteStorage final : public Storage {
 public:
  // Opens or creates the file and brings its schema up to date; throws on failure.
  explicit SqliteStorage(std::filesystem::path file);
  ~SqliteStorage() override;

  std::optional<AccountRecord> FindAccount(const std::string& id) override;
  std::optional<std::string> FindAccountByUsername(const std::string& username_folded) override;
  std::optional<std::string> FindAccountByDisplayName(const std::string& name_folded) override;
  std::pair<std::string, bool> FindOrCreateDeviceAccount(const std::string& device_key, const std::string& new_id,
                                                         const std::string& new_name, int64_t now) override;
  bool IsDeletedUsername(const std::string& username_folded) override;
  LinkOutcome LinkUsername(const std::string& id, const std::string& username, const std::string& username_folded,
                           const std::string& email, const std::string& email_folded,
                           const std::string& password_hash) override;
  bool UnlinkDevice(const std::string& id, const std::string& device_key) override;
  void DeleteAccount(const std::string& id) override;
  NameOutcome SetDisplayName(const std::string& id, const std::string& name, const std::string& name_folded) override;
  void SetAvatar(const std::string& id, const std::string& avatar_url) override;

  void CreateSession(const std::string& token_hash, const std::string& id, int64_t expires_at) override;
  std::optional<std::string> SessionAccount(const std::string& token_hash, int64_t now) override;
  void DropExpired(int64_t now) override;

  void WriteUserData(const std::string& id, const std::map<std::string, std::string>& values, bool is_public) override;
  size_t CountUserData(const std::string& id) override;
  std::map<std::string, StoredValue> ReadUserData(const std::string& id, const std::vector<std::string>& keys,
                                                  bool public_only) override;

  FriendOutcome AddFriend(const std::string& id, const std::string& friend_id) override;
  bool RemoveFriend(const std::string& id, const std::string& friend_id) override;
  bool SetFriendTags(const std::string& id, const std::string& friend_id, const std::vector<std::string>& tags) override;
  std::vector<FriendRecord> ListFriends(const std::string& id) override;

  std::vector<StatRecord> ReadStats(const std::string& id) override;
  void WriteStats(const std::string& id, const std::vector<StatRecord>& stats) override;
  std::vector<RankedRecord> RankTop(const std::string& name, const std::string& period, int32_t start,
                                    int32_t max) override;
  std::vector<RankedRecord> RankAround(const std::string& name, const std::string& period, const std::string& id,
                                       int32_t max) override;

  void RegisterPushToken(const std::string& id, const std::string& token) override;
  std::vector<std::string> PushTokens(const std::string& id) override;
  bool OwnsPushToken(const std::string& id, const std::string& token) override;
  std::optional<int64_t> QueuePush(const std::string& token, const QueuedPush& message, int64_t expires_at,
                                   int max_queued) override;
  std::vector<QueuedPush> ReadPushes(const std::string& token, int64_t after, int64_t now, int max) override;
  void DropDeliveredPushes(const std::string& token, int64_t up_to) override;

 public:
  // A prepared statement in use; reset when it goes, so no half-read result keeps the
  // connection's read snapshot open.
  class Query {
   public:
    explicit Query(SQLite::Statement& statement) : s_(&statement) {}
    Query(Query&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
    Query& operator=(Query&&) = delete;
    ~Query();
    template <class T>
    void bind(int index, const T& value);
    bool executeStep();
    int exec();
    std::string text(int index) const;
    int64_t int64(int index) const;
    int32_t int32(int index) const;

   private:
    SQLite::Statement* s_;
  };

 private:
  struct Connection;
  class Write;
  Connection& Local();
  // The connection's prepared statement for sql, unbound.
  Query Prepare(Connection& c, std::string_view sql);
  // One statement as a write of its own; the rows it changed.
  template <class... Values>
  int WriteOne(std::string_view sql, const Values&... values);
  std::optional<int64_t> RowOf(Connection& c, const std::string& id);

  std::vector<RankedRecord> QueryRanks(const std::string& name, const std::string& period, int32_t start, int32_t max);
  // After a write a board's first page may show: the cached pages are no longer current.
  void BoardsChanged();
  // Each statistic's entry of the account at row, as it stands in this transaction.
  std::map<std::string, RankEntry> EntriesOf(Connection& c, int64_t row);
  // Commits a write the rank boards already show; if that fails they drop what it touched.
  void CommitRanked(Write& transaction, const std::map<std::string, RankEntry>& touched);

  std::filesystem::path file_;
  const uint64_t serial_;  // tells this storage's connections from an earlier one's at the same address
  std::mutex mutex_;
  std::map<std::thread::id, std::unique_ptr<Connection>> connections_;
  std::mutex write_mutex_;

  // The first page of each board (statistic and period), the leaderboards' usual read.
  // This process's writes retire it, so one server process serves a file.
  struct TopPage {
    uint64_t generation = 0;
    std::vector<RankedRecord> rows;
  };
  std::atomic<uint64_t> board_generation_{0};
  std::shared_mutex pages_mutex_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const TopPage>> pages_;

  // Writes change the boards while they hold the file's write lock and a board is read in
  // under that lock too, so the boards follow the commits in their order.
  RankBoards ranks_;
};

}  // namespace server

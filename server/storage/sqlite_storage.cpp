/*
 * Keeps accounts, sessions, user data, friends, stats and push queues in one SQLite file. A method
 * takes its thread's connection from Local, gets a cached statement from Prepare and, when it
 * changes rows, holds a Write, whose transaction rolls back unless commit is reached; an early
 * return thus leaves nothing behind. Board reads have two shortcuts: RankTop serves a cached first
 * page, and RankAround works from the keys in ranks_. Changes to stats therefore move ranks_
 * before the commit and call BoardsChanged after it, while name and avatar changes need just
 * BoardsChanged.
 */
#include "server/storage/sqlite_storage.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "server/storage/sqlite_migrations.h"

namespace server {

// One thread's database handle and its prepared statements. It is opened without SQLite's
// per-connection mutex, so two threads must not use it at the same time; Local sees to that.
struct SqliteStorage::Connection {
  explicit Connection(const std::filesystem::path& file)
      : db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX) {
    // Set first, in milliseconds, so that the statements below can wait for another connection's
    // lock instead of failing at once.
    db.setBusyTimeout(5000);
    db.exec("PRAGMA journal_mode = WAL");
    // Every answered write is on disk before the answer leaves (kill -9 loses nothing).
    db.exec("PRAGMA synchronous = FULL");
    // SQLite leaves foreign keys off by default and the setting belongs to the connection. Without
    // it the ON DELETE CASCADE clauses that DeleteAccount and RegisterPushToken count on would do
    // nothing.
    db.exec("PRAGMA foreign_keys = ON");
  }
  SQLite::Database db;
  // Declared after db, so the statements are finalized before the database closes. The keys are
  // views, so the SQL text passed to Prepare has to outlive the connection, as string literals do.
  std::map<std::string_view, std::unique_ptr<SQLite::Statement>> statements;
};

// This process's writers queue on a mutex: waiting on SQLite's own lock polls it with growing
// sleeps, and under a burst of logins some waited a second while others went by.
class SqliteStorage::Write {
 public:
  // The mutex comes first and the transaction second, so a waiting thread has not yet asked SQLite
  // for its lock.
  Write(SqliteStorage& storage, Connection& c)
      : lock_(storage.write_mutex_), transaction_(c.db, SQLite::TransactionBehavior::IMMEDIATE) {}
  void commit() { transaction_.commit(); }

 private:
  std::unique_lock<std::mutex> lock_;
  SQLite::Transaction transaction_;  // rolled back unless committed, before the lock goes
};

using Query = SqliteStorage::Query;

namespace {

// Tags share one column as a JSON array: the tags a and b become ["a","b"].
std::string TagsText(const std::vector<std::string>& tags) { return nlohmann::json(tags).dump(); }

std::vector<std::string> TagsOf(const std::string& text) {
  // The last argument turns parse exceptions off; text that is not JSON gives a discarded value,
  // which is no array and so ends as an empty list.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  std::vector<std::string> tags;
  if (!json.is_array()) return tags;
  for (const auto& tag : json) {
    if (tag.is_string()) tags.push_back(tag.get<std::string>());
  }
  return tags;
}

// Takes the first column of the first row, or nothing when there is no row. Use it for queries
// that can match at most one.
std::optional<std::string> Text(Query& s) {
  if (!s.executeStep()) return std::nullopt;
  return s.text(0);
}

}  // namespace

// Resetting ends the statement's read. A SELECT left on a row would keep its snapshot open, and
// the statement could not be bound again for its next use.
SqliteStorage::Query::~Query() {
  if (s_) s_->reset();
}

template <class T>
void SqliteStorage::Query::bind(int index, const T& value) {
  s_->bind(index, value);
}

bool SqliteStorage::Query::executeStep() { return s_->executeStep(); }
int SqliteStorage::Query::exec() { return s_->exec(); }
std::string SqliteStorage::Query::text(int index) const { return s_->getColumn(index).getString(); }
int64_t SqliteStorage::Query::int64(int index) const { return s_->getColumn(index).getInt64(); }
int32_t SqliteStorage::Query::int32(int index) const { return s_->getColumn(index).getInt(); }

namespace {

// Incremented before use, so serials start at 1 and the 0 that a thread's owner begins with in
// Local matches no storage.
std::atomic<uint64_t> storages_made{0};

// SQLite counts every allocation under one process-wide mutex unless told not to; with a
// connection per worker that mutex held the reads up. Only possible before its first use:
// later it answers a misuse, and the counting stays.
void StopAllocationCounting() {
  static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)once;
}

}  // namespace

SqliteStorage::SqliteStorage(std::filesystem::path file) : file_(std::move(file)), serial_(++storages_made) {
  // Must stay ahead of Local(), which opens a connection and thereby initializes SQLite.
  StopAllocationCounting();
  MigrateSqlite(Local().db);
}

// Defaulted here rather than in the header, because destroying the connections needs the full
// Connection type.
SqliteStorage::~SqliteStorage() = default;

SqliteStorage::Connection& SqliteStorage::Local() {
  // A worker finds its connection again without the shared lock: a lock holder preempted
  // on a busy machine would stall every other request.
  thread_local uint64_t owner = 0;
  // Remembers the last storage this thread used. The check goes by serial and not by address,
  // since a new storage may be created where a destroyed one stood, and mine would then point at a
  // closed connection.
  thread_local Connection* mine = nullptr;
  if (owner == serial_) return *mine;
  std::lock_guard<std::mutex> guard(mutex_);
  // The system may give an ended thread's id to a new one, which then takes over the connection
  // already in this slot.
  auto& slot = connections_[std::this_thread::get_id()];
  if (!slot) slot = std::make_unique<Connection>(file_);
  owner = serial_;
  mine = slot.get();
  return *slot;
}

// Retires the cached top pages; call it after the commit. If it ran earlier, RankTop could pick up
// the new generation, still read the old rows and keep them as current.
void SqliteStorage::BoardsChanged() {
  // Raised before the pages are cleared: a reader that checks the generation later does not store
  // its page, and one that checked earlier has stored it by the time the lock is granted here, so
  // it is cleared.
  board_generation_.fetch_add(1);
  std::unique_lock<std::shared_mutex> guard(pages_mutex_);
  pages_.clear();
}

// Runs one statement in its own transaction and returns the number of rows it changed. The values
// are bound in the order given, the first to parameter 1.
template <class... Values>
int SqliteStorage::WriteOne(std::string_view sql, const Values&... values) {
  Connection& c = Local();
  Write write(*this, c);
  Query s = Prepare(c, sql);
  int index = 0;
  (s.bind(++index, values), ...);
  const int changed = s.exec();
  write.commit();
  return changed;
}

// Compiles a statement once per connection and hands it out again for the same text. Two live
// Query objects with the same SQL would share one statement and disturb each other, so loops let
// one go out of scope before preparing the next.
SqliteStorage::Query SqliteStorage::Prepare(Connection& c, std::string_view sql) {
  auto& slot = c.statements[sql];
  if (!slot) {
    slot = std::make_unique<SQLite::Statement>(c.db, std::string(sql));
  } else {
    // Clears the old values to NULL, so a forgotten bind cannot pick up one from the previous use.
    slot->clearBindings();
  }
  return Query(*slot);
}

// Turns the public id into the integer key the other tables refer to. Callers that go on to write
// call it inside their transaction, so the row cannot vanish in between.
std::optional<int64_t> SqliteStorage::RowOf(Connection& c, const std::string& id) {
  Query s = Prepare(c, "SELECT rowid FROM accounts WHERE id = ?");
  s.bind(1, id);
  if (!s.executeStep()) return std::nullopt;
  return s.int64(0);
}

std::optional<AccountRecord> SqliteStorage::FindAccount(const std::string& id) {
  Connection& c = Local();
  Query s = Prepare(c, "SELECT id, display_name, avatar_url, username, email, password_hash FROM accounts WHERE id = ?");
  s.bind(1, id);
  if (!s.executeStep()) return std::nullopt;
  return AccountRecord{s.text(0), s.text(1), s.text(2),
                       s.text(3), s.text(4), s.text(5)};
}

std::optional<std::string> SqliteStorage::FindAccountByUsername(const std::string& username_folded) {
  Query s = Prepare(Local(), "SELECT id FROM accounts WHERE username_folded = ?");
  s.bind(1, username_folded);
  return Text(s);
}

// Finds names stored through SetDisplayName. The name an account is created with leaves
// display_folded NULL, so it is not found here.
std::optional<std::string> SqliteStorage::FindAccountByDisplayName(const std::string& name_folded) {
  Query s = Prepare(Local(), "SELECT id FROM accounts WHERE display_folded = ?");
  s.bind(1, name_folded);
  return Text(s);
}

// The lookup and both inserts run under one write lock, so two simultaneous logins from a new
// device end up with the same account. The bool tells whether this call created it.
std::pair<std::string, bool> SqliteStorage::FindOrCreateDeviceAccount(const std::string& device_key,
                                                                      const std::string& new_id,
                                                                      const std::string& new_name, int64_t now) {
  Connection& c = Local();
  Write transaction(*this, c);
  Query find = Prepare(c, "SELECT a.id FROM devices d JOIN accounts a ON a.rowid = d.account WHERE d.device_key = ?");
  find.bind(1, device_key);
  if (auto id = Text(find)) return {*id, false};
  // The folded columns stay NULL. SQLite allows many NULLs in a UNIQUE column, so accounts without
  // a username or email do not collide.
  Query add = Prepare(c, "INSERT INTO accounts (id, display_name, created_at) VALUES (?, ?, ?)");
  add.bind(1, new_id);
  add.bind(2, new_name);
  add.bind(3, now);
  add.exec();
  // last_insert_rowid() is the account just added on this connection; another insert between the
  // two would link the device to the wrong row.
  Query link = Prepare(c, "INSERT INTO devices (device_key, account) VALUES (?, last_insert_rowid())");
  link.bind(1, device_key);
  link.exec();
  transaction.commit();
  return {new_id, true};
}

bool SqliteStorage::IsDeletedUsername(const std::string& username_folded) {
  Query s = Prepare(Local(), "SELECT 1 FROM deleted_usernames WHERE username_folded = ?");
  s.bind(1, username_folded);
  return s.executeStep();
}

// The checks and the update share one transaction, so a name or email found free is still free
// when it is set. With several conflicts the first check decides: account, then username, then
// email.
LinkOutcome SqliteStorage::LinkUsername(const std::string& id, const std::string& username,
                                        const std::string& username_folded, const std::string& email,
                                        const std::string& email_folded, const std::string& password_hash) {
  Connection& c = Local();
  Write transaction(*this, c);
  Query own = Prepare(c, "SELECT username FROM accounts WHERE id = ?");
  own.bind(1, id);
  if (!own.executeStep()) return LinkOutcome::NoAccount;
  // An empty username is the mark of an account that has not been linked yet.
  if (!own.text(0).empty()) return LinkOutcome::AlreadyLinked;
  // Names of deleted accounts count as taken too, so nobody can take over a former player's
  // username.
  Query name = Prepare(c,
                       "SELECT 1 FROM accounts WHERE username_folded = ? "
                       "UNION ALL SELECT 1 FROM deleted_usernames WHERE username_folded = ?");
  name.bind(1, username_folded);
  name.bind(2, username_folded);
  if (name.executeStep()) return LinkOutcome::UsernameTaken;
  Query mail = Prepare(c, "SELECT 1 FROM accounts WHERE email_folded = ?");
  mail.bind(1, email_folded);
  if (mail.executeStep()) return LinkOutcome::EmailTaken;
  Query set = Prepare(c,
                      "UPDATE accounts SET username = ?, username_folded = ?, email = ?, email_folded = ?, "
                      "password_hash = ? WHERE id = ?");
  set.bind(1, username);
  set.bind(2, username_folded);
  set.bind(3, email);
  set.bind(4, email_folded);
  set.bind(5, password_hash);
  set.bind(6, id);
  set.exec();
  transaction.commit();
  return LinkOutcome::Linked;
}

// Both the device and the account have to match, so a device linked to another account stays
// linked and the answer is false.
bool SqliteStorage::UnlinkDevice(const std::string& id, const std::string& device_key) {
  return WriteOne("DELETE FROM devices WHERE device_key = ? AND account = (SELECT rowid FROM accounts WHERE id = ?)",
                  device_key, id) > 0;
}

void SqliteStorage::DeleteAccount(const std::string& id) {
  Connection& c = Local();
  Write transaction(*this, c);
  // Has to run before the account row is erased, since the name is read from it. Accounts without
  // a username add nothing.
  Query keep = Prepare(c,
                       "INSERT OR IGNORE INTO deleted_usernames (username_folded) "
                       "SELECT username_folded FROM accounts WHERE id = ? AND username_folded IS NOT NULL");
  keep.bind(1, id);
  keep.exec();
  const auto row = RowOf(c, id);
  if (!row) return;
  // Read before the delete, because the cascade takes the stats rows with it and the boards need
  // the old values to find the keys.
  const auto entries = EntriesOf(c, *row);
  // The cascades erase its devices, sessions, data, friends both ways, stats and queues.
  Query erase = Prepare(c, "DELETE FROM accounts WHERE rowid = ?");
  erase.bind(1, *row);
  erase.exec();
  for (const auto& [name, entry] : entries) ranks_.Move(name, *row, entry, std::nullopt);
  CommitRanked(transaction, entries);
  BoardsChanged();
}

NameOutcome SqliteStorage::SetDisplayName(const std::string& id, const std::string& name, const std::string& name_folded) {
  Connection& c = Local();
  Write transaction(*this, c);
  Query holder = Prepare(c, "SELECT id FROM accounts WHERE display_folded = ?");
  holder.bind(1, name_folded);
  // A match on the caller's own account is allowed, so a player can change just the case of their
  // name.
  if (auto other = Text(holder); other && *other != id) return NameOutcome::Taken;
  Query set = Prepare(c, "UPDATE accounts SET display_name = ?, display_folded = ? WHERE id = ?");
  set.bind(1, name);
  set.bind(2, name_folded);
  set.bind(3, id);
  // The update matched no row, so the account does not exist; the transaction is rolled back.
  if (set.exec() == 0) return NameOutcome::NoAccount;
  transaction.commit();
  BoardsChanged();
  return NameOutcome::Set;
}

// Cached pages carry the avatar URL and have to go. The keys in ranks_ hold just a value and an
// account, so they are unaffected.
void SqliteStorage::SetAvatar(const std::string& id, const std::string& avatar_url) {
  WriteOne("UPDATE accounts SET avatar_url = ? WHERE id = ?", avatar_url, id);
  BoardsChanged();
}

// The row comes from a SELECT on accounts, so an unknown id inserts nothing and raises no error.
void SqliteStorage::CreateSession(const std::string& token_hash, const std::string& id, int64_t expires_at) {
  WriteOne("INSERT INTO sessions (token_hash, account, expires_at) SELECT ?, rowid, ? FROM accounts WHERE id = ?",
           token_hash, expires_at, id);
}

// A session that expires at 100 is valid at 99 and refused at 100. DropExpired deletes with the
// opposite comparison, so an expired session is refused even before its row is removed.
std::optional<std::string> SqliteStorage::SessionAccount(const std::string& token_hash, int64_t now) {
  Query s = Prepare(Local(),
                    "SELECT a.id FROM sessions s JOIN accounts a ON a.rowid = s.account "
                    "WHERE s.token_hash = ? AND s.expires_at > ?");
  s.bind(1, token_hash);
  s.bind(2, now);
  return Text(s);
}

void SqliteStorage::DropExpired(int64_t now) {
  Connection& c = Local();
  Write write(*this, c);
  Query sessions = Prepare(c, "DELETE FROM sessions WHERE expires_at <= ?");
  sessions.bind(1, now);
  sessions.exec();
  Query pushes = Prepare(c, "DELETE FROM push_messages WHERE expires_at <= ?");
  pushes.bind(1, now);
  pushes.exec();
  write.commit();
}

// Stores the values in one transaction, so a failure partway leaves the old ones. An unknown
// account is ignored without an error.
void SqliteStorage::WriteUserData(const std::string& id, const std::map<std::string, std::string>& values,
                                  bool is_public) {
  Connection& c = Local();
  Write transaction(*this, c);
  const auto row = RowOf(c, id);
  if (!row) return;
  for (const auto& [key, value] : values) {
    Query s = Prepare(c,
                      "INSERT INTO user_data (account, key, value, is_public) VALUES (?, ?, ?, ?) "
                      "ON CONFLICT (account, key) DO UPDATE SET value = excluded.value, is_public = excluded.is_public");
    s.bind(1, *row);
    s.bind(2, key);
    s.bind(3, value);
    s.bind(4, is_public ? 1 : 0);
    s.exec();
  }
  transaction.commit();
}

size_t SqliteStorage::CountUserData(const std::string& id) {
  Query s = Prepare(Local(), "SELECT count(*) FROM user_data WHERE account = (SELECT rowid FROM accounts WHERE id = ?)");
  s.bind(1, id);
  // count(*) yields a row even when nothing matches, so the result needs no check; an unknown
  // account counts as 0.
  s.executeStep();
  return static_cast<size_t>(s.int64(0));
}

// An empty list means every key of the account. Keys that do not exist, or are private when
// public_only is set, are left out of the result, and an unknown account gives an empty map.
std::map<std::string, StoredValue> SqliteStorage::ReadUserData(const std::string& id, const std::vector<std::string>& keys,
                                                               bool public_only) {
  Connection& c = Local();
  std::map<std::string, StoredValue> out;
  const auto row = RowOf(c, id);
  if (!row) return out;
  const auto take = [&](Query& s) {
    while (s.executeStep()) {
      const bool is_public = s.int32(2) != 0;
      if (public_only && !is_public) continue;
      out[s.text(0)] = StoredValue{s.text(1), is_public};
    }
  };
  if (keys.empty()) {
    Query s = Prepare(c, "SELECT key, value, is_public FROM user_data WHERE account = ?");
    s.bind(1, *row);
    take(s);
    return out;
  }
  for (const std::string& key : keys) {
    Query s = Prepare(c, "SELECT key, value, is_public FROM user_data WHERE account = ? AND key = ?");
    s.bind(1, *row);
    s.bind(2, key);
    take(s);
  }
  return out;
}

// Adds one direction: friend_id becomes a friend of id, and the other player's list does not
// change.
FriendOutcome SqliteStorage::AddFriend(const std::string& id, const std::string& friend_id) {
  Connection& c = Local();
  Write transaction(*this, c);
  const auto row = RowOf(c, id);
  const auto other = RowOf(c, friend_id);
  if (!row || !other) return FriendOutcome::NoAccount;
  // added is a running number per account, not a time. With 1, 2 and 4 stored the next friend gets
  // 5, so ListFriends can return friends in the order they were added.
  Query s = Prepare(c,
                    "INSERT INTO friends (account, friend, added) "
                    "VALUES (?, ?, (SELECT coalesce(max(added), 0) + 1 FROM friends WHERE account = ?)) "
                    "ON CONFLICT DO NOTHING");
  s.bind(1, *row);
  s.bind(2, *other);
  s.bind(3, *row);
  // ON CONFLICT DO NOTHING changes 0 rows for an existing pair, which tells the two outcomes
  // apart.
  const bool added = s.exec() > 0;
  transaction.commit();
  return added ? FriendOutcome::Added : FriendOutcome::AlreadyFriends;
}

bool SqliteStorage::RemoveFriend(const std::string& id, const std::string& friend_id) {
  return WriteOne("DELETE FROM friends WHERE account = (SELECT rowid FROM accounts WHERE id = ?) "
                  "AND friend = (SELECT rowid FROM accounts WHERE id = ?)",
                  id, friend_id) > 0;
}

// SQLite counts a matched row as changed even when its tags stay the same, so false means there is
// no such friend.
bool SqliteStorage::SetFriendTags(const std::string& id, const std::string& friend_id,
                                  const std::vector<std::string>& tags) {
  return WriteOne("UPDATE friends SET tags = ? WHERE account = (SELECT rowid FROM accounts WHERE id = ?) "
                  "AND friend = (SELECT rowid FROM accounts WHERE id = ?)",
                  TagsText(tags), id, friend_id) > 0;
}

std::vector<FriendRecord> SqliteStorage::ListFriends(const std::string& id) {
  Query s = Prepare(Local(),
                    "SELECT a.id, a.display_name, a.avatar_url, f.tags FROM friends f JOIN accounts a ON a.rowid = f.friend "
                    "WHERE f.account = (SELECT rowid FROM accounts WHERE id = ?) ORDER BY f.added");
  s.bind(1, id);
  std::vector<FriendRecord> out;
  while (s.executeStep()) {
    out.push_back(FriendRecord{s.text(0), s.text(1), s.text(2),
                               TagsOf(s.text(3))});
  }
  return out;
}

std::vector<StatRecord> SqliteStorage::ReadStats(const std::string& id) {
  Query s = Prepare(Local(),
                    "SELECT name, value, period FROM stats WHERE account = (SELECT rowid FROM accounts WHERE id = ?) "
                    "ORDER BY name");
  s.bind(1, id);
  std::vector<StatRecord> out;
  while (s.executeStep()) {
    out.push_back(StatRecord{s.text(0), s.int32(1), s.text(2)});
  }
  return out;
}

// Overwrites the given stats and carries the same change over to the boards in memory. The write
// lock is held from reading the old entries to the commit, so boards and table see writes in the
// same order.
void SqliteStorage::WriteStats(const std::string& id, const std::vector<StatRecord>& stats) {
  Connection& c = Local();
  Write transaction(*this, c);
  const auto row = RowOf(c, id);
  if (!row) return;
  // Read before the upserts: Move needs the old value to find the key it has to remove.
  const auto before = EntriesOf(c, *row);
  std::map<std::string, RankEntry> touched;
  for (const StatRecord& stat : stats) {
    Query s = Prepare(c,
                      "INSERT INTO stats (account, name, value, period) VALUES (?, ?, ?, ?) "
                      "ON CONFLICT (account, name) DO UPDATE SET value = excluded.value, period = excluded.period");
    s.bind(1, *row);
    s.bind(2, stat.name);
    s.bind(3, stat.value);
    s.bind(4, stat.period);
    s.exec();
    // If a name occurs twice, the last entry wins here just as it does in the table.
    touched[stat.name] = RankEntry{stat.value, stat.period};
  }
  for (const auto& [name, after] : touched) {
    const auto was = before.find(name);
    // A stat written for the first time has no old entry, so Move just inserts.
    ranks_.Move(name, *row, was == before.end() ? std::nullopt : std::optional<RankEntry>(was->second), after);
  }
  CommitRanked(transaction, touched);
  BoardsChanged();
}

std::map<std::string, RankEntry> SqliteStorage::EntriesOf(Connection& c, int64_t row) {
  Query s = Prepare(c, "SELECT name, value, period FROM stats WHERE account = ?");
  s.bind(1, row);
  std::map<std::string, RankEntry> out;
  while (s.executeStep()) out[s.text(0)] = RankEntry{s.int32(1), s.text(2)};
  return out;
}

// Commits after ranks_ has been moved. If that fails, the boards may no longer match the table, so
// they are dropped and RankAround reads them in again when next asked.
void SqliteStorage::CommitRanked(Write& transaction, const std::map<std::string, RankEntry>& touched) {
  try {
    transaction.commit();
  } catch (...) {
    for (const auto& entry : touched) ranks_.Forget(entry.first);
    throw;
  }
}

namespace {

// The offset skips index entries only; the accounts are joined for the window alone.
constexpr std::string_view kRankSelect =
    "SELECT a.id, a.display_name, a.avatar_url, s.value FROM "
    "(SELECT account, value FROM stats WHERE name = ? AND period = ? ORDER BY value DESC, account LIMIT ? OFFSET ?) s "
    "JOIN accounts a ON a.rowid = s.account ORDER BY s.value DESC, s.account";

std::vector<RankedRecord> Ranked(Query& s, int32_t first) {
  std::vector<RankedRecord> out;
  while (s.executeStep()) {
    // The size is taken before the row is appended, so with first 20 the rows get positions 20,
    // 21, 22 and so on.
    out.push_back(RankedRecord{first + static_cast<int32_t>(out.size()), s.text(0),
                               s.text(1), s.text(2), s.int32(3)});
  }
  return out;
}

}  // namespace

// The cached first page of a board: the top 100 the leaderboard screen asks for.
constexpr int32_t kTopPage = 100;

// Serves requests that lie within the first 100 places from a cached page and sends the rest to
// QueryRanks. The page is filled with all 100 places whatever part was asked for, so later
// requests for other parts can use it.
std::vector<RankedRecord> SqliteStorage::RankTop(const std::string& name, const std::string& period, int32_t start,
                                                 int32_t max) {
  // Start 50 with max 50 ends at 100 and fits the page; start 60 with max 50 ends at 110 and goes
  // to the table.
  if (start < 0 || max < 0 || start + max > kTopPage) return QueryRanks(name, period, start, max);
  // Read before the query: a write meanwhile retires the page this read stores.
  const uint64_t generation = board_generation_.load();
  std::shared_ptr<const TopPage> page;
  {
    std::shared_lock<std::shared_mutex> guard(pages_mutex_);
    const auto it = pages_.find({name, period});
    // The shared pointer keeps the page alive after the lock is released, even if BoardsChanged
    // clears the map meanwhile.
    if (it != pages_.end() && it->second->generation == generation) page = it->second;
  }
  if (!page) {
    auto fresh = std::make_shared<TopPage>(TopPage{generation, QueryRanks(name, period, 0, kTopPage)});
    page = fresh;
    std::unique_lock<std::shared_mutex> guard(pages_mutex_);
    // Checked again under the lock, so a page read before a change is not stored after it. This
    // caller still gets its rows.
    if (board_generation_.load() == generation) pages_[{name, period}] = std::move(fresh);
  }
  const auto& rows = page->rows;
  // Both ends are cut to the rows there are: on a board of 80, start 70 with max 20 gives rows 70
  // to 79, and start 90 gives none.
  const size_t first = std::min(rows.size(), static_cast<size_t>(start));
  const size_t last = std::min(rows.size(), static_cast<size_t>(start + max));
  return std::vector<RankedRecord>(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                   rows.begin() + static_cast<std::ptrdiff_t>(last));
}

std::vector<RankedRecord> SqliteStorage::QueryRanks(const std::string& name, const std::string& period, int32_t start,
                                                    int32_t max) {
  Query s = Prepare(Local(), kRankSelect);
  s.bind(1, name);
  s.bind(2, period);
  s.bind(3, max);
  s.bind(4, start);
  return Ranked(s, start);
}

// Finds the caller's own key, takes a window of keys from ranks_ and then looks up the accounts in
// it. The table is scanned for the whole board just when ranks_ does not hold this period.
std::vector<RankedRecord> SqliteStorage::RankAround(const std::string& name, const std::string& period,
                                                    const std::string& id, int32_t max) {
  Connection& c = Local();
  std::optional<RankKey> own;
  {
    // The inner scope resets this read before a write transaction may start on the same
    // connection.
    Query s = Prepare(c,
                      "SELECT s.value, s.account FROM stats s WHERE s.name = ? AND s.period = ? "
                      "AND s.account = (SELECT rowid FROM accounts WHERE id = ?)");
    s.bind(1, name);
    s.bind(2, period);
    s.bind(3, id);
    if (s.executeStep()) own = RankKey{s.int32(0), s.int64(1)};
  }
  auto window = ranks_.Around(name, period, own, max);
  if (!window) {
    // Read in under the write lock: no write stands between changing the boards and its commit.
    Write hold(*this, c);
    // Another thread may have loaded the board while this one waited for the write lock, and then
    // the scan is skipped.
    if (!ranks_.Holds(name, period)) {
      Query s = Prepare(c, "SELECT value, account FROM stats WHERE name = ? AND period = ?");
      s.bind(1, name);
      s.bind(2, period);
      std::vector<RankKey> keys;
      while (s.executeStep()) keys.push_back(RankKey{s.int32(0), s.int64(1)});
      ranks_.Hold(name, period, std::move(keys));
    }
    hold.commit();
    // hold keeps the write mutex until the block ends, and the Hold and Forget calls in this class
    // run under that mutex, so the board just loaded is still there.
    window = ranks_.Around(name, period, own, max);
    if (!window) return {};
  }
  SQLite::Transaction snapshot(c.db);  // one snapshot for the window's accounts
  std::vector<RankedRecord> out;
  int32_t position = static_cast<int32_t>(window->first);
  for (const RankKey& key : window->keys) {
    Query s = Prepare(c, "SELECT id, display_name, avatar_url FROM accounts WHERE rowid = ?");
    s.bind(1, key.account);
    if (s.executeStep()) out.push_back(RankedRecord{position, s.text(0), s.text(1), s.text(2), key.value});
    // Counts up even when an account was deleted after the window was taken, so the rows after the
    // gap keep their positions.
    ++position;
  }
  return out;
}

// After this the token belongs to exactly one account. An unknown id changes nothing.
void SqliteStorage::RegisterPushToken(const std::string& id, const std::string& token) {
  Connection& c = Local();
  Write transaction(*this, c);
  const auto row = RowOf(c, id);
  if (!row) return;
  // A token names one phone: registering it moves it (and drops its queue) to the caller.
  Query owner = Prepare(c, "SELECT account FROM push_tokens WHERE token = ?");
  owner.bind(1, token);
  // Registering again from the same account returns early, so its waiting messages are kept.
  if (owner.executeStep() && owner.int64(0) == *row) return;
  // Deleted and inserted anew instead of updated: the cascade empties the queue, and messages
  // meant for the former owner do not reach the caller.
  Query drop = Prepare(c, "DELETE FROM push_tokens WHERE token = ?");
  drop.bind(1, token);
  drop.exec();
  Query add = Prepare(c, "INSERT INTO push_tokens (token, account) VALUES (?, ?)");
  add.bind(1, token);
  add.bind(2, *row);
  add.exec();
  transaction.commit();
}

std::vector<std::string> SqliteStorage::PushTokens(const std::string& id) {
  Query s = Prepare(Local(),
                    "SELECT token FROM push_tokens WHERE account = (SELECT rowid FROM accounts WHERE id = ?) ORDER BY token");
  s.bind(1, id);
  std::vector<std::string> out;
  while (s.executeStep()) out.push_back(s.text(0));
  return out;
}

bool SqliteStorage::OwnsPushToken(const std::string& id, const std::string& token) {
  Query s = Prepare(Local(),
                    "SELECT 1 FROM push_tokens WHERE token = ? AND account = (SELECT rowid FROM accounts WHERE id = ?)");
  s.bind(1, token);
  s.bind(2, id);
  return s.executeStep();
}

// Adds a message and returns its id, or nothing when the queue is full. The token must be
// registered, since the foreign key makes the insert throw otherwise.
std::optional<int64_t> SqliteStorage::QueuePush(const std::string& token, const QueuedPush& message,
                                                int64_t expires_at, int max_queued) {
  Connection& c = Local();
  Write transaction(*this, c);
  Query count = Prepare(c, "SELECT count(*) FROM push_messages WHERE token = ?");
  count.bind(1, token);
  count.executeStep();
  // With max_queued 3 a fourth message is refused. Expired messages still count until DropExpired
  // removes them.
  if (count.int64(0) >= max_queued) return std::nullopt;
  Query add = Prepare(c, "INSERT INTO push_messages (token, title, body, data, expires_at) VALUES (?, ?, ?, ?, ?)");
  add.bind(1, token);
  add.bind(2, message.title);
  add.bind(3, message.body);
  add.bind(4, message.data);
  add.bind(5, expires_at);
  add.exec();
  // Read while the write lock is held and before another insert on this connection. The column is
  // AUTOINCREMENT, so an id is not given out again after its message is deleted.
  const int64_t id = c.db.getLastInsertRowid();
  transaction.commit();
  return id;
}

// Returns the oldest messages first and leaves them in the queue. The id of the last one serves as
// the next after: with 7 and messages 8 and 9 waiting, both are returned, and the next call passes
// 9.
std::vector<QueuedPush> SqliteStorage::ReadPushes(const std::string& token, int64_t after, int64_t now, int max) {
  Query s = Prepare(Local(),
                    "SELECT id, title, body, data FROM push_messages WHERE token = ? AND id > ? AND expires_at > ? "
                    "ORDER BY id LIMIT ?");
  s.bind(1, token);
  s.bind(2, after);
  s.bind(3, now);
  s.bind(4, max);
  std::vector<QueuedPush> out;
  while (s.executeStep()) {
    out.push_back(QueuedPush{s.int64(0), s.text(1), s.text(2), s.text(3)});
  }
  return out;
}

// Includes up_to itself, the counterpart of the id > after in ReadPushes: once 9 has arrived,
// passing 9 removes it and the older ones.
void SqliteStorage::DropDeliveredPushes(const std::string& token, int64_t up_to) {
  WriteOne("DELETE FROM push_messages WHERE token = ? AND id <= ?", token, up_to);
}

}  // namespace server

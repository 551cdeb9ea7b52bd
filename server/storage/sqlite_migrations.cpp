/*
 * Creates the SQLite schema or brings an older file up to date. The file's user_version is an
 * index into kSteps: it names the next step to run, and it is raised in the same transaction as
 * that step. MigrateSqlite repeats this until no step is left, so a process that stops halfway
 * leaves a file the next start can continue from.
 */
#include "server/storage/sqlite_migrations.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <array>
#include <stdexcept>
#include <string>

namespace server {
namespace {

// Append only: a step once released never changes.
constexpr std::array<const char*, 2> kSteps = {
    R"sql(
CREATE TABLE accounts (
  rowid INTEGER PRIMARY KEY,
  id TEXT NOT NULL UNIQUE,
  display_name TEXT NOT NULL,
  display_folded TEXT UNIQUE,
  avatar_url TEXT NOT NULL DEFAULT '',
  username TEXT NOT NULL DEFAULT '',
  username_folded TEXT UNIQUE,
  email TEXT NOT NULL DEFAULT '',
  email_folded TEXT UNIQUE,
  password_hash TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE devices (
  device_key TEXT PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES accounts(rowid) ON DELETE CASCADE
);
CREATE INDEX devices_account ON devices(account);
CREATE TABLE deleted_usernames (username_folded TEXT PRIMARY KEY);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES accounts(rowid) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_account ON sessions(account);
CREATE TABLE user_data (
  account INTEGER NOT NULL REFERENCES accounts(rowid) ON DELETE CASCADE,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  is_public INTEGER NOT NULL,
  PRIMARY KEY (account, key)
) WITHOUT ROWID;
CREATE TABLE friends (
  account INTEGER NOT NULL REFERENCES accounts(rowid) ON DELETE CASCADE,
  friend INTEGER NOT NULL REFERENCES accounts(rowid) ON DELETE CASCADE,
  tags TEXT NOT NULL DEFAULT '[]',
  added INTEGER NOT NULL,
  PRIMARY KEY (account, friend)
) WITHOUT ROWID;
CREATE INDEX friends_friend ON friends(friend);
CREATE TABLE stats (
  account INTEGER NOT NULL REFERENCES accounts(rowid) ON DELETE CASCADE,
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  period TEXT NOT NULL,
  PRIMARY KEY (account, name)
) WITHOUT ROWID;
CREATE INDEX stats_rank ON stats(name, period, value DESC, account);
CREATE TABLE push_tokens (
  token TEXT PRIMARY KEY,
  account INTEGER NOT NULL REFERENCES accounts(rowid) ON DELETE CASCADE
);
CREATE INDEX push_tokens_account ON push_tokens(account);
CREATE TABLE push_messages (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  token TEXT NOT NULL REFERENCES push_tokens(token) ON DELETE CASCADE,
  title TEXT NOT NULL,
  body TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX push_messages_token ON push_messages(token, id);
)sql",
    R"sql(
ALTER TABLE push_messages ADD COLUMN data TEXT NOT NULL DEFAULT '';
)sql",
};

}  // namespace

// Follows from the length of kSteps, so appending a step raises the version by itself.
int SqliteSchemaVersion() { return static_cast<int>(kSteps.size()); }

void MigrateSqlite(SQLite::Database& db) {
  // A newer file is refused here, before a write lock is taken or anything is changed.
  const int have = db.execAndGet("PRAGMA user_version").getInt();
  if (have > SqliteSchemaVersion()) {
    throw std::runtime_error("the database was written by a newer quintra-server (schema " + std::to_string(have) + ")");
  }
  // A new file reports 0: step 0 creates the tables and sets 1, step 1 adds the data column and
  // sets 2, and the third round reads 2 and returns.
  while (true) {
    // IMMEDIATE takes the write lock at the start, so the version read next cannot be changed by
    // another process before the commit.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    // Read again under the lock: another process may have migrated meanwhile.
    const int step = db.execAndGet("PRAGMA user_version").getInt();
    // Returning without a commit rolls back a transaction that has changed nothing.
    if (step >= SqliteSchemaVersion()) return;
    db.exec(kSteps[static_cast<size_t>(step)]);
    db.exec("PRAGMA user_version = " + std::to_string(step + 1));
    transaction.commit();
  }
}

}  // namespace server

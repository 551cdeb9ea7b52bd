#pragma once
// The schema of the SQLite storage, step by step: the file's user_version says how
// many steps it has taken; opening runs the ones it lacks, each in one transaction.
namespace SQLite {
class Database;
}

namespace server {

// The number of steps this build knows; a file from a newer build is refused.
int SqliteSchemaVersion();
// Brings the file up to SqliteSchemaVersion(); throws when it is newer.
void MigrateSqlite(SQLite::Database& db);

}  // namespace server

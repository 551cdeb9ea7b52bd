// What every Storage must do, run against each form of it (the SQLite one for now; a
// PostgreSQL form joins the list).
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <memory>
#include <thread>

#include "server/storage/sqlite_migrations.h"
#include "server/storage/sqlite_storage.h"
#include "tests/server/test_server.h"

namespace {

using server::Storage;

// Sets out the behaviour of a Storage as tests that know only its interface, run once for each
// Factory in the list at the end. The fixture makes a new folder and a new storage for each test,
// and most tests create their accounts through its Account helper. Fixed examples pin down the
// individual calls; random and concurrent runs then compare RankAround with a window cut from the
// full board. A last test outside the contract opens the SQLite file directly to check its schema
// version.
struct Factory {
  // Becomes the last part of the test name, so it must be unique in the list and made of letters,
  // digits or underscores.
  const char* name;
  // Called once for each test with that test's own folder, so a form can keep its files there.
  std::function<std::unique_ptr<Storage>(const std::filesystem::path& folder)> make;
};

class StorageContract : public ::testing::TestWithParam<Factory> {
 protected:
  // Runs before each test body, so a test can use the storage at once.
  void SetUp() override { storage = GetParam().make(folder.path()); }
  // Every account gets the same creation time, 1, and an id built from the device name. Calling it
  // again with the same device returns the account that exists.
  std::string Account(const std::string& device, const std::string& name = "") {
    return storage->FindOrCreateDeviceAccount("key-" + device, "ID-" + device, name, 1).first;
  }
  // Declared before the storage so that it is destroyed after it: the database is closed while its
  // folder is still there.
  test_server::TempFolder folder;
  std::unique_ptr<Storage> storage;
};

TEST_P(StorageContract, DeviceAccountsAreMadeOnce) {
  const auto [id, created] = storage->FindOrCreateDeviceAccount("key-a", "ID-A", "", 1);
  EXPECT_TRUE(created);
  // The device key alone decides: the id offered here is ignored because the key already has an
  // account.
  const auto [again, created_again] = storage->FindOrCreateDeviceAccount("key-a", "ID-OTHER", "", 2);
  EXPECT_EQ(again, id);
  EXPECT_FALSE(created_again);
  EXPECT_TRUE(storage->UnlinkDevice(id, "key-a"));
  EXPECT_FALSE(storage->UnlinkDevice(id, "key-a"));
  // Once unlinked, the key counts as unknown again and the newly offered id is used.
  EXPECT_EQ(storage->FindOrCreateDeviceAccount("key-a", "ID-B", "", 3).first, "ID-B");
}

TEST_P(StorageContract, NamesAreUniqueFolded) {
  const std::string a = Account("a");
  const std::string b = Account("b");
  EXPECT_EQ(storage->SetDisplayName(a, "Anna", "anna"), server::NameOutcome::Set);
  // The folded form in the third argument is what must be unique. The caller supplies it, and the
  // storage keeps the second argument for display.
  EXPECT_EQ(storage->SetDisplayName(b, "ANNA", "anna"), server::NameOutcome::Taken);
  // The owner may change the case of a name, as the folded form it collides with is its own.
  EXPECT_EQ(storage->SetDisplayName(a, "ANNA", "anna"), server::NameOutcome::Set);
  EXPECT_EQ(storage->SetDisplayName("nobody", "Cleo", "cleo"), server::NameOutcome::NoAccount);
  EXPECT_EQ(storage->FindAccountByDisplayName("anna"), a);
  EXPECT_EQ(storage->FindAccount(a)->display_name, "ANNA");
  // Two accounts without a name yet do not collide.
  EXPECT_NE(Account("c"), Account("d"));
}

TEST_P(StorageContract, LinkingAndDeletion) {
  const std::string a = Account("a");
  const std::string b = Account("b");
  using server::LinkOutcome;
  EXPECT_EQ(storage->LinkUsername(a, "Anna", "anna", "a@x.org", "a@x.org", "hash"), LinkOutcome::Linked);
  // The name and mail are both new here, so only the account's existing link can be the reason.
  // The next two calls likewise clash in one thing each, first the name and then the mail.
  EXPECT_EQ(storage->LinkUsername(a, "Anna2", "anna2", "b@x.org", "b@x.org", "hash"), LinkOutcome::AlreadyLinked);
  EXPECT_EQ(storage->LinkUsername(b, "ANNA", "anna", "b@x.org", "b@x.org", "hash"), LinkOutcome::UsernameTaken);
  EXPECT_EQ(storage->LinkUsername(b, "Bert", "bert", "a@x.org", "a@x.org", "hash"), LinkOutcome::EmailTaken);
  EXPECT_EQ(storage->FindAccountByUsername("anna"), a);
  // The account gets a session, data, a place in another's friend list, a statistic and a push
  // token, so that the deletion has something of each kind to clear.
  storage->CreateSession("token-a", a, 100);
  storage->WriteUserData(a, {{"k", "v"}}, true);
  storage->AddFriend(b, a);
  storage->WriteStats(a, {{"wins", 3, ""}});
  storage->RegisterPushToken(a, "push-a");
  storage->DeleteAccount(a);
  EXPECT_FALSE(storage->FindAccount(a));
  EXPECT_FALSE(storage->FindAccountByUsername("anna"));
  // The name no longer finds an account but is remembered as deleted, which is what blocks linking
  // it again.
  EXPECT_TRUE(storage->IsDeletedUsername("anna"));
  EXPECT_FALSE(storage->SessionAccount("token-a", 1));
  EXPECT_TRUE(storage->ListFriends(b).empty());
  EXPECT_TRUE(storage->RankTop("wins", "", 0, 10).empty());
  EXPECT_TRUE(storage->PushTokens(a).empty());
  // A deleted user name cannot be linked again.
  EXPECT_EQ(storage->LinkUsername(b, "anna", "anna", "c@x.org", "c@x.org", "hash"), LinkOutcome::UsernameTaken);
}

TEST_P(StorageContract, SessionsExpire) {
  const std::string a = Account("a");
  storage->CreateSession("token-a", a, 100);
  EXPECT_EQ(storage->SessionAccount("token-a", 99), a);
  // The expiry time itself is already too late: a session made to last until 100 is good at 99 and
  // gone at 100.
  EXPECT_FALSE(storage->SessionAccount("token-a", 100));
  EXPECT_FALSE(storage->SessionAccount("token-b", 1));
  storage->DropExpired(100);
  // Time 1 lies well before the expiry, so finding nothing shows that the session was removed and
  // not just judged too old.
  EXPECT_FALSE(storage->SessionAccount("token-a", 1));
}

TEST_P(StorageContract, UserDataByKeyAndPermission) {
  const std::string a = Account("a");
  storage->WriteUserData(a, {{"blocks", "[]"}}, true);
  storage->WriteUserData(a, {{"S_00", "x"}, {"S_01", "y"}}, false);
  // Writing an existing key replaces its value, so four keys written leave three stored.
  storage->WriteUserData(a, {{"S_01", "z"}}, false);
  EXPECT_EQ(storage->CountUserData(a), 3u);
  // An empty key list asks for all keys; the last argument, when true, limits the answer to public
  // ones.
  EXPECT_EQ(storage->ReadUserData(a, {}, false).at("S_01").value, "z");
  EXPECT_EQ(storage->ReadUserData(a, {}, true).size(), 1u);
  // A key that does not exist is left out of the answer without an error.
  EXPECT_EQ(storage->ReadUserData(a, {"S_00", "missing"}, false).size(), 1u);
  EXPECT_TRUE(storage->ReadUserData("nobody", {}, false).empty());
}

TEST_P(StorageContract, FriendsKeepOrderAndTags) {
  const std::string a = Account("a", "Anna");
  const std::string b = Account("b", "Bert");
  const std::string c = Account("c", "Cleo");
  // Cleo is added before Bert although Bert has the older account and the earlier name, so the
  // list can only match if it keeps the order of adding.
  EXPECT_EQ(storage->AddFriend(a, c), server::FriendOutcome::Added);
  EXPECT_EQ(storage->AddFriend(a, b), server::FriendOutcome::Added);
  EXPECT_EQ(storage->AddFriend(a, b), server::FriendOutcome::AlreadyFriends);
  EXPECT_EQ(storage->AddFriend(a, "nobody"), server::FriendOutcome::NoAccount);
  EXPECT_TRUE(storage->SetFriendTags(a, b, {"blocked"}));
  // Friendship runs one way: b never added a, so there is no entry to tag.
  EXPECT_FALSE(storage->SetFriendTags(b, a, {"blocked"}));
  const auto list = storage->ListFriends(a);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].display_name, "Cleo");
  EXPECT_EQ(list[1].tags, std::vector<std::string>{"blocked"});
  EXPECT_TRUE(storage->RemoveFriend(a, c));
  EXPECT_FALSE(storage->RemoveFriend(a, c));
}

TEST_P(StorageContract, RanksByValueThenAge) {
  std::vector<std::string> ids;
  for (int i = 0; i < 8; ++i) ids.push_back(Account(std::to_string(i)));
  const int values[] = {5, 9, 5, 1, 7, 5, 0, 3};
  // The last account is written for another week and must not show on the board of week 52, which
  // leaves seven rows.
  for (int i = 0; i < 8; ++i) storage->WriteStats(ids[i], {{"PointsWeekly", values[i], i == 7 ? "W2026-51" : "W2026-52"}});
  const auto top = storage->RankTop("PointsWeekly", "W2026-52", 0, 100);
  // The values in order are 9, 7, 5, 5, 5, 1, 0. All accounts carry the same creation time, so the
  // order among the fives must follow the order in which they were made.
  ASSERT_EQ(top.size(), 7u);
  EXPECT_EQ(top[0].id, ids[1]);
  EXPECT_EQ(top[2].id, ids[0]);  // three fives, the oldest account first
  EXPECT_EQ(top[3].id, ids[2]);
  EXPECT_EQ(top[4].id, ids[5]);
  const auto around = storage->RankAround("PointsWeekly", "W2026-52", ids[2], 3);
  ASSERT_EQ(around.size(), 3u);
  EXPECT_EQ(around[1].id, ids[2]);
  // This account stands at position 3, so a window of three covers positions 2 to 4 with it in the
  // middle.
  EXPECT_EQ(around[1].position, 3);
  EXPECT_EQ(storage->RankAround("PointsWeekly", "W2026-52", ids[1], 3)[0].id, ids[1]);
  // An account with no value for this week gets the bottom of the board, which ends with the 0 of
  // account 6.
  EXPECT_EQ(storage->RankAround("PointsWeekly", "W2026-52", ids[7], 3).back().id, ids[6]);
}

// Boards are read far more often than written: whatever a form keeps of them, every
// write that can change a row shows in the next read, and pages cut alike.
TEST_P(StorageContract, BoardsFollowEveryWrite) {
  const std::string a = Account("a", "Anna");
  const std::string b = Account("b", "Bert");
  // Writes a page as one string, so a single comparison covers positions, names, values, pictures
  // and order.
  const auto names = [&](int32_t start, int32_t max) {
    std::string out;
    for (const auto& row : storage->RankTop("wins", "", start, max)) {
      out += std::to_string(row.position) + ":" + row.display_name + "=" + std::to_string(row.value) + row.avatar_url + " ";
    }
    return out;
  };
  // Reading the board while it is empty comes first on purpose: a form that remembers this answer
  // must drop it at the next write.
  EXPECT_EQ(names(0, 100), "");
  storage->WriteStats(a, {{"wins", 5, ""}});
  storage->WriteStats(b, {{"wins", 3, ""}});
  EXPECT_EQ(names(0, 100), "0:Anna=5 1:Bert=3 ");
  storage->WriteStats(b, {{"wins", 9, ""}});
  EXPECT_EQ(names(0, 100), "0:Bert=9 1:Anna=5 ");
  // Positions count from the top of the whole board, not from the start of the page.
  EXPECT_EQ(names(1, 1), "1:Anna=5 ");
  EXPECT_EQ(names(1, 100), "1:Anna=5 ");
  EXPECT_EQ(names(2, 5), "");
  EXPECT_EQ(storage->SetDisplayName(a, "Annika", "annika"), server::NameOutcome::Set);
  storage->SetAvatar(b, "03.png");
  // The value and the picture are joined without a space, so "903.png" is 9 wins followed by
  // "03.png".
  EXPECT_EQ(names(0, 100), "0:Bert=903.png 1:Annika=5 ");
  storage->DeleteAccount(b);
  // The row below moves up to position 0 once the leader is deleted.
  EXPECT_EQ(names(0, 100), "0:Annika=5 ");
  EXPECT_EQ(names(0, 1), "0:Annika=5 ");
}

TEST_P(StorageContract, PushQueuesAreBoundedAndExpire) {
  const std::string a = Account("a");
  const std::string b = Account("b");
  storage->RegisterPushToken(a, "push-1");
  EXPECT_TRUE(storage->OwnsPushToken(a, "push-1"));
  // The last two arguments are the message's expiry time and the most messages the queue may hold.
  // The result carries the new message's id, or nothing when the queue is full.
  const auto first = storage->QueuePush("push-1", {0, "t", "one", ""}, 100, 2);
  const auto second = storage->QueuePush("push-1", {0, "", "", R"({"default":"x: Anna"})"}, 200, 2);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(storage->QueuePush("push-1", {0, "t", "three", ""}, 200, 2));
  const auto both = storage->ReadPushes("push-1", 0, 50, 10);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].body, "one");
  EXPECT_EQ(both[0].data, "");
  EXPECT_EQ(both[1].data, R"({"default":"x: Anna"})");
  // The second argument is the last id already seen; only later messages are returned.
  EXPECT_EQ(storage->ReadPushes("push-1", *first, 50, 10).size(), 1u);
  // At time 150 the message that expires at 100 is no longer delivered, while the one for 200
  // still is.
  EXPECT_EQ(storage->ReadPushes("push-1", 0, 150, 10).size(), 1u);
  // Delivered messages leave the queue and free their place.
  storage->DropDeliveredPushes("push-1", *first);
  ASSERT_EQ(storage->ReadPushes("push-1", 0, 50, 10).size(), 1u);
  EXPECT_EQ(storage->ReadPushes("push-1", 0, 50, 10)[0].id, *second);
  EXPECT_TRUE(storage->QueuePush("push-1", {0, "t", "three", ""}, 200, 2));
  // The token moves to the one who registers it last, without the old queue.
  storage->RegisterPushToken(b, "push-1");
  EXPECT_FALSE(storage->OwnsPushToken(a, "push-1"));
  EXPECT_TRUE(storage->ReadPushes("push-1", 0, 50, 10).empty());
}

// What RankAround must answer, cut from the whole board as the file orders it.
std::string ExpectedAround(Storage& storage, const std::string& name, const std::string& period, const std::string& id,
                           int32_t max) {
  // 1 << 20 is about a million rows, far more than these tests create, so this reads the whole
  // board.
  const auto all = storage.RankTop(name, period, 0, 1 << 20);
  const int64_t size = static_cast<int64_t>(all.size());
  const int64_t count = std::min<int64_t>(max, size);
  // Starts out as the bottom window, which stays the answer when the id is not on the board.
  int64_t first = size - count;
  for (int64_t i = 0; i < size; ++i) {
    // Centres the window on the holder and keeps it on the board. With 7 rows and a max of 3, a
    // holder at 3 gives 3 - 1 = 2, one at 0 gives -1 and is raised to 0, and one at 6 gives 5 and
    // is lowered to 4.
    if (all[static_cast<size_t>(i)].id == id) first = std::clamp<int64_t>(i - max / 2, 0, size - count);
  }
  std::string out;
  for (int64_t i = first; i < first + count; ++i) {
    const auto& row = all[static_cast<size_t>(i)];
    out += std::to_string(row.position) + ":" + row.id + "/" + row.display_name + "=" + std::to_string(row.value) + " ";
  }
  return out;
}

std::string Around(Storage& storage, const std::string& name, const std::string& period, const std::string& id,
                   int32_t max) {
  // Must use the same row format as ExpectedAround, since the tests compare the two strings. With
  // id and name included, an outdated name shows up as well as a wrong rank.
  std::string out;
  for (const auto& row : storage.RankAround(name, period, id, max)) {
    out += std::to_string(row.position) + ":" + row.id + "/" + row.display_name + "=" + std::to_string(row.value) + " ";
  }
  return out;
}

// However a form finds a rank, after any run of writes, renames, period changes and
// deletions every holder and non-holder sees the window the whole board shows.
TEST_P(StorageContract, RanksAroundFollowEveryWrite) {
  // The fixed seed repeats the same run of steps each time, so a failing step number can be
  // reproduced.
  std::mt19937 random(11);
  std::vector<std::string> live;
  int made = 0;
  // The counter is never reused, so a new account cannot meet the device key of a deleted one.
  const auto make = [&] { live.push_back(Account(std::to_string(made), "P" + std::to_string(made))), ++made; };
  for (int i = 0; i < 10; ++i) make();
  const auto pick = [&] { return live[random() % live.size()]; };
  for (int step = 0; step < 300; ++step) {
    const int kind = static_cast<int>(random() % 20);
    const int32_t value = static_cast<int32_t>(random() % 5);  // few values: many ties
    // Of the 20 kinds, 11 write wins, 4 the weekly value, 2 both at once, 1 renames and 2 delete.
    if (kind < 11) {
      storage->WriteStats(pick(), {{"wins", value, ""}});
    } else if (kind < 15) {
      storage->WriteStats(pick(), {{"PointsWeekly", value, random() % 3 == 0 ? "W1" : "W2"}});
    } else if (kind < 17) {
      // Names wins twice in one call, so a form that updates a kept board row by row must end with
      // the same value as the stored one.
      storage->WriteStats(pick(), {{"wins", value, ""}, {"PointsWeekly", value + 1, "W2"}, {"wins", value + 2, ""}});
    } else if (kind < 18) {
      const std::string id = pick();
      // The step number makes each name new, so the rename has to succeed.
      EXPECT_EQ(storage->SetDisplayName(id, "N" + std::to_string(step), "n" + std::to_string(step)),
                server::NameOutcome::Set);
    } else {
      const size_t at = random() % live.size();
      storage->DeleteAccount(live[at]);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
      // A replacement keeps ten accounts alive, and it starts without any value, so non-holders
      // keep being tested.
      make();
    }
    for (const std::string& id : live) {
      // Checked after each step for each account, so a failure points at the step that caused it.
      // The sizes 5 and 4 cover both an odd and an even window.
      ASSERT_EQ(Around(*storage, "wins", "", id, 5), ExpectedAround(*storage, "wins", "", id, 5)) << "step " << step;
      ASSERT_EQ(Around(*storage, "PointsWeekly", "W2", id, 4), ExpectedAround(*storage, "PointsWeekly", "W2", id, 4))
          << "step " << step;
    }
    if (step % 50 == 0) {  // the other week, read now and then: a board changes its period
      ASSERT_EQ(Around(*storage, "PointsWeekly", "W1", live[0], 3), ExpectedAround(*storage, "PointsWeekly", "W1", live[0], 3));
    }
  }
}

// Writers racing each other and the readers leave every board as the file has it.
TEST_P(StorageContract, RanksStayTrueUnderConcurrentWrites) {
  std::vector<std::string> ids;
  for (int i = 0; i < 8; ++i) ids.push_back(Account(std::to_string(i)));
  // Reads the board before any thread starts, so a form that keeps boards in memory already has
  // one when the writes begin.
  EXPECT_EQ(Around(*storage, "wins", "", ids[0], 5), "");
  std::atomic<bool> writing{true};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop goes on changing it; it also gives
    // each writer its own sequence.
    threads.emplace_back([&, t] {
      std::mt19937 random(static_cast<unsigned>(t));
      for (int i = 0; i < 40; ++i) {
        storage->WriteStats(ids[random() % ids.size()], {{"wins", static_cast<int32_t>(random() % 4), ""}});
      }
    });
  }
  // The answers are thrown away, as no fixed board exists during the race; the reader is there to
  // overlap with the writes.
  std::thread reader([&] {
    while (writing) Around(*storage, "wins", "", ids[3], 5);
  });
  for (auto& thread : threads) thread.join();
  // The flag may drop only after the writers are done, so that reads cover the whole race, and it
  // must drop before the join or the reader would never end.
  writing = false;
  reader.join();
  // Compared only once all is quiet: during the race the two calls could see different boards.
  for (const std::string& id : ids) EXPECT_EQ(Around(*storage, "wins", "", id, 5), ExpectedAround(*storage, "wins", "", id, 5));
}

TEST_P(StorageContract, ManyThreadsAtOnce) {
  const std::string a = Account("a");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        // Each thread writes only its own key, so the outcome does not depend on how the threads
        // interleave.
        storage->WriteUserData(a, {{"k" + std::to_string(t), std::to_string(i)}}, false);
        storage->ReadStats(a);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const auto data = storage->ReadUserData(a, {}, false);
  ASSERT_EQ(data.size(), 8u);
  // Each thread's last write is 19, so another value would mean a lost or reordered write.
  for (const auto& [key, value] : data) EXPECT_EQ(value.value, "19");
}

// A further form needs one more Factory here and then runs through all the tests above.
INSTANTIATE_TEST_SUITE_P(Forms, StorageContract,
                         ::testing::Values(Factory{"sqlite",
                                                   [](const std::filesystem::path& folder) -> std::unique_ptr<Storage> {
                                                     return std::make_unique<server::SqliteStorage>(folder / "s.db");
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStorage, SchemaVersionIsRecordedAndANewerFileRefused) {
  test_server::TempFolder folder;
  { server::SqliteStorage storage(folder.path() / "s.db"); }
  {
    // The storage above is closed by now. This plain connection opens the file without leave to
    // create it, so a missing file fails here.
    SQLite::Database db((folder.path() / "s.db").string(), SQLite::OPEN_READWRITE);
    EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), server::SqliteSchemaVersion());
    // SQLite stores WAL mode in the file itself, so a separate connection sees what the storage
    // chose.
    EXPECT_EQ(db.execAndGet("PRAGMA journal_mode").getString(), "wal");
    // Marks the file as one version ahead of the code, as a later schema would leave it.
    db.exec("PRAGMA user_version = " + std::to_string(server::SqliteSchemaVersion() + 1));
  }
  // The constructor has to throw rather than work on a layout it does not know.
  EXPECT_THROW(server::SqliteStorage(folder.path() / "s.db"), std::runtime_error);
}

}  // namespace

// The account layer against a real quintra-server: the login road, the display name,
// stored credentials, the block-list check and invitations.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/account/backend_manager.h"
#include "platform/engine/settings_store.h"
#include "tests/server/test_server.h"
#include "tests/support/log_capture.h"

namespace {

using test_server::Json;
using test_server::TestServer;

// What the hooks and the ready event delivered, in order of arrival. It lives outside the Player,
// which holds only a reference, so a test can still read it once a player is gone, and two players
// given the same one append to the same lists.
struct Recorded {
  std::vector<std::string> alerts;
  std::vector<std::string> invitations;
  std::vector<int> codes;
};

// One simulated installation, with its own settings store and manager and a data folder lent by
// the test. A restart is played by a second Player on the same folder. Its store starts empty, so
// the test must copy "deviceID" over before Start() to reach the same account.
class Player {
 public:
  // Only prepares the setup. The manager is not built until Start(), so a test can change hooks or
  // stored settings in between.
  Player(const TestServer& server, Recorded& seen, test_server::TempFolder& folder) : seen_(seen) {
    BackendManagerSetup setup;
    setup.store = &store;
    setup.data_dir = folder.path();
    setup.address = server.address();
    setup.app_version = "0.1.0";
    setup.client.probe_seconds = 0.1;
    setup.client.connect_seconds = 1;
    setup.client.poll_wait_seconds = 5;
    // Only the key is kept. The callback passed with an alert is dropped and never runs.
    setup.hooks.alert = [this](std::string_view key, std::function<void()>) { seen_.alerts.emplace_back(key); };
    setup.hooks.invitation = [this](const std::string&, const std::string& body, const std::string&) {
      seen_.invitations.push_back(body);
    };
    // Every key but one comes back unchanged, so no text table has to be loaded.
    setup.hooks.text = [](std::string_view key) {
      if (key == "PUSH_MESSAGE") return std::string("Let's play");
      return std::string(key);
    };
    // The setup now holds the address of store, and its hooks capture this, so a Player must stay
    // where it was built. The declared destructor and the unique_ptr member rule out moving and
    // copying.
    setup_ = std::move(setup);
  }
  BackendManagerSetup& setup() { return setup_; }
  BackendManager& Start() {
    manager = std::make_unique<BackendManager>(setup_);
    // Subscribing comes after construction, so a code raised inside the manager's constructor is
    // not recorded. The event is static: a subscriber hears whichever manager raises it.
    token = BackendManager::onBackendReady.Subscribe([this](int code, const net::BackendError*) { seen_.codes.push_back(code); });
    return *manager;
  }
  // The static event outlives this object, so the subscription capturing this must go first. The
  // manager is then reset by hand because members die in reverse order, and setup_ would otherwise
  // be gone before it.
  ~Player() {
    BackendManager::onBackendReady.Unsubscribe(token);
    manager.reset();
  }
  // Frames until done, at most 10 s of real time.
  bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first frame, so one that already holds returns true
    // without any Update.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      manager->Update(true, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // A session of this player's account, from its device id.
  std::string Session(const TestServer& server) const {
    return server.DeviceLogin(store.GetString("deviceID"))["session"];
  }
  // Waits for the login attempt to end and for the client's requests to drain. It does not mean
  // the login succeeded: loginOK() is also true after a refused one, so tests check loggedIn()
  // separately. After a later call it waits only if that call has already made Pending() nonzero.
  bool Settled() {
    return Until([&] { return manager->loginOK() && manager->client()->Pending() == 0; });
  }

  // Declared before manager and so destroyed after it, since the setup points here.
  engine::SettingsStore store;
  std::unique_ptr<BackendManager> manager;
  engine::Event<int, const net::BackendError*>::Token token = 0;

 private:
  Recorded& seen_;
  BackendManagerSetup setup_;
};

TEST(BackendManager, FirstLaunchGetsADeviceIdAndARandomName) {
  TestServer server;
  test_server::TempFolder folder;
  Recorded seen;
  test_support::LogCapture log;
  Player player(server, seen, folder);
  BackendManager& m = player.Start();
  const std::string device = player.store.GetString("deviceID");
  EXPECT_EQ(device.size(), 32u);
  ASSERT_TRUE(player.Settled());
  // The device id logs in like a password: the log tells the login, never the id.
  EXPECT_GT(log.CountContaining("Login mit Geraete-Kennung"), 0);
  EXPECT_EQ(log.CountContaining(device), 0);
  EXPECT_TRUE(m.loggedIn());
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(m.displayname().rfind("Player#", 0), 0u) << m.displayname();
  EXPECT_EQ(player.store.GetString("prevs_backendName"), m.displayname());
  // A new account has played nothing, yet the history already has its full 20 entries.
  EXPECT_EQ(BackendManager::matchData.size(), 20u);
  EXPECT_NE(std::find(seen.codes.begin(), seen.codes.end(), BackendManager::LOGIN_READY), seen.codes.end());
}

TEST(BackendManager, ATakenNameIsRetriedWithTwoHexDigits) {
  TestServer server;
  const std::string other = server.NewPlayer("device-other", "Player#0000010000");
  test_server::TempFolder folder;
  Recorded seen;
  Player player(server, seen, folder);
  // Every draw the lowest and the clock at 0: the first random name is the one taken.
  player.setup().hooks.clock = [] { return std::pair<int64_t, int32_t>{0, 0}; };
  BackendManager& m = player.Start();
  ASSERT_TRUE(player.Settled());
  // The taken name "Player#0000010000" with "01" appended.
  EXPECT_EQ(m.displayname(), "Player#000001000001");
}

TEST(BackendManager, WrongStoredPasswordClearsTheCredentials) {
  TestServer server;
  const std::string anna = server.DeviceLogin("device-anna")["session"];
  // The user name must exist with another password, so that the login below fails on the password
  // and not on an unknown name.
  server.Call("account/link", {{"username", "anna"}, {"email", "anna@example.org"}, {"password", "secret-1"}}, anna);
  test_server::TempFolder folder;
  Recorded seen;
  Player player(server, seen, folder);
  // An earlier build's plain copy moves into the owner-only file at once.
  player.store.SetString("Backend_Username", "anna");
  player.store.SetString("Backend_Password", "wrong-pw");
  BackendManager& m = player.Start();
  // No frame has run yet, so the move out of the settings happens while the manager is being
  // built.
  EXPECT_FALSE(player.store.HasKey("Backend_Password"));
  EXPECT_TRUE(net::CredentialStore(folder.path() / "credentials.json").Load());
  ASSERT_TRUE(player.Settled());
  EXPECT_FALSE(m.loggedIn());
  // Comparing the whole vector also proves that the alert came exactly once.
  EXPECT_EQ(seen.alerts, std::vector<std::string>{"BACKEND_LOGIN_INVALID"});
  EXPECT_FALSE(net::CredentialStore(folder.path() / "credentials.json").Load());
  EXPECT_FALSE(player.store.HasKey("Backend_Username"));
}

TEST(BackendManager, WithoutAnAddressTheLoginFailsAtOnce) {
  test_server::TempFolder folder;
  Recorded seen;
  engine::SettingsStore store;
  // Built without Player, which would fill in an address. One Update is enough here because there
  // is no answer to wait for.
  BackendManagerSetup setup;
  setup.store = &store;
  setup.data_dir = folder.path();
  BackendManager m(setup);
  m.Update(true, 0);
  // The attempt counts as finished although nobody is logged in.
  EXPECT_TRUE(m.loginOK());
  EXPECT_FALSE(m.loggedIn());
  EXPECT_FALSE(m.HasInternet());
}

TEST(BackendManager, OnlyAGoneAccountDropsABlockListName) {
  TestServer server;
  server.NewPlayer("device-cleo", "Cleo");
  const std::string gone = server.NewPlayer("device-gone", "Gone");
  server.Call("account/delete", Json::object(), gone);
  test_server::TempFolder folder;
  Recorded seen;
  std::string device;
  {
    Player first(server, seen, folder);
    first.Start();
    ASSERT_TRUE(first.Settled());
    first.manager->SetBlockedStatus("Cleo", true);
    first.manager->SetBlockedStatus("Gone", true);
    // Both names must have reached the server before this manager is destroyed, as the next launch
    // starts from what was saved.
    ASSERT_TRUE(first.Settled());
    device = first.store.GetString("deviceID");
  }
  Player again(server, seen, folder);
  again.store.SetString("deviceID", device);
  again.Start();
  ASSERT_TRUE(again.Settled());
  EXPECT_EQ(BackendManager::blocked, std::vector<std::string>{"Cleo"});
}

TEST(BackendManager, InvitationsArriveAndTheBlockedAreRefused) {
  TestServer server;
  test_server::TempFolder folder_a, folder_b;
  Recorded seen_a, seen_b;
  Player anna(server, seen_a, folder_a);
  anna.Start();
  ASSERT_TRUE(anna.Settled());
  const std::string anna_id = anna.manager->backendId();
  const std::string anna_name = anna.manager->displayname();
  // Bert invites with his own manager; the managers share statics, so one at a time.
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  ASSERT_EQ(server.Call("push/invite", {{"recipient", anna_id}, {"title", "Quintra"}, {"message", "Let's play"}}, bert).status, 200);
  // The invitation is started by another player, so the wait is for the hook itself and not for
  // this manager's own requests.
  ASSERT_TRUE(anna.Until([&] { return !seen_a.invitations.empty(); }));
  // The body is the message, a colon and the sender's name.
  EXPECT_EQ(seen_a.invitations[0], "Let's play: Bert");
  anna.manager->PushReqOK(1, "Bert");
  EXPECT_EQ(anna.manager->soll_joinen, "Bert");
  // Ignoring writes the block list and tags Bert.
  anna.manager->PushReqIgnore("Bert");
  // Each frame asks the server again, with Bert's session reading Anna's data. The value is a
  // string holding JSON text, hence the escaped quotes. Inviting before the list has arrived could
  // still succeed.
  ASSERT_TRUE(anna.Until([&] {
    const Json list = server.Call("userdata/get", {{"backendId", anna_id}}, bert).body["data"];
    return list.contains("blocks") && list["blocks"]["value"] == "[\"Bert\"]";
  }));
  EXPECT_EQ(server.Call("push/invite", {{"recipient", anna_id}, {"title", "Q"}, {"message", "m"}}, bert).code(), 1357);
  (void)anna_name;
}

// A first launch, logged in and settled.
class LoggedIn : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on a
    // finished login.
    manager_ = &player.Start();
    ASSERT_TRUE(player.Settled());
  }
  TestServer server;
  test_server::TempFolder folder;
  Recorded seen;
  // Declared after the server, folder and record it refers to, so it is built last of these and
  // destroyed before them.
  Player player{server, seen, folder};
  BackendManager* manager_ = nullptr;
};

TEST_F(LoggedIn, StatisticsCountAProvisionalLossThenTheResult) {
  BackendManager& m = *manager_;
  // Reads the totals from the server with a fresh session. A statistic the server does not list
  // reads as 0, because operator[] on the map inserts it.
  const auto stats = [&] {
    std::map<std::string, int> out;
    const Json list =
        server.Call("stats/get", Json::object(), player.Session(server)).body["statistics"];
    for (const Json& s : list) out[s["name"]] = s["value"];
    return out;
  };
  // The expected numbers are running totals after each match, not per match. End state 1 adds a
  // win, 2 a loss and 3 a tie.
  const struct {
    std::vector<int32_t> end_states;
    int wins, losses, ties;
  } matches[] = {{{1}, 1, 0, 0}, {{3}, 1, 0, 1}, {{2}, 1, 1, 1}, {{1}, 2, 1, 1}};
  int losses_before = 0;
  for (const auto& match : matches) {
    m.SetStatistics(0);
    ASSERT_TRUE(player.Settled());
    // A start counts as a loss until a result arrives, so a match that never reports one stays
    // lost. In the first match losses go 0, 1, then back to 0 with the win; in the third they go
    // 0, 1 and stay at 1.
    EXPECT_EQ(stats()["losses"], losses_before + 1);  // the provisional loss
    losses_before = match.losses;
    m.SetStatistics(1, match.end_states);
    ASSERT_TRUE(player.Settled());
    auto now = stats();
    EXPECT_EQ(now["wins"], match.wins);
    EXPECT_EQ(now["losses"], match.losses);
    EXPECT_EQ(now["ties"], match.ties);
    // Both point tables follow the wins alone: a tie adds nothing.
    EXPECT_EQ(now["PointsWeekly"], match.wins);
    EXPECT_EQ(now["PointsAlltime"], match.wins);
  }
}

TEST(BackendManager, MatchRecordsKeepQuotesAndBackslashesAndReadBackAtLogin) {
  TestServer server;
  test_server::TempFolder folder;
  Recorded seen;
  std::string device;
  {
    Player player(server, seen, folder);
    BackendManager& m = player.Start();
    ASSERT_TRUE(player.Settled());
    device = player.store.GetString("deviceID");
    const std::vector<BackendManager::MatchSeat> seats = {
        {true, 3, m.displayname(), m.backendId()}, {true, 5, "Bo \"the\" \\ one", "B1"}, {false, 0, "", ""}, {false, 0, "", ""}};
    // Without points the match is recorded as aborted, at index 0, where the newest record sits.
    m.SetNewGame(seats, 0, std::nullopt);
    ASSERT_TRUE(player.Settled());
    EXPECT_TRUE(BackendManager::matchData[0].abort);
    // The call with points completes the record just opened instead of adding another, which the
    // count of 1 at the end confirms.
    m.SetNewGame(seats, 0, std::vector<int32_t>{3, 0, 0, 0});
    ASSERT_TRUE(player.Settled());
  }
  Player again(server, seen, folder);
  again.store.SetString("deviceID", device);
  again.Start();
  ASSERT_TRUE(again.Settled());
  ASSERT_EQ(BackendManager::matchData.size(), 20u);
  const online::MatchData& newest = BackendManager::matchData[0];
  EXPECT_FALSE(newest.abort);
  EXPECT_EQ(newest.player2name, "Bo \"the\" \\ one");
  EXPECT_EQ(newest.player1points, 3);
  // The third seat was passed as false, 0 and empty strings, and reads back with avatar -1.
  EXPECT_EQ(newest.player3avatar, -1);
  // Unused entries have me at -1, so this counts the real matches among the 20.
  EXPECT_EQ(std::count_if(BackendManager::matchData.begin(), BackendManager::matchData.end(),
                          [](const online::MatchData& r) { return r.me != -1; }),
            1);
}

TEST_F(LoggedIn, AnEmptyHistoryWritesNoRecord) {
  BackendManager& m = *manager_;
  // Login filled the history, so it has to be emptied by hand to reach this case. The list is
  // static and stays empty until something fills it again.
  BackendManager::matchData.clear();
  m.SetNewGame({{true, 1, "A", "A"}, {true, 2, "B", "B"}}, 0, std::nullopt);
  ASSERT_TRUE(player.Settled());
  const Json data = server.Call("userdata/get", Json::object(), player.Session(server)).body["data"];
  EXPECT_FALSE(data.contains("S_19"));
  EXPECT_FALSE(data.contains("S_00"));
}

// The last onBackendReady code raised after `from` codes, or 0.
int LastCode(const Recorded& seen, size_t from) { return seen.codes.size() > from ? seen.codes.back() : 0; }

TEST(BackendManager, AddingFriendsByName) {
  TestServer server;
  server.NewPlayer("device-bert", "Bert");
  test_server::TempFolder folder;
  Recorded seen;
  Player player(server, seen, folder);
  BackendManager& m = player.Start();
  ASSERT_TRUE(player.Settled());
  // The order matters. The first case makes Bert a friend, so "bert" finds him despite the lower
  // case and is refused as already added. "Nobody" has no account at all.
  const struct {
    const char* name;
    int error;  // 0: none
  } cases[] = {{"Bert", 0}, {"bert", 1183}, {"Nobody", 1001}};
  for (const auto& c : cases) {
    // Empty means no answer yet, while 0 means an answer without an error, so the wait below can
    // tell them apart.
    std::optional<int> error;
    const auto token = BackendManager::onBackendReady.Subscribe([&](int code, const net::BackendError* e) {
      if (code == BackendManager::TRY_ADD_PLAYER) error = e ? e->code : 0;
    });
    m.TryAddFriend(c.name, true, false);
    ASSERT_TRUE(player.Until([&] { return error.has_value(); })) << c.name;
    // The lambda refers to this round's error variable, so it must be gone before the next round.
    BackendManager::onBackendReady.Unsubscribe(token);
    EXPECT_EQ(*error, c.error) << c.name;
  }
}

TEST(BackendManager, IgnoringAndUnignoringFromTheFriendDetail) {
  TestServer server;
  const std::string bert = server.NewPlayer("device-bert", "Bert");
  const std::string cleo = server.NewPlayer("device-cleo", "Cleo");
  test_server::TempFolder folder;
  Recorded seen;
  Player player(server, seen, folder);
  BackendManager& m = player.Start();
  ASSERT_TRUE(player.Settled());
  const std::string bert_id = server.Call("account/info", {{"displayName", "Bert"}}, bert).body["backendId"];
  const net::wire::FriendEntry bert_entry{bert_id, "Bert", {}, {}};
  // A player who is not a friend: added, tagged, listed; code 4.
  size_t from = seen.codes.size();
  m.BlockFriend(bert_entry);
  ASSERT_TRUE(player.Settled());
  EXPECT_EQ(LastCode(seen, from), BackendManager::BLOCKED_PLAYER);
  EXPECT_EQ(BackendManager::blocked, std::vector<std::string>{"Bert"});
  m.GetFriendList();
  ASSERT_TRUE(player.Settled());
  ASSERT_EQ(BackendManager::friends.size(), 1u);
  EXPECT_EQ(BackendManager::friends[0].tags, std::vector<std::string>{"blocked"});
  EXPECT_TRUE(m.IsBlocked("BERT"));
  // Unignoring him removes the friend (code 1); the friend detail then drops the name.
  from = seen.codes.size();
  // The same call as before, now with the fetched entry that carries the "blocked" tag, so it
  // works as a toggle.
  m.BlockFriend(BackendManager::friends[0]);
  ASSERT_TRUE(player.Settled());
  EXPECT_EQ(LastCode(seen, from), BackendManager::REMOVE_PLAYER);
  // A listed name that is not a friend: unignoring takes it off and answers code 1.
  m.SetBlockedStatus("Cleo", true);
  m.GetFriendList();
  ASSERT_TRUE(player.Settled());
  const std::string cleo_id = server.Call("account/info", {{"displayName", "Cleo"}}, cleo).body["backendId"];
  from = seen.codes.size();
  // This entry has no tags, just like Bert's first one, yet the result is the opposite: Cleo's
  // name is already on the block list, and that decides.
  m.BlockFriend(net::wire::FriendEntry{cleo_id, "Cleo", {}, {}});
  ASSERT_TRUE(player.Settled());
  EXPECT_EQ(LastCode(seen, from), BackendManager::REMOVE_PLAYER);
  EXPECT_EQ(std::count(BackendManager::blocked.begin(), BackendManager::blocked.end(), "Cleo"), 0);
}

TEST(BackendManager, ALinkedAccountLogsInFromAFreshFolderAndADeletedOneStartsAnew) {
  TestServer server;
  // Two folders on one server stand for two devices.
  test_server::TempFolder first_folder, second_folder;
  Recorded seen;
  std::string id;
  {
    Player player(server, seen, first_folder);
    BackendManager& m = player.Start();
    ASSERT_TRUE(player.Settled());
    id = m.backendId();
    bool linked = false;
    // Registering adds a user name to the existing device account, so its id stays the same and
    // can be compared after the login from the other device.
    m.RegisterUser({"anna", "anna@example.org", "secret-1"}, [&] { linked = true; }, [](const net::BackendError&) {});
    ASSERT_TRUE(player.Until([&] { return linked; }));
  }
  Player other(server, seen, second_folder);
  BackendManager& m = other.Start();
  ASSERT_TRUE(other.Settled());
  EXPECT_NE(m.backendId(), id);  // a new device first
  m.LoginWithBackend("anna", "secret-1");
  // The manager was settled before this login, so the wait is for the id to change first.
  ASSERT_TRUE(other.Until([&] { return m.backendId() == id; }));
  ASSERT_TRUE(other.Settled());
  m.DeleteTitleAccount();
  ASSERT_TRUE(other.Until([&] { return !seen.alerts.empty(); }));
  EXPECT_EQ(seen.alerts.back(), "BACKEND_ACCDELETEDTEXT");
  EXPECT_EQ(server.Call("login/username", {{"titleId", "quintra"}, {"username", "anna"}, {"password", "secret-1"}}).code(), 1322);
  // After the deletion, this device's id leads to a different account.
  EXPECT_NE(server.DeviceLogin(other.store.GetString("deviceID"))["backendId"], id);
}

}  // namespace

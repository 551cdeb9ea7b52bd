#pragma once
// The game's account on quintra-server: the login at start-up (device id, or a stored
// user name and password), the version gate, the display name, the statistics mirror,
// the match history and block list from the login's answer, push registration and the
// invitations that arrive over the poll. It is the shell's BackendLogin. Results that
// several screens wait for come through onBackendReady; the rest go to callbacks.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/account/match_data.h"
#include "platform/engine/event.h"
#include "platform/net/backend_client.h"
#include "platform/net/credential_store.h"
#include "shell/backend_login.h"

namespace engine {
class SettingsStore;
}

// What the manager needs of the rest of the game; the app fills them with the hub's.
struct BackendManagerHooks {
  // An alert of a text key with one OK button; on_ok runs on its answer (may be empty).
  std::function<void(std::string_view key, std::function<void()> on_ok)> alert = [](std::string_view, std::function<void()>) {};
  // The invitation popup: headline, body as literal text, the inviter's room.
  std::function<void(const std::string& title, const std::string& body, const std::string& room)> invitation =
      [](const std::string&, const std::string&, const std::string&) {};
  std::function<std::string(std::string_view key)> text = [](std::string_view key) { return std::string(key); };
  // The hub's touch blocker, which the account screen raised for a deletion.
  std::function<void(bool on)> touchBlock = [](bool) {};
  std::function<int32_t(int32_t low, int32_t high)> random = [](int32_t low, int32_t) { return low; };
  // The local time's 100 ns ticks and millisecond, for the random name.
  std::function<std::pair<int64_t, int32_t>()> clock = [] {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::pair<int64_t, int32_t>{std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100,
                                       static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000)};
  };
};

struct BackendManagerSetup {
  engine::SettingsStore* store = nullptr;
  std::filesystem::path data_dir;
  std::string address;  // "host:port"; empty: offline
  std::string app_version;
  std::string title_id = "quintra";
  BackendManagerHooks hooks;
  net::BackendClientOptions client;  // host and port are taken from address
};

class BackendManager final : public BackendLogin {
 public:
  static constexpr int REMOVE_PLAYER = 1, ADD_PLAYER = 2, GET_FRIENDLIST = 3, BLOCKED_PLAYER = 4, TRY_ADD_PLAYER = 5,
                       NO_INTERNET = 6, LOGIN_READY = 7, LEADERBOARD_LOADED = 7;
  static constexpr int MAX_MATCHES = 20, MAX_NAMELEN = 20, MIN_NAMELEN = 3, MAX_FRIEND = 100;
  static constexpr std::string_view TAG_BLOCKED = "blocked";
  static bool IsBlocked(const net::wire::FriendEntry& entry);
  static constexpr std::string_view TAG_PUSHBLOCKS = "blocks";

  // The error is null on success.
  static inline engine::Event<int, const net::BackendError*> onBackendReady;
  static inline std::vector<net::wire::FriendEntry> friends;
  static inline std::vector<std::string> blocked;
  static inline std::vector<online::MatchData> matchData;
  static inline std::vector<net::wire::LeaderboardEntry> leaderboard;

  explicit BackendManager(BackendManagerSetup setup);
  ~BackendManager() override;
  static BackendManager* Instance() { return instance_; }

  // BackendLogin
  void Update(bool texts_ready, double now) override;
  bool loginOK() const override { return loginOK_; }
  bool loggedIn() const override { return !backendId_.empty(); }
  bool HasInternet() const override { return client_ && client_->HasInternet(); }
  std::string backendId() const override { return backendId_; }
  std::string displayName() const override { return displayname_; }
  std::string session() const override;
  bool analyticsReady() const override { return true; }

  bool IsLoggedIn() const { return loggedIn(); }
  const std::string& displayname() const { return displayname_; }
  bool isRegistered() const { return isRegistered_; }
  void SetRegistered(bool registered) { isRegistered_ = registered; }
  // The account screen's user name and password: stored once a link or a login with
  // them worked; nothing when none are stored.
  std::optional<net::Credentials> StoredLogin() const;
  void StoreLogin(const std::string& username, const std::string& password);
  int32_t wins = 0, losses = 0, ties = 0, pointsWeekly = 0, pointsMonthly = 0;

  void LoginToBackend();
  void LoginWithBackend(const std::string& username, const std::string& password);
  bool VersionOK(const std::string& server_version, int fromScreen);
  void SetDisplayName(const std::string& name);
  void SetNewDisplayName(std::optional<std::string> name);
  void SetAvatar(const std::string& avatar);
  void GetFriendList();
  // Friends (codes of onBackendReady; no network: code 6).
  void AddFriend(const std::string& backend_id);
  void TryAddFriend(const std::string& name, bool withError, bool shouldIgnore);
  void IgnoreFriend(const std::string& name);
  void MarkFriendBlocked(const net::wire::FriendEntry& friend_record, bool withError);
  void RemoveFriend(const net::wire::FriendEntry& friend_record);
  // Ignore or unignore from the friend detail.
  void BlockFriend(const net::wire::FriendEntry& friend_record);
  // Account operations of the account screen.
  void RegisterUser(const net::wire::LinkRequest& request, std::function<void()> ok,
                    std::function<void(const net::BackendError&)> error);
  void UpdateUserData(const std::map<std::string, std::string>& values, std::function<void()> ok,
                      std::function<void(const net::BackendError*)> error);
  void SetNewDisplayName(const std::string& name, std::function<void(const std::string&)> ok,
                         std::function<void(const net::BackendError&)> error);
  void DeleteTitleAccount();
  void SetBlockedStatus(const std::string& name, bool block);
  void WriteBlocked();
  bool IsBlocked(const std::string& name) const;
  void SendInvite(const std::string& recipient, std::function<void()> ok, std::function<void(const net::BackendError*)> error);
  void OnMessageReceived(const net::wire::PushMessage& message);
  // The invitation popup's answers.
  void PushReqOK(int result, const std::string& room);
  void PushReqIgnore(const std::string& room);

  // Statistics and match records. vonwo 0: a match starts (a provisional loss); 1: it
  // ended, with the end states (1 win, 2 loss, 3 draw) of the seats that are this player.
  void SetStatistics(int vonwo, const std::vector<int32_t>& my_end_states = {});
  // The statistics screen's request; dropped while one is in flight.
  void GetStatistics(StatisticsOk ok, StatisticsError error) override;
  void ClearBusy() override { isloading = false; }
  struct MatchSeat {
    bool active = false;
    int32_t avatar = 0;
    std::string name;
    std::string backendID;
  };
  // A start record (no points) or a final one (points per seat), then the history
  // rewritten in two writes of ten slots.
  void SetNewGame(const std::vector<MatchSeat>& seats, int32_t me, const std::optional<std::vector<int32_t>>& points);
  void LoadLeaderboard(const net::wire::LeaderboardTopRequest& request);
  void LoadLeaderboardAround(const net::wire::LeaderboardAroundRequest& request);
  bool isloading = false;
  int32_t aktMatch = 0;

  net::BackendClient* client() { return client_.get(); }

 private:
  void OnLoginOK(const net::wire::LoginAnswer& answer);
  void OnLoginFailure(const net::BackendError& error);
  void AccDeleted();
  void DeleteAccountOK();
  // Drops the stored user name and password.
  void ForgetStoredLogin();
  // Tags the first cached friend of that name as ignored.
  void TagBlocked(const std::string& name);
  // An invitation's popup, unless it names this player or a blocked one.
  void ShowInvitation(const std::string& title, const std::string& body);
  void ReadStats(const std::vector<net::wire::Statistic>& statistics);
  void ReadOldMatches(const std::map<std::string, net::wire::UserDataRecord>& data);
  void ReadBlocks(const std::map<std::string, net::wire::UserDataRecord>& data);
  void CheckBlock(size_t position);
  void RegisterForPush();
  void Raise(int code, const net::BackendError* error);
  void SetStatistics2();
  void ReadMatch(int position, const nlohmann::ordered_json& object);
  void WriteMatches(int start);
  // Either leaderboard request: the entries replace the list, code 7 either way.
  template <class Request>
  void LoadBoard(const Request& request);

  BackendManagerSetup setup_;
  std::unique_ptr<net::BackendClient> client_;
  net::CredentialStore credentials_;
  std::string deviceID_;
  std::string pushToken_;
  std::string backendId_;
  std::string displayname_;
  bool loginOK_ = false;
  bool isRegistered_ = false;
  bool loginPending_ = true;
  int namecontinues_ = 0;
  // The display-name step waits two frame ends after the login's answer.
  std::optional<std::string> continueName_;
  int continueFrames_ = -1;
  static inline BackendManager* instance_ = nullptr;
};

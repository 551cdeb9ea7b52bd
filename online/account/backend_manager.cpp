/*
 * Takes the player from the start-up login to incoming invitations. Update drives it: once the
 * texts are ready it starts one login, and a good answer passes the version gate, fills the
 * statistics, matches and block list, starts push registration and leaves the display name for a
 * later Update. Answers arrive in callbacks that often send the next request, so order matters:
 * the session and account id must be in place before the follow-up calls. The friend and block
 * lists are static, shared by the screens and the invitation filter, and can change between a
 * request and its answer.
 */
#include "online/account/backend_manager.h"

#include <algorithm>
#include <chrono>

#include "online/account/random_name.h"
#include "online/account/version_gate.h"
#include "platform/core/utf8.h"
#include "platform/engine/settings_store.h"
#include "shell/debug.h"
#include "shell/prefs.h"

namespace wire = net::wire;
using net::BackendCode;
using net::BackendError;

namespace {

// Compared with namecontinues_, which grows with each name request; with the count starting at 0,
// the fifth refusal ends the retries.
constexpr int kMaxNameAttempts = 5;

}  // namespace

// Looks at the entry's own tags only; the overload taking a name also searches the block list.
bool BackendManager::IsBlocked(const wire::FriendEntry& entry) {
  return std::find(entry.tags.begin(), entry.tags.end(), TAG_BLOCKED) != entry.tags.end();
}

BackendManager::BackendManager(BackendManagerSetup setup)
    : setup_(std::move(setup)), credentials_(setup_.data_dir / "credentials.json") {
  // The newest manager becomes the instance. The destructor clears the pointer only if it still
  // names the dying object, so a replacement built before the old one goes stays registered.
  instance_ = this;
  // An address that does not parse leaves client_ null, which is the offline state: a login then
  // ends at once in OnLoginFailure with a transport error.
  if (auto options = net::BackendClient::ParseAddress(setup_.address)) {
    net::BackendClientOptions client = setup_.client;
    client.host = options->host;
    client.port = options->port;
    client_ = std::make_unique<net::BackendClient>(client);
  }
  engine::SettingsStore& store = *setup_.store;
  deviceID_ = store.GetString("deviceID", "-");
  // The device id is what a device login identifies itself with, so a new one is saved at once;
  // losing it would make the next run log in as another device. "-" stands for no stored id, and
  // anything shorter than 8 bytes is replaced too.
  if (deviceID_ == "-" || deviceID_.size() < 8) {
    deviceID_ = net::NewDeviceId();
    store.SetString("deviceID", deviceID_);
    store.Save();
  }
  pushToken_ = store.GetString("pushToken", "");
  if (pushToken_.size() < 8) {
    pushToken_ = "desktop-" + net::NewDeviceId();
    store.SetString("pushToken", pushToken_);
    store.Save();
  }
  // An earlier build kept the password in the plain settings: move it into the owner-only
  // file and save the settings at once, so the plain copy does not outlive this run.
  if (store.HasKey("Backend_Password")) {
    const std::string username = store.GetString("Backend_Username", "");
    const std::string password = store.GetString("Backend_Password", "");
    // Saved before the plain key is deleted, and only when both halves exist; a password without a
    // user name is just dropped. Backend_Username stays in the settings because StoredLogin reads
    // the name from there.
    if (!username.empty() && !password.empty()) credentials_.Save({username, password});
    store.DeleteKey("Backend_Password");
    store.Save();
  }
}

BackendManager::~BackendManager() {
  if (instance_ == this) instance_ = nullptr;
}

void BackendManager::Raise(int code, const BackendError* error) { onBackendReady.Raise(code, error); }

void BackendManager::Update(bool texts_ready, double) {
  if (client_) client_->Deliver();
  // Waits for the texts because LoginToBackend looks up the guest name. The flag is cleared first,
  // so later frames do not start a second login.
  if (loginPending_ && texts_ready) {
    loginPending_ = false;
    LoginToBackend();
  }
  // Set to 2 by OnLoginOK, the counter is seen here as 2, 1 and 0: the third check runs the step
  // and leaves -1, which keeps it off until another login succeeds.
  if (continueFrames_ >= 0 && continueFrames_-- == 0) {
    const std::optional<std::string> name = std::move(continueName_);
    // Moving out of an optional leaves it engaged with a moved-from string, so it has to be reset
    // explicitly.
    continueName_.reset();
    // No name, or a length under 2, asks the server for a random one. One longer than 20 is cut
    // and requested again, so a length of 25 becomes its first 20. Anything between is adopted
    // locally without a request.
    if (!name || core::utf8::Length(*name) < 2) {
      Debug::LogAPP("Kein Anzeigename: ein zufaelliger wird gewaehlt");
      SetNewDisplayName(std::nullopt);
    } else if (core::utf8::Length(*name) > static_cast<size_t>(MAX_NAMELEN)) {
      SetNewDisplayName(std::string(core::utf8::Prefix(*name, MAX_NAMELEN)));
    } else {
      SetDisplayName(*name);
    }
    // Raised without waiting for a name request started above, so listeners may still see the
    // guest name.
    Raise(LOGIN_READY, nullptr);
  }
}

// Also the retry behind the version alert. The guest text stands in as display name until
// SetDisplayName replaces it, and a stored user name and password take precedence over the device
// id.
void BackendManager::LoginToBackend() {
  Debug::LogAPP("Backend-Login startet");
  displayname_ = setup_.hooks.text("BACKEND_GUEST");
  if (const auto stored = StoredLogin()) {
    Debug::LogAPP("Login mit Benutzername " + stored->username);
    LoginWithBackend(stored->username, stored->password);
    return;
  }
  // The device id logs in like a password: the log names the kind of login only.
  Debug::LogAPP("Login mit Geraete-Kennung");
  if (!client_) {
    // Runs the failure path synchronously, so whoever waits for LOGIN_READY is told even without a
    // client.
    OnLoginFailure(net::BackendClient::TransportError("no backend address"));
    return;
  }
  client_->Call(
      wire::DeviceLoginRequest{setup_.title_id, "custom", deviceID_}, [this](const wire::LoginAnswer& a) { OnLoginOK(a); },
      [this](const BackendError& e) { OnLoginFailure(e); });
}

void BackendManager::LoginWithBackend(const std::string& username, const std::string& password) {
  if (!client_) {
    OnLoginFailure(net::BackendClient::TransportError("no backend address"));
    return;
  }
  client_->Call(
      wire::UsernameLoginRequest{setup_.title_id, username, password}, [this](const wire::LoginAnswer& a) { OnLoginOK(a); },
      [this](const BackendError& e) { OnLoginFailure(e); });
}

void BackendManager::OnLoginOK(const wire::LoginAnswer& answer) {
  Debug::LogAPP("Login ok: " + answer.backendId + " " + answer.info.profile.displayName);
  // A device login may belong to an account without a user name; only one that has a user name
  // counts as registered.
  isRegistered_ = !answer.info.account.username.empty();
  backendId_ = answer.backendId;
  // Must come before the follow-up requests below, which act for the logged-in account.
  client_->SetSession(answer.session);
  if (!answer.info.titleData.empty()) {
    const auto it = answer.info.titleData.find("VERSION_ANDROID");
    // No title data at all skips the gate, while title data lacking the key is judged as an empty
    // version. On refusal nothing further is read and the name step is not scheduled, so this
    // login raises no LOGIN_READY; the alert's OK starts another.
    if (!VersionOK(it == answer.info.titleData.end() ? "" : it->second, 0)) return;
  }
  ReadStats(answer.info.statistics);
  ReadOldMatches(answer.info.userData);
  // Has to run before CheckBlock(0) at the end, which walks the list filled here.
  ReadBlocks(answer.info.userData);
  const auto avatar = answer.info.userData.find("avatar");
  if (avatar != answer.info.userData.end()) {
    const std::string& text = avatar->second.value;
    // The number is the two characters before a four-character ending: "avatar_07.png" has 13
    // bytes, so position 7 gives "07", n is 7 and the wanted name is "07.png". The size test keeps
    // size() - 6 from wrapping, and the digit test keeps stoi from throwing.
    if (text.size() >= 6 && text.find(".png") != std::string::npos) {
      const std::string digits = text.substr(text.size() - 6, 2);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int n = std::stoi(digits);
        Prefs::backendAvatar = n;
        setup_.store->SetInt("prevs_backendAvatar", n);
        setup_.store->Save();
        char wanted[16];
        std::snprintf(wanted, sizeof wanted, "%02d.png", n);
        // Only a profile that shows a different picture costs a request.
        if (answer.info.profile.avatarUrl != wanted) SetAvatar(wanted);
      }
    }
  }
  RegisterForPush();
  continueName_ = answer.info.profile.displayName;
  continueFrames_ = 2;
  CheckBlock(0);
}

std::string BackendManager::session() const {
  return client_ && loggedIn() ? client_->Session() : std::string();
}

// The caller must stop when this returns false. With fromScreen 0 the alert's OK logs in again;
// with any other value the alert has no follow-up.
bool BackendManager::VersionOK(const std::string& server_version, int fromScreen) {
  if (online::VersionAllows(setup_.app_version, server_version)) {
    Debug::LogAPP("Version ok: App " + setup_.app_version + ", Server " + server_version);
    return true;
  }
  Debug::LogAPP("Version zu alt: App " + setup_.app_version + ", Server " + server_version);
  // The desktop has no store page to open; OK tries the login again.
  setup_.hooks.alert("WRONG_VERSION", fromScreen == 0 ? std::function<void()>([this] { LoginToBackend(); }) : nullptr);
  return false;
}

void BackendManager::OnLoginFailure(const BackendError& error) {
  // Set on failure too: it means the login attempt is settled, not that it worked. loggedIn()
  // answers that through the account id.
  loginOK_ = true;
  Debug::LogAPP("Login fehlgeschlagen: " + std::to_string(error.code) + " " + error.message);
  // Stored credentials are dropped only for the four codes below. Any other failure, such as a
  // lost connection, keeps them so a later login can use them again.
  const auto forget = [this] { ForgetStoredLogin(); };
  if (error.Is(BackendCode::InvalidParams)) {
    forget();
  } else if (error.Is(BackendCode::InvalidCredentials)) {
    setup_.hooks.alert("BACKEND_LOGIN_INVALID", nullptr);
    forget();
  } else if (error.Is(BackendCode::AccountNotFound)) {
    setup_.hooks.alert("BACKEND_USER_NOT_FOUND", nullptr);
    forget();
  } else if (error.Is(BackendCode::AccountDeleted)) {
    AccDeleted();
    forget();
  }
  // The pointer refers to the caller's error, which may be a temporary, so it is valid only while
  // the handlers run.
  Raise(LOGIN_READY, &error);
}

// Needs both halves: the password from the credential file and the user name from the settings.
// The settings' name overrides the one in the file.
std::optional<net::Credentials> BackendManager::StoredLogin() const {
  auto stored = credentials_.Load();
  const std::string username = setup_.store->GetString("Backend_Username", "");
  if (!stored || username.empty()) return std::nullopt;
  stored->username = username;
  return stored;
}

// The user name goes to both places, the password only to the credential file. Both are needed for
// StoredLogin to return anything.
void BackendManager::StoreLogin(const std::string& username, const std::string& password) {
  credentials_.Save({username, password});
  setup_.store->SetString("Backend_Username", username);
  setup_.store->Save();
}

void BackendManager::ForgetStoredLogin() {
  credentials_.Clear();
  setup_.store->DeleteKey("Backend_Username");
  setup_.store->Save();
}

void BackendManager::AccDeleted() {
  // The alert comes back on every answer: the run cannot go on with this account.
  setup_.hooks.alert("BACKEND_ACCDELETED", [this] { AccDeleted(); });
}

// Adopts a name without asking the server: either the profile already has it or the server has
// just confirmed it.
void BackendManager::SetDisplayName(const std::string& name) {
  displayname_ = name;
  loginOK_ = true;
  GetFriendList();
  Prefs::backendName = name;
  setup_.store->SetString("prevs_backendName", name);
  Debug::LogAPP("Anzeigename: " + name);
}

// Requests a name and keeps trying through its own error callback. A taken name is varied by
// RetryName; any other refusal leads to a fresh random name.
void BackendManager::SetNewDisplayName(std::optional<std::string> name) {
  ++namecontinues_;
  const auto [ticks, millis] = setup_.hooks.clock();
  const std::string wanted = name ? *name : online::RandomPlayerName(ticks, millis, setup_.hooks.random);
  Debug::LogAPP("Neuer Anzeigename: " + wanted);
  client_->Call(
      wire::DisplayNameRequest{wanted}, [this](const wire::DisplayNameAnswer& a) { SetDisplayName(a.displayName); },
      [this, wanted](const BackendError& e) {
        Debug::LogAPP("Anzeigename abgelehnt: " + e.message + " " + e.error);
        // Giving up still settles the login, so the game goes on under the display name it already
        // had.
        if (namecontinues_ >= kMaxNameAttempts) {
          loginOK_ = true;
          GetFriendList();
        } else if (e.Is(BackendCode::NameNotAvailable)) {
          SetNewDisplayName(online::RetryName(wanted, setup_.hooks.random));
        } else {
          SetNewDisplayName(std::nullopt);
        }
      });
  // Sent beside the name request rather than after it; an accepted name fetches the list again
  // through SetDisplayName.
  GetFriendList();
}

void BackendManager::SetAvatar(const std::string& avatar) {
  if (client_) client_->Call(wire::AvatarRequest{avatar}, nullptr, nullptr);
}

// Success replaces the whole cached list, and failure leaves the old one. Both raise
// GET_FRIENDLIST, told apart by the error pointer. HasInternet() is also false without a client,
// so it guards the call below.
void BackendManager::GetFriendList() {
  if (!HasInternet()) {
    Raise(NO_INTERNET, nullptr);
    return;
  }
  client_->Call(
      wire::FriendsListRequest{},
      [this](const wire::FriendsAnswer& a) {
        friends = a.friends;
        Debug::LogAPP("Freunde: " + std::to_string(friends.size()));
        Raise(GET_FRIENDLIST, nullptr);
      },
      [this](const BackendError& e) { Raise(GET_FRIENDLIST, &e); });
}

void BackendManager::ReadStats(const std::vector<wire::Statistic>& statistics) {
  // Zeroed first, so a statistic missing from the answer reads 0 instead of keeping an earlier
  // login's value.
  wins = losses = ties = pointsWeekly = pointsMonthly = 0;
  for (const wire::Statistic& s : statistics) {
    if (s.name == "PointsMonthly") pointsMonthly = s.value;
    if (s.name == "PointsWeekly") pointsWeekly = s.value;
    if (s.name == "losses") losses = s.value;
    if (s.name == "wins") wins = s.value;
    if (s.name == "ties") ties = s.value;
  }
}

// Leaves exactly MAX_MATCHES records, with empty ones for missing or unreadable slots. After the
// sort an index in matchData is a rank by age and no longer the slot number.
void BackendManager::ReadOldMatches(const std::map<std::string, wire::UserDataRecord>& data) {
  matchData.clear();
  const std::time_t now = std::time(nullptr);
  for (int i = 0; i < MAX_MATCHES; ++i) {
    const auto it = data.find(online::SlotKey(i));
    std::optional<online::MatchData> record;
    if (it != data.end()) {
      // With exceptions turned off, broken JSON yields a discarded value instead of a throw, so
      // one bad slot does not lose the others.
      record = online::MatchData::FromJson(nlohmann::ordered_json::parse(it->second.value, nullptr, false));
      if (!record) Debug::LogWarning("Spiel " + online::SlotKey(i) + " ist nicht lesbar");
    }
    matchData.push_back(record ? *record : online::MatchData::Empty(now));
  }
  std::sort(matchData.begin(), matchData.end(), online::NewerFirst);
}

void BackendManager::ReadBlocks(const std::map<std::string, wire::UserDataRecord>& data) {
  blocked.clear();
  const auto it = data.find(std::string(TAG_PUSHBLOCKS));
  if (it == data.end()) return;
  const nlohmann::json list = nlohmann::json::parse(it->second.value, nullptr, false);
  // Broken JSON comes back as a discarded value, which is no array either, so the list simply
  // stays empty.
  if (!list.is_array()) return;
  for (const auto& name : list) {
    if (name.is_string()) blocked.push_back(name.get<std::string>());
  }
}

// Checks one name per request, each answer starting the next, and writes the list once the end is
// reached, even if nothing was dropped. With A, B, C and B gone: 0 passes, 1 erases B, 1 is asked
// again and is now C, then 2 equals the size and A, C is written.
void BackendManager::CheckBlock(size_t position) {
  if (position >= blocked.size()) {
    WriteBlocked();
    return;
  }
  client_->Call(
      wire::AccountInfoRequest{blocked[position]}, [this, position](const wire::AccountInfoAnswer&) { CheckBlock(position + 1); },
      [this, position](const BackendError& e) {
        // Only an answer that the account is gone drops the name; any other failure
        // (no connection, a limit) stops the check without writing the list.
        if (e.Is(BackendCode::AccountNotFound) && position < blocked.size()) {
          // The position was tested against the size again because the shared list may have shrunk
          // while the request was under way. After the erase the same position holds the next
          // name.
          blocked.erase(blocked.begin() + static_cast<std::ptrdiff_t>(position));
          CheckBlock(position);
        } else {
          Debug::LogAPP("Sperrliste: Pruefung abgebrochen (" + std::to_string(e.code) + ")");
        }
      });
}

void BackendManager::SetBlockedStatus(const std::string& name, bool block) {
  const auto it = std::find(blocked.begin(), blocked.end(), name);
  if (it != blocked.end() && !block) blocked.erase(it);
  if (it == blocked.end() && block) blocked.push_back(name);
  // Sent even when the name was already in the wanted state.
  WriteBlocked();
}

void BackendManager::WriteBlocked() {
  if (!client_) return;
  client_->Call(wire::UserDataUpdateRequest{{{std::string(TAG_PUSHBLOCKS), nlohmann::json(blocked).dump()}}, "public"},
                [](const wire::Empty&) { Debug::LogAPP("Sperrliste geschrieben"); },
                [](const BackendError& e) { Debug::LogAPP("Sperrliste nicht geschrieben: " + e.message); });
}

// Ignores case by folding single bytes, and matches either a friend tagged as blocked or a name in
// the block list. A friend without the tag does not settle it; the list is still searched.
bool BackendManager::IsBlocked(const std::string& name) const {
  const std::string folded = [&] {
    std::string s = name;
    // The unsigned char matters: tolower is undefined for negative values, which bytes of
    // non-ASCII UTF-8 letters can be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  }();
  const auto same = [&](const std::string& other) {
    if (other.size() != folded.size()) return false;
    for (size_t i = 0; i < other.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(other[i])) != static_cast<unsigned char>(folded[i])) return false;
    }
    return true;
  };
  for (const auto& f : friends) {
    if (same(f.displayName) && std::find(f.tags.begin(), f.tags.end(), TAG_BLOCKED) != f.tags.end()) return true;
  }
  return std::any_of(blocked.begin(), blocked.end(), same);
}

void BackendManager::RegisterForPush() {
  // OnLoginOK sets the account id before calling this; earlier calls only log and return.
  if (pushToken_.empty() || backendId_.empty() || !client_) {
    Debug::LogAPP("Push-Token noch nicht bereit");
    return;
  }
  client_->Call(wire::PushRegisterRequest{pushToken_},
                [this](const wire::Empty&) {
                  Debug::LogAPP("Push notifications registered successfully");
                  // Polling starts only once the server has accepted the token, and uses that same
                  // token.
                  client_->StartPolling(pushToken_, [this](const wire::PushMessage& m) { OnMessageReceived(m); });
                },
                [](const BackendError& e) { Debug::LogAPP("Push-Anmeldung fehlgeschlagen: " + e.message); });
}

namespace {

// The room an invitation names: the text after its first ": "; empty when there is none
// or it opens the text.
std::string RoomNamed(const std::string& text) {
  const size_t at = text.find(": ");
  if (at == std::string::npos || at == 0) return {};
  // Only the first separator counts: "Invite: Anna: 2" gives "Anna: 2". A text ending in the
  // separator gives an empty room, since substr accepts a start equal to the size.
  return text.substr(at + 2);
}

}  // namespace

// A title or body in the message itself wins over its data. Otherwise a "default" entry takes the
// silent path, and other data is read as a title and body for the popup.
void BackendManager::OnMessageReceived(const wire::PushMessage& message) {
  Debug::LogAPP("Nachricht " + std::to_string(message.id));
  if (!message.title.empty() || !message.body.empty()) {
    Debug::LogAPP("Nachricht: " + message.title + " / " + message.body);
    ShowInvitation(message.title, message.body);
    return;
  }
  if (!message.data || message.data->empty()) return;
  const wire::PushData& data = *message.data;
  for (const auto& [key, value] : data) Debug::LogAPP("Daten: " + key + " = " + value);
  if (const auto it = data.find("default"); it != data.end()) {
    // Silent: the main menu goes to a friend's room without asking.
    const std::string room = RoomNamed(it->second);
    // Stricter than the popup path because nobody is asked: the room must equal a friend's display
    // name exactly, case included, and must not be blocked.
    const bool a_friend =
        std::any_of(friends.begin(), friends.end(), [&](const wire::FriendEntry& f) { return f.displayName == room; });
    if (room.empty() || !a_friend || IsBlocked(room)) return;
    jump_menu = room;
    Debug::LogAPP("jump_menu: " + room);
    return;
  }
  const auto body = data.find("body");
  const auto title = data.find("title");
  // Missing keys become empty strings; an empty body names no room, so ShowInvitation drops the
  // message.
  ShowInvitation(title == data.end() ? std::string() : title->second, body == data.end() ? std::string() : body->second);
}

void BackendManager::ShowInvitation(const std::string& title, const std::string& body) {
  const std::string room = RoomNamed(body);
  if (room.empty()) return;
  // An invitation naming this player's own room opens no popup and also cancels a join that was
  // pending.
  if (room == displayname_) {
    soll_joinen.clear();
    return;
  }
  if (IsBlocked(room)) return;
  setup_.hooks.invitation(title, body, room);
}

void BackendManager::PushReqOK(int result, const std::string& room) {
  soll_joinen = result != 0 ? room : std::string();
  Debug::LogAPP(result != 0 ? "Einladung angenommen: " + room : "Einladung abgelehnt");
}

// Blocks the inviter in two places: the public block list, which SendInvite reads on the sender's
// side, and a tag on a friend entry, for which the inviter is first added as a friend.
void BackendManager::PushReqIgnore(const std::string& room) {
  soll_joinen = room;
  // Exactly 100 friends still pass; from 101 on the alert appears and neither list is touched.
  if (friends.size() > static_cast<size_t>(MAX_FRIEND)) {
    soll_joinen.clear();
    setup_.hooks.alert("BACKEND_TOOMANY", nullptr);
    return;
  }
  if (std::find(blocked.begin(), blocked.end(), room) == blocked.end()) {
    blocked.push_back(room);
    // The steps run in sequence, each from the previous answer: write the list, add the friend,
    // fetch the friends, set the tag. A failed write stops the chain, though the name is already
    // in the local list.
    client_->Call(wire::UserDataUpdateRequest{{{std::string(TAG_PUSHBLOCKS), nlohmann::json(blocked).dump()}}, "public"},
                  [this, room](const wire::Empty&) {
                    client_->Call(
                        wire::FriendAddRequest{std::nullopt, room},
                        [this, room](const wire::Empty&) {
                          // The list is fetched again because TagBlocked needs the new friend's
                          // backendId, which only the server's entry supplies.
                          client_->Call(wire::FriendsListRequest{}, [this, room](const wire::FriendsAnswer& a) {
                            friends = a.friends;
                            TagBlocked(room);
                          }, nullptr);
                        },
                        [this, room](const BackendError& e) {
                          // An existing friend needs no new fetch and is looked up in the cached
                          // list; other refusals leave just the block list entry.
                          if (e.Is(BackendCode::AlreadyFriends)) TagBlocked(room);
                        });
                  },
                  [](const BackendError& e) { Debug::LogAPP("Sperrliste nicht geschrieben: " + e.message); });
  }
  // Runs before the answers arrive, which is why the callbacks carry their own copy of the room.
  soll_joinen.clear();
}

void BackendManager::TagBlocked(const std::string& name) {
  const auto it = std::find_if(friends.begin(), friends.end(), [&](const auto& f) { return f.displayName == name; });
  if (it == friends.end()) return;
  // Replaces whatever tags the friend had. The cached entry changes at once, so IsBlocked sees it
  // without waiting for the server, whose answer is ignored.
  it->tags = {std::string(TAG_BLOCKED)};
  client_->Call(wire::FriendTagsRequest{it->backendId, it->tags}, nullptr, nullptr);
}

// Reads the recipient's block list first and invites only if this player is not on it. Both
// callbacks are called unchecked, so neither may be empty. The error is null without a connection
// or when the list cannot be read, and set when the recipient blocks this player or the invitation
// request fails.
void BackendManager::SendInvite(const std::string& recipient, std::function<void()> ok,
                                std::function<void(const BackendError*)> error) {
  if (!HasInternet()) {
    error(nullptr);
    return;
  }
  Debug::LogAPP("Einladung wird gesendet");
  client_->Call(
      wire::UserDataGetRequest{recipient, std::vector<std::string>{std::string(TAG_PUSHBLOCKS)}},
      [this, recipient, ok, error](const wire::UserDataAnswer& a) {
        const auto it = a.data.find(std::string(TAG_PUSHBLOCKS));
        if (it != a.data.end()) {
          const nlohmann::json list = nlohmann::json::parse(it->second.value, nullptr, false);
          // Compares the display name exactly, case included. A missing list, or one that is not
          // an array, counts as not blocked.
          if (list.is_array() && std::find(list.begin(), list.end(), nlohmann::json(displayname_)) != list.end()) {
            const BackendError blocked_error{static_cast<int32_t>(BackendCode::BlockedByRecipient), "BlockedByRecipient", "", {}};
            // Points to a local object, so the receiver has to copy what it wants to keep.
            error(&blocked_error);
            return;
          }
        }
        client_->Call(wire::InviteRequest{recipient, setup_.hooks.text("PUSH_TITLE"), setup_.hooks.text("PUSH_MESSAGE")},
                      [ok](const wire::Empty&) { ok(); }, [error](const BackendError& e) { error(&e); });
      },
      [error](const BackendError& e) {
        Debug::LogAPP("Daten des Empfaengers nicht lesbar: " + e.message);
        error(nullptr);
      });
}

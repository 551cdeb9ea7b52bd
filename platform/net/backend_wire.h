/*
 * Declares the request and answer structs and the one route their fields take to and from JSON: a
 * struct's Visit hands a visitor each key with a mutable reference to its field, so one list can
 * serve both reading and writing. BackendClient::Call sends a request under its kOp and parses the
 * body into a fresh Request::Answer, so a new operation needs kOp, Answer and Visit together.
 * PushMessage and AdminPushRequest add Invalid, which gives the reason their data is out of
 * bounds, or nothing. No request has a session field; the client carries the session apart.
 */
#pragma once
// The backend's operations as the wire carries them: `POST /v1/<kOp>` with the request
// struct as a JSON object, answered by its `Answer` or by an `ErrorBody`. The server and
// the game's client both use these structs, so they cannot disagree on a field.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace net::wire {

// The answer of operations that return nothing but success. Call still parses the body into it, so
// an unreadable body counts as a failure even though no field is expected.
struct Empty {
  template <class V>
  void Visit(V&) {}
};

struct ErrorBody {
  // A plain integer rather than a BackendCode, so a number this build has no enumerator for still
  // arrives intact.
  int32_t code = 0;
  std::string error;
  std::string message;
  std::map<std::string, std::string> details;
  template <class V>
  void Visit(V& v) {
    v("code", code);
    v("error", error);
    v("message", message);
    v("details", details);
  }
};

struct Profile {
  std::string displayName;
  std::string avatarUrl;
  template <class V>
  void Visit(V& v) {
    v("displayName", displayName);
    v("avatarUrl", avatarUrl);
  }
};

struct AccountInfo {
  std::string username;  // empty while no user name is linked
  std::string email;
  template <class V>
  void Visit(V& v) {
    v("username", username);
    v("email", email);
  }
};

struct Statistic {
  std::string name;
  int32_t value = 0;
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("value", value);
  }
};

// The permission sits on each record, so one answer can mix public and private values; an update,
// by contrast, sets one permission for all its keys.
struct UserDataRecord {
  std::string value;
  std::string permission;  // "public" or "private"
  template <class V>
  void Visit(V& v) {
    v("value", value);
    v("permission", permission);
  }
};

// Nested structs and containers of structs are passed to the visitor whole; it has to descend into
// them through their own Visit.
struct LoginInfo {
  Profile profile;
  AccountInfo account;
  std::map<std::string, std::string> titleData;
  std::vector<Statistic> statistics;
  std::map<std::string, UserDataRecord> userData;
  template <class V>
  void Visit(V& v) {
    v("profile", profile);
    v("account", account);
    v("titleData", titleData);
    v("statistics", statistics);
    v("userData", userData);
  }
};

// Both kinds of login end in this answer. Its session is what BackendClient::SetSession takes, and
// requests made without it are not tied to the account.
struct LoginAnswer {
  std::string backendId;
  std::string session;
  LoginInfo info;
  template <class V>
  void Visit(V& v) {
    v("backendId", backendId);
    v("session", session);
    v("info", info);
  }
};

struct DeviceLoginRequest {
  static constexpr const char* kOp = "login/device";
  using Answer = LoginAnswer;
  std::string titleId;
  std::string kind;  // "android", "ios" or "custom"
  std::string deviceId;
  template <class V>
  void Visit(V& v) {
    v("titleId", titleId);
    v("kind", kind);
    v("deviceId", deviceId);
  }
};

struct UsernameLoginRequest {
  static constexpr const char* kOp = "login/username";
  using Answer = LoginAnswer;
  std::string titleId;
  std::string username;
  std::string password;
  template <class V>
  void Visit(V& v) {
    v("titleId", titleId);
    v("username", username);
    v("password", password);
  }
};

// Names no account to link to: the fields are only the new credentials, and the account is the one
// the session belongs to.
struct LinkRequest {
  static constexpr const char* kOp = "account/link";
  using Answer = Empty;
  std::string username;
  std::string email;
  std::string password;
  template <class V>
  void Visit(V& v) {
    v("username", username);
    v("email", email);
    v("password", password);
  }
};

struct UnlinkCustomIdRequest {
  static constexpr const char* kOp = "account/unlink-custom-id";
  using Answer = Empty;
  std::string customId;
  template <class V>
  void Visit(V& v) {
    v("customId", customId);
  }
};

// With no fields at all, the session alone decides which account goes, so the caller must hold the
// right one before sending this.
struct DeleteAccountRequest {
  static constexpr const char* kOp = "account/delete";
  using Answer = Empty;
  template <class V>
  void Visit(V&) {}
};

struct AccountInfoAnswer {
  std::string backendId;
  template <class V>
  void Visit(V& v) {
    v("backendId", backendId);
  }
};

// Looks up another account by display name and yields only its backendId. Despite the similar
// name, the answer holds no AccountInfo, so no user name or email comes back.
struct AccountInfoRequest {
  static constexpr const char* kOp = "account/info";
  using Answer = AccountInfoAnswer;
  std::string displayName;
  template <class V>
  void Visit(V& v) {
    v("displayName", displayName);
  }
};

struct DisplayNameAnswer {
  std::string displayName;
  template <class V>
  void Visit(V& v) {
    v("displayName", displayName);
  }
};

// The key is "name" on the way out but "displayName" in the answer; the two structs must not be
// merged.
struct DisplayNameRequest {
  static constexpr const char* kOp = "profile/display-name";
  using Answer = DisplayNameAnswer;
  std::string name;
  template <class V>
  void Visit(V& v) {
    v("name", name);
  }
};

struct AvatarRequest {
  static constexpr const char* kOp = "profile/avatar";
  using Answer = Empty;
  std::string avatarUrl;  // "01.png" .. "08.png"
  template <class V>
  void Visit(V& v) {
    v("avatarUrl", avatarUrl);
  }
};

struct UserDataUpdateRequest {
  static constexpr const char* kOp = "userdata/update";
  using Answer = Empty;
  std::map<std::string, std::string> data;
  // One permission covers every entry of data, so storing one public and one private key takes two
  // calls.
  std::optional<std::string> permission;  // "public"; absent: private
  template <class V>
  void Visit(V& v) {
    v("data", data);
    v("permission", permission);
  }
};

struct UserDataAnswer {
  std::map<std::string, UserDataRecord> data;
  template <class V>
  void Visit(V& v) {
    v("data", data);
  }
};

struct UserDataGetRequest {
  static constexpr const char* kOp = "userdata/get";
  using Answer = UserDataAnswer;
  std::optional<std::string> backendId;     // absent: the caller's own data
  // Absent and empty are different states: no value asks for every key, while an empty list names
  // none.
  std::optional<std::vector<std::string>> keys;  // absent: every key
  template <class V>
  void Visit(V& v) {
    v("backendId", backendId);
    v("keys", keys);
  }
};

struct FriendEntry {
  std::string backendId;
  std::string displayName;
  std::vector<std::string> tags;
  Profile profile;
  template <class V>
  void Visit(V& v) {
    v("backendId", backendId);
    v("displayName", displayName);
    v("tags", tags);
    v("profile", profile);
  }
};

struct FriendsAnswer {
  std::vector<FriendEntry> friends;
  template <class V>
  void Visit(V& v) {
    v("friends", friends);
  }
};

struct FriendsListRequest {
  static constexpr const char* kOp = "friends/list";
  using Answer = FriendsAnswer;
  template <class V>
  void Visit(V&) {}
};

struct FriendAddRequest {
  static constexpr const char* kOp = "friends/add";
  using Answer = Empty;
  // Exactly one of the two.
  std::optional<std::string> backendId;
  std::optional<std::string> displayName;
  template <class V>
  void Visit(V& v) {
    v("backendId", backendId);
    v("displayName", displayName);
  }
};

struct FriendRemoveRequest {
  static constexpr const char* kOp = "friends/remove";
  using Answer = Empty;
  std::string backendId;
  template <class V>
  void Visit(V& v) {
    v("backendId", backendId);
  }
};

struct FriendTagsRequest {
  static constexpr const char* kOp = "friends/tags";
  using Answer = Empty;
  std::string backendId;
  std::vector<std::string> tags;
  template <class V>
  void Visit(V& v) {
    v("backendId", backendId);
    v("tags", tags);
  }
};

struct StatisticsAnswer {
  std::vector<Statistic> statistics;
  template <class V>
  void Visit(V& v) {
    v("statistics", statistics);
  }
};

struct StatisticsGetRequest {
  static constexpr const char* kOp = "stats/get";
  using Answer = StatisticsAnswer;
  template <class V>
  void Visit(V&) {}
};

struct StatisticsUpdateRequest {
  static constexpr const char* kOp = "stats/update";
  using Answer = Empty;
  std::vector<Statistic> statistics;
  template <class V>
  void Visit(V& v) {
    v("statistics", statistics);
  }
};

// The position travels with the entry because a page can begin anywhere, so the index in the list
// is not the rank.
struct LeaderboardEntry {
  int32_t position = 0;
  std::string backendId;
  std::string displayName;
  int32_t value = 0;
  Profile profile;
  template <class V>
  void Visit(V& v) {
    v("position", position);
    v("backendId", backendId);
    v("displayName", displayName);
    v("value", value);
    v("profile", profile);
  }
};

struct LeaderboardAnswer {
  std::vector<LeaderboardEntry> entries;
  template <class V>
  void Visit(V& v) {
    v("entries", entries);
  }
};

// The defaults ask for up to 100 entries from start 0; a later page moves start and keeps max.
struct LeaderboardTopRequest {
  static constexpr const char* kOp = "leaderboard/top";
  using Answer = LeaderboardAnswer;
  std::string statistic;
  int32_t start = 0;
  int32_t max = 100;
  template <class V>
  void Visit(V& v) {
    v("statistic", statistic);
    v("start", start);
    v("max", max);
  }
};

// Has no start and no player id, so the request itself does not say whose surroundings are meant;
// that has to come from the session.
struct LeaderboardAroundRequest {
  static constexpr const char* kOp = "leaderboard/around";
  using Answer = LeaderboardAnswer;
  std::string statistic;
  int32_t max = 15;
  template <class V>
  void Visit(V& v) {
    v("statistic", statistic);
    v("max", max);
  }
};

struct PushRegisterRequest {
  static constexpr const char* kOp = "push/register";
  using Answer = Empty;
  std::string token;
  template <class V>
  void Visit(V& v) {
    v("token", token);
  }
};

// The sender is not a field, so a caller cannot name someone else as the source of the invitation.
struct InviteRequest {
  static constexpr const char* kOp = "push/invite";
  using Answer = Empty;
  std::string recipient;  // backend id
  std::string title;
  std::string message;  // the server appends ": " and the caller's stored name
  template <class V>
  void Visit(V& v) {
    v("recipient", recipient);
    v("title", title);
    v("message", message);
  }
};

// A push's data: a few short entries (key "default": a room to go to; "title" and
// "body": an invitation sent as data).
using PushData = std::map<std::string, std::string>;
// Together the three bounds cap the keys and values at 8 * (32 + 256) = 2304 bytes, before JSON
// quoting and escaping.
inline constexpr size_t kMaxPushDataEntries = 8;
inline constexpr size_t kMaxPushDataKey = 32;
inline constexpr size_t kMaxPushDataValue = 256;

// Why the data is out of bounds; nothing when it is fine. Keys are 1..32 of [A-Za-z0-9_.-],
// values at most 256 bytes without control characters.
inline std::optional<std::string> PushDataProblem(const PushData& data) {
  // Checked first, so the loops below run over at most eight entries. The first problem found is
  // the one returned.
  if (data.size() > kMaxPushDataEntries) return "too many entries";
  for (const auto& [key, value] : data) {
    if (key.empty() || key.size() > kMaxPushDataKey) return "key length";
    for (const char c : key) {
      // The ranges are spelled out instead of using isalnum, whose result depends on the locale.
      // Bytes of a multi-byte UTF-8 character match no range, so such keys are refused.
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '.' || c == '-';
      if (!plain) return "key characters";
    }
    // Counts bytes, not characters: 128 two-byte letters fill the 256, and one more is refused.
    if (value.size() > kMaxPushDataValue) return "value length";
    for (const char c : value) {
      // Without the cast, a signed char would make UTF-8 bytes negative: 0xC3 would be -61, below
      // 0x20, and accented text would be refused. As unsigned it is 195 and passes, while tab (9)
      // and newline (10) do not.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "control character";
    }
  }
  return std::nullopt;
}

// A message of the poll: a notification (title and body), data, or both.
struct PushMessage {
  // The client sends the last id it has seen back as PollRequest::after.
  int64_t id = 0;
  std::string title;
  std::string body;
  // No data is valid here, and so is an empty map, since title and body can carry the message
  // alone.
  std::optional<PushData> data;
  template <class V>
  void Visit(V& v) {
    v("id", id);
    v("title", title);
    v("body", body);
    v("data", data);
  }
  // Read after the fields: the data stays within its bounds.
  std::optional<std::string> Invalid() const { return data ? PushDataProblem(*data) : std::nullopt; }
};

// The operator's data message to one player's game; authorised by the server's admin key,
// never by a player's session.
struct AdminPushRequest {
  static constexpr const char* kOp = "admin/push";
  using Answer = Empty;
  std::string recipient;  // backend id
  PushData data;
  template <class V>
  void Visit(V& v) {
    v("recipient", recipient);
    v("data", data);
  }
  // Stricter than PushMessage::Invalid: with no title or body to fall back on, an empty map would
  // leave nothing to deliver, so it is refused before the bounds are checked.
  std::optional<std::string> Invalid() const { return data.empty() ? "no data" : PushDataProblem(data); }
};

struct PollAnswer {
  std::vector<PushMessage> messages;
  template <class V>
  void Visit(V& v) {
    v("messages", messages);
  }
};

// The request may stay open for wait seconds, so the client's read timeout must be longer than
// that. With the client's default wait of 25, the 10 seconds allowed for ordinary requests would
// cut the poll off first.
struct PollRequest {
  static constexpr const char* kOp = "push/poll";
  using Answer = PollAnswer;
  std::string token;
  int64_t after = 0;  // the last message id seen
  int32_t wait = 0;   // seconds to hold the request open while nothing is queued
  template <class V>
  void Visit(V& v) {
    v("token", token);
    v("after", after);
    v("wait", wait);
  }
};

// The six statistics the game keeps.
inline const std::vector<std::string>& StatisticNames() {
  // Built once, on the first call, even when several threads arrive together, and shared by all
  // callers through the reference. The spelling is mixed, "wins" beside "PointsWeekly", so compare
  // names exactly.
  static const std::vector<std::string> names{"losses", "wins", "ties", "PointsAlltime", "PointsWeekly", "PointsMonthly"};
  return names;
}

}  // namespace net::wire

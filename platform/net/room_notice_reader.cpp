/*
 * Parses the room service's JSON notices, keeps a local copy of the room they describe and queues
 * the callbacks they call for. Read checks the outer shape and takes the clock, then Handle picks
 * a branch by the "ev" text, updates the state and appends a delivery. No callback runs here:
 * deliveries capture their data by value, because the caller runs them later, when the state may
 * have moved on. Pings, a closed relay and the server time leave through one-shot values instead.
 * A nonzero actor number stands for being in a room.
 */
#include <algorithm>

#include "platform/core/log.h"
#include "platform/net/room_protocol.h"
#include "platform/net/room_service_client.h"

namespace net {

namespace {
using Json = nlohmann::json;
// Values nested deeper than this are dropped by the parse callback while the rest of the notice is
// still read; the outer object is depth 0 and its fields are depth 1.
constexpr int kMaxJsonDepth = 6;

// Only a missing or non-integer actor rejects the member, since later notices address members by
// that number; the other fields fall back to defaults.
bool ReadMember(const Json& value, RoomMember& member) {
  if (!value.is_object()) return false;
  auto actor = value.find("actor");
  if (actor == value.end() || !actor->is_number_integer()) return false;
  member.actor = actor->get<int32_t>();
  // The type is checked first because value() with a text default throws when the field exists
  // with another type.
  member.user_id = value.value("userId", Json("")).is_string() ? value.value("userId", "") : "";
  member.nickname = value.value("nickname", Json("")).is_string() ? value.value("nickname", "") : "";
  auto active = value.find("active");
  // Absent or not a boolean counts as active; only an explicit false makes a member inactive.
  member.active = active == value.end() || !active->is_boolean() || active->get<bool>();
  auto props = value.find("props");
  member.props = props != value.end() && props->is_object() ? *props : Json::object();
  return true;
}

// Gives nothing for an absent key and for a wrong type alike: 3 is read as 3, while 3.0 and "3"
// are not read.
std::optional<int32_t> IntOf(const Json& notice, const char* key) {
  auto it = notice.find(key);
  if (it == notice.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int32_t>();
}

std::string TextOf(const Json& notice, const char* key) {
  auto it = notice.find(key);
  return it != notice.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Works one level deep: a null removes its key, and a nested object replaces the old one whole.
// {"a":1,"b":2} changed by {"a":null,"c":3} becomes {"b":2,"c":3}.
void Merge(Json& into, const Json& changed) {
  for (const auto& [key, value] : changed.items()) {
    if (value.is_null()) {
      into.erase(key);
    } else {
      into[key] = value;
    }
  }
}
}  // namespace

bool RoomNoticeReader::Read(std::span<const uint8_t> payload, std::vector<Delivery>& deliveries) {
  Json::parser_callback_t shallow = [](int depth, Json::parse_event_t, Json&) { return depth <= kMaxJsonDepth; };
  // With exceptions off, bad JSON comes back as a discarded value, which fails the object test
  // below.
  Json notice = Json::parse(payload.begin(), payload.end(), shallow, false);
  if (!notice.is_object() || !notice.contains("ev") || !notice["ev"].is_string()) {
    core::log::Warning(kRoomsLogChannel, "the room service sent something that is no notice; skipped");
    return false;
  }
  if (auto time = notice.find("time"); time != notice.end() && time->is_number_unsigned()) {
    // Keeps the low 32 bits, to match the client's wrapping clock: 4294967301 is stored as 5.
    server_time_ = static_cast<uint32_t>(time->get<uint64_t>());
  }
  Handle(notice, deliveries);
  // True says only that the payload had the shape of a notice; Handle may still have skipped it.
  return true;
}

void RoomNoticeReader::Reset() { *this = RoomNoticeReader(); }

// Each Take method clears what it returns, so one notice is acted on once, however often the
// caller asks.
std::optional<uint32_t> RoomNoticeReader::TakeServerTime() { return std::exchange(server_time_, std::nullopt); }
bool RoomNoticeReader::TakePing() { return std::exchange(ping_, false); }
bool RoomNoticeReader::TakeRelayClosed() { return std::exchange(relay_closed_, false); }

void RoomNoticeReader::LeaveRoom(std::vector<Delivery>& deliveries) {
  room_ = RoomInfo();
  // InRoom turns false at once, while OnLeftRoom waits for the caller to run the delivery.
  actor_ = 0;
  deliveries.push_back([](RoomCallbacks& t) { t.OnLeftRoom(); });
}

void RoomNoticeReader::Handle(const Json& notice, std::vector<Delivery>& deliveries) {
  const std::string ev = notice["ev"].get<std::string>();
  if (ev == "ping") {
    ping_ = true;
  } else if (ev == "time") {
    // Only the clock.
  } else if (ev == "connected") {
    connected_ = true;
    user_id_ = TextOf(notice, "userId");
    nickname_ = TextOf(notice, "nickname");
    deliveries.push_back([](RoomCallbacks& t) { t.OnConnected(); });
  } else if (ev == "error") {
    const std::string op = TextOf(notice, "op");
    const int32_t code = IntOf(notice, "code").value_or(room::kBadRequest);
    const std::string message = TextOf(notice, "message");
    // An error before the connected notice counts as a refused session whatever its code. No
    // callback is queued for it; the client checks the flag after Read and ends the link.
    if (!connected_ || code == room::kSessionRefused) {
      session_refused_ = true;
    } else if (op == "create") {
      deliveries.push_back([code, message](RoomCallbacks& t) { t.OnCreateRoomFailed(code, message); });
    } else if (op == "join") {
      deliveries.push_back([code, message](RoomCallbacks& t) { t.OnJoinRoomFailed(code, message); });
    } else if (op == "joinRandom") {
      deliveries.push_back([code, message](RoomCallbacks& t) { t.OnJoinRandomFailed(code, message); });
    } else {
      deliveries.push_back([op, code, message](RoomCallbacks& t) { t.OnRequestRefused(op, code, message); });
    }
  } else if (ev == "joined") {
    const auto actor = IntOf(notice, "actor");
    auto described = notice.find("room");
    // Actor 0 means "not in a room", so a join without a positive number must not get through. The
    // state held so far stays as it was.
    if (!actor || *actor <= 0 || described == notice.end() || !described->is_object()) return;
    RoomInfo room;
    room.name = TextOf(*described, "name");
    room.max_players = IntOf(*described, "maxPlayers").value_or(0);
    room.visible = described->value("visible", Json(false)).is_boolean() && described->value("visible", false);
    room.open = described->value("open", Json(false)).is_boolean() && described->value("open", false);
    room.master = IntOf(*described, "master").value_or(0);
    if (auto props = described->find("props"); props != described->end() && props->is_object()) room.props = *props;
    if (auto members = described->find("members"); members != described->end() && members->is_array()) {
      for (const Json& value : *members) {
        RoomMember member;
        if (ReadMember(value, member)) room.members.push_back(std::move(member));
      }
    }
    // The "entered" branch relies on this order to find its insert position.
    std::sort(room.members.begin(), room.members.end(), [](const auto& a, const auto& b) { return a.actor < b.actor; });
    room_ = std::move(room);
    actor_ = *actor;
    const bool created = notice.value("created", Json(false)).is_boolean() && notice.value("created", false);
    deliveries.push_back([created](RoomCallbacks& t) { t.OnJoinedRoom(created); });
  } else if (ev == "leftRoom") {
    LeaveRoom(deliveries);
  } else if (ev == "relayClosed") {
    relay_closed_ = true;
  } else if (!InRoom()) {
    // Room notices that overtook our own leave.
  } else if (ev == "entered") {
    RoomMember member;
    auto value = notice.find("member");
    if (value == notice.end() || !ReadMember(*value, member)) return;
    // The first member not below the new number serves as both duplicate test and insert position:
    // with 1, 3 and 5 present, 4 goes in before 5, and a second 3 is ignored without a callback.
    auto at = std::find_if(room_.members.begin(), room_.members.end(), [&](const auto& m) { return m.actor >= member.actor; });
    if (at != room_.members.end() && at->actor == member.actor) return;
    room_.members.insert(at, member);
    deliveries.push_back([member](RoomCallbacks& t) { t.OnMemberEntered(member); });
  } else if (ev == "left") {
    const auto actor = IntOf(notice, "actor");
    auto at = std::find_if(room_.members.begin(), room_.members.end(), [&](const auto& m) { return actor && m.actor == *actor; });
    if (at == room_.members.end()) return;
    // Copied first, because erase destroys the element the callback still has to show.
    RoomMember member = *at;
    room_.members.erase(at);
    if (auto master = IntOf(notice, "master")) room_.master = *master;
    deliveries.push_back([member](RoomCallbacks& t) { t.OnMemberLeft(member); });
  } else if (ev == "inactive") {
    const auto actor = IntOf(notice, "actor");
    for (RoomMember& member : room_.members) {
      if (actor && member.actor == *actor) member.active = false;
    }
  } else if (ev == "master") {
    const auto actor = IntOf(notice, "actor");
    if (!actor) return;
    room_.master = *actor;
    deliveries.push_back([actor = *actor](RoomCallbacks& t) { t.OnMasterChanged(actor); });
  } else if (ev == "roomProps") {
    auto props = notice.find("props");
    if (props == notice.end() || !props->is_object()) return;
    // The stored properties lose the keys sent as null, while the callback gets the changes as
    // sent, so a removed key shows up there as null.
    Merge(room_.props, *props);
    if (auto max = props->find(room::kMaxPlayersKey); max != props->end() && max->is_number_integer()) {
      room_.max_players = max->get<int32_t>();
    }
    deliveries.push_back([changed = *props](RoomCallbacks& t) { t.OnRoomPropertiesChanged(changed); });
  } else if (ev == "roomState") {
    if (auto visible = notice.find("visible"); visible != notice.end() && visible->is_boolean()) room_.visible = *visible;
    if (auto open = notice.find("open"); open != notice.end() && open->is_boolean()) room_.open = *open;
    deliveries.push_back([](RoomCallbacks& t) { t.OnRoomStateChanged(); });
  } else if (ev == "playerProps") {
    const auto actor = IntOf(notice, "actor");
    auto props = notice.find("props");
    if (!actor || props == notice.end() || !props->is_object()) return;
    for (RoomMember& member : room_.members) {
      if (member.actor != *actor) continue;
      // Merging before the capture gives the callback a member that already holds the new
      // properties.
      Merge(member.props, *props);
      deliveries.push_back([member, changed = *props](RoomCallbacks& t) { t.OnPlayerPropertiesChanged(member, changed); });
    }
  } else if (ev == "event") {
    const auto code = IntOf(notice, "code");
    if (!code) return;
    const int32_t sender = IntOf(notice, "from").value_or(0);
    Json data = notice.contains("data") ? notice["data"] : Json();
    deliveries.push_back([code = *code, sender, data](RoomCallbacks& t) { t.OnRoomEvent(code, sender, data); });
  } else {
    // Reached only inside a room; outside one, an unknown notice ends at the InRoom branch without
    // a log line.
    core::log::Warning(kRoomsLogChannel, "the room service sent the unknown notice '" + ev + "'; skipped");
  }
}

}  // namespace net

/*
 * Keeps connections, rooms and their members, and turns JSON requests into notices sent through
 * the sink. Receive limits the rate, parses and passes a request to the handler for its op, which
 * checks everything before it changes the room and tells the members. The start event gives a room
 * a lockstep relay, fed by relay frames and updated at the moments kept in due_. Closed and Drop
 * take a connection out again; Tick expires members and rooms and runs due relays. Nothing here
 * locks, so calls must come from one thread.
 */
#include "server/rooms/room_service.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/lockstep/message_queue.h"
#include "platform/net/room_protocol.h"

namespace server::rooms {

namespace {
constexpr std::string_view kChannel = "rooms";
// Requests nest no deeper than an event's content needs; deeper values are discarded
// while parsing, so a hostile nesting never builds a deep tree.
constexpr int kMaxJsonDepth = 4;

// The default handler throws on invalid UTF-8; replace writes U+FFFD instead, so a bad text such
// as a nickname cannot abort a notice halfway.
std::string Text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseRequest(std::span<const uint8_t> payload) {
  // The outer object is at depth 0 and its fields at 1, so values at depth 5 and beyond are left
  // out while the rest of the request stays usable.
  Json::parser_callback_t shallow = [](int depth, Json::parse_event_t, Json&) { return depth <= kMaxJsonDepth; };
  // Exceptions are off: a syntax error gives a discarded value, which is no object either and ends
  // in nullopt below.
  Json request = Json::parse(payload.begin(), payload.end(), shallow, false);
  if (!request.is_object()) return std::nullopt;
  return request;
}

// The pointer leads into `request` and lives no longer than it. Null covers both a missing field
// and one of another type.
const std::string* StringField(const Json& request, const char* key) {
  auto it = request.find(key);
  return it != request.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// A number written with a fraction, such as 2.0, parses as floating point and counts as absent.
std::optional<int64_t> IntField(const Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

// Wrongly typed and missing look alike: "visible": 1 gives nullopt, and Create then falls back to
// true.
std::optional<bool> BoolField(const Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// Tested on the 64-bit value before callers narrow it, so 4294967298 is refused instead of
// wrapping to 2.
bool ValidMaxPlayers(int64_t value) { return value >= 2 && value <= 4; }
}  // namespace

// One member's end of the room's relay: what the member sent on the relay channel waits
// here for the relay. What the relay sends waits, framed, for the room's next due update:
// a checksum forwarded between ticks goes out with the next tick, in the same write.
class RoomService::RelayLink final : public lockstep::Transport {
 public:
  RelayLink(RoomSink& sink, ConnectionId connection) : sink_(sink), connection_(connection) {}

  // Only appends; the sink sees nothing before Release or Close. Once the link is closed, messages
  // are dropped.
  void Send(std::span<const uint8_t> message) override {
    if (open_) net::AppendRoomFrame(outbox_, net::RoomChannel::Relay, message);
  }
  // All frames gathered since the last release go to the sink in one Send, in order; an empty
  // outbox makes no call.
  void Release() {
    if (outbox_.empty()) return;
    sink_.Send(connection_, outbox_);
    outbox_.clear();
  }
  // Does not look at open_: after Lose the relay can still pop what came before, whereas Close has
  // cleared the inbox.
  std::optional<std::span<const uint8_t>> Receive() override { return inbox_.Pop(); }
  bool IsOpen() const override { return open_; }
  // The relay ended this member's part (a late join, a misbehaving peer): its phone hears it.
  void Close() override {
    // A second close, or one after Lose, sends nothing, so the peer hears relayClosed at most once
    // per link.
    if (!open_) return;
    // Has to come before Lose, which empties the outbox: the frames still waiting go out first and
    // the closing notice follows them.
    Release();
    Lose();
    inbox_.Clear();
    // Written straight to the outbox, because Send would drop it now that open_ is false; it also
    // belongs on the Room channel, not on Relay.
    net::AppendRoomFrame(outbox_, net::RoomChannel::Room, Text(Json{{"ev", "relayClosed"}}));
    sink_.Send(connection_, outbox_);
    outbox_.clear();
  }
  // The member left or its link is gone: nothing more goes either way. What it sent
  // before is still the relay's to take in, as it would have been on arrival.
  void Lose() {
    open_ = false;
    outbox_.clear();
  }
  void Arrived(std::span<const uint8_t> message) {
    if (open_) inbox_.Push(message);
  }
  // Bytes that arrived and wait for the relay.
  size_t HeldBytes() const { return inbox_.WaitingBytes(); }

 private:
  RoomSink& sink_;
  ConnectionId connection_;
  // Goes from true to false once and never back. A player who enters the room again gets no new
  // link in the same run.
  bool open_ = true;
  lockstep::MessageQueue inbox_;
  // Whole frames; the buffer keeps its room from one tick to the next.
  std::vector<uint8_t> outbox_;
};

// A player's place in one room. It can outlast its connection when the room has a player time to
// live, and holds its seat meanwhile.
struct RoomService::Member {
  // Taken from next_actor and not reused in the room: a player who leaves and joins again has a
  // new number.
  int32_t actor = 0;
  ConnectionId connection = 0;  // 0 while inactive
  Identity identity;
  Json props = Json::object();
  // Means something only while connection is 0; Tick compares its age with the room's
  // player_ttl_ms.
  uint32_t inactive_since = 0;
};

// Owned by rooms_ under its key, with a plain pointer in rooms_by_id_. Connections, lingering_ and
// due_ refer to it by id, so DeleteRoom has to clear the sets and the pointer together with the
// room.
struct RoomService::Room {
  uint64_t id = 0;
  // The app key, a line feed and the name, so the same name under another app or version is
  // another room.
  std::string key;
  std::string app_key;
  std::string name;
  // Mirrored in props under kMaxPlayersKey for the clients; CreateRoom and SetRoomProperties keep
  // the two equal.
  int32_t max_players = 2;
  bool visible = true;
  bool open = true;
  uint32_t player_ttl_ms = 0;
  uint32_t empty_ttl_ms = 0;
  Json props = Json::object();
  std::vector<Member> members;  // ascending actor numbers
  int32_t next_actor = 1;
  // An actor number, 0 while the room has no members.
  int32_t master = 0;
  // Set when the last member goes and reset by Enter; a room just made has none until then.
  std::optional<uint32_t> empty_since;
  // Links before the relay: the relay goes first and never sees a dead link. By ascending
  // actor, each with the connection it began with, so a relay frame finds its link
  // without touching the others.
  struct Link {
    int32_t actor = 0;
    ConnectionId connection = 0;
    std::unique_ptr<RelayLink> link;
  };
  std::vector<Link> links;
  std::unique_ptr<lockstep::Relay> relay;
  // Stays true after the run ends, so a room gets at most one relay; a later start event is
  // forwarded like any other event.
  bool relay_started = false;
  // The moment up to which the relay's clock has been advanced, on the wrapping 32-bit clock.
  uint32_t relay_time_ms = 0;
  // The relay's place in due_, when it has one.
  std::optional<uint64_t> due_ms;

  size_t ActiveCount() const {
    return static_cast<size_t>(std::count_if(members.begin(), members.end(), [](const Member& m) { return m.connection != 0; }));
  }
  // True when Tick may have something to expire here: the room is empty or at least one member is
  // inactive.
  bool Lingering() const { return members.empty() || ActiveCount() < members.size(); }
};

struct RoomService::Connection {
  ConnectionId id = 0;
  std::optional<Identity> identity;
  // Kept to check again at each way into a room; never logged.
  std::string token;
  std::string app_key;
  uint64_t room_id = 0;  // 0: in no room
  uint32_t accepted_at = 0;
  uint32_t last_heard = 0;
  uint32_t last_ping = 0;
  uint32_t window_start = 0;
  int32_t requests_in_window = 0;
  int32_t relay_frames_in_window = 0;
};

RoomService::RoomService(RoomLimits limits, SessionCheck sessions, NameOwner names, RoomSink& sink)
    : limits_(limits), sessions_(std::move(sessions)), names_(std::move(names)), sink_(sink) {}

// Stands here because destroying the unique_ptr to Room needs the complete type defined above.
RoomService::~RoomService() = default;

// Extends the wrapping 32-bit clock into clock_ms_, by which due moments are ordered. From
// 4294967290 to 10 the unsigned difference is 16, so clock_ms_ gains 16. Time must not step back:
// one millisecond back would add 4294967295.
void RoomService::SetNow(uint32_t now_ms) {
  clock_ms_ += static_cast<uint32_t>(now_ms - now_);
  now_ = now_ms;
}

bool RoomService::Accept(ConnectionId connection, uint32_t now_ms) {
  SetNow(now_ms);
  if (connections_.size() >= limits_.max_connections) {
    core::log::Warning(kChannel, "refused a connection: " + std::to_string(connections_.size()) + " are open");
    return false;
  }
  Connection& added = connections_[connection];
  added.id = connection;
  // All four start at the present, so deadlines, silence and the first ping count from acceptance;
  // left at 0 they could look overdue at the next sweep.
  added.accepted_at = added.last_heard = added.last_ping = added.window_start = now_ms;
  return true;
}

void RoomService::Receive(ConnectionId id, net::RoomFrameView frame, uint32_t now_ms) {
  SetNow(now_ms);
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& connection = it->second;
  // Any frame counts as a sign of life, even one that is refused below.
  connection.last_heard = now_ms;
  // A fixed window, not a sliding one: after one begun at 500, the first frame at 1500 or later
  // begins the next and clears both counters.
  if (now_ms - connection.window_start >= 1000) {
    connection.window_start = now_ms;
    connection.requests_in_window = connection.relay_frames_in_window = 0;
  }
  if (frame.channel == net::RoomChannel::Relay) {
    if (++connection.relay_frames_in_window > limits_.relay_frames_per_second) {
      // Drop erases the connection, so the `connection` reference is dead afterwards and the
      // return must follow at once.
      Drop(id, "sent more than " + std::to_string(limits_.relay_frames_per_second) + " relay frames in a second");
      return;
    }
    RelayFrame(connection, frame.payload, now_ms);
    return;
  }
  // Counted before parsing, so a flood of garbage is bounded like any other.
  if (++connection.requests_in_window > limits_.requests_per_second) {
    // With a limit of 40, the 41st request in a window is refused with a log line; from the 42nd
    // on the peer is told without one, so a flood does not fill the log. Nothing is parsed, so
    // neither answer can carry the request's id.
    if (connection.requests_in_window == limits_.requests_per_second + 1) {
      Refuse(connection, Json::object(), net::room::kOverLimit,
             "more than " + std::to_string(limits_.requests_per_second) + " requests in a second");
    } else {
      Notify(connection.id, {{"ev", "error"}, {"op", ""}, {"code", net::room::kOverLimit}, {"message", "over the request rate"}});
    }
    return;
  }
  auto request = ParseRequest(frame.payload);
  // Handle dereferences the op without a check, so its presence as a text is settled here.
  if (!request || !StringField(*request, "op")) {
    Refuse(connection, Json::object(), net::room::kBadRequest, "a request that is no JSON object with an op");
    return;
  }
  Handle(connection, *request, now_ms);
}

void RoomService::Handle(Connection& connection, const Json& request, uint32_t now_ms) {
  const std::string& op = *StringField(request, "op");
  // Receive has already renewed last_heard, which is all a pong is needed for.
  if (op == "pong") return;
  if (op == "connect") return Connect(connection, request, now_ms);
  // Pong and connect are dealt with above; every op below may rely on the identity being set. The
  // refusal is sent before Drop, since Drop closes the link and erases the connection.
  if (!connection.identity) {
    Refuse(connection, request, net::room::kSessionRefused, "a request before connecting");
    Drop(connection.id, "asked before connecting");
    return;
  }
  if (op == "time") return Notify(connection.id, {{"ev", "time"}, {"time", now_ms}});
  const bool enters = op == "create" || op == "join" || op == "joinRandom";
  // Only the ways into a room ask again. A member already inside can go on using the room when its
  // session ends.
  if (enters && !sessions_(connection.token)) {
    // A session that expired or was ended since the connect opens no room.
    Refuse(connection, request, net::room::kSessionRefused, "the session is no longer live");
    Drop(connection.id, "has no live session any more");
    return;
  }
  if (op == "create") return Create(connection, request, now_ms);
  if (op == "join") return Join(connection, request, now_ms);
  if (op == "joinRandom") return JoinRandom(connection, request, now_ms);
  if (op == "leave") return Leave(connection, now_ms);
  if (op == "setRoomProps") return SetRoomProperties(connection, request);
  if (op == "setRoomState") return SetRoomState(connection, request);
  if (op == "setPlayerProps") return SetPlayerProperties(connection, request);
  if (op == "event") return RaiseEvent(connection, request, now_ms);
  Refuse(connection, request, net::room::kBadRequest, "an unknown op");
}

void RoomService::Connect(Connection& connection, const Json& request, uint32_t now_ms) {
  if (connection.identity) {
    Refuse(connection, request, net::room::kBadRequest, "a second connect");
    return;
  }
  const std::string* app = StringField(request, "app");
  const std::string* version = StringField(request, "version");
  const std::string* token = StringField(request, "token");
  // An empty version passes, an empty app id does not. The token is left out of this test, so that
  // a missing one is answered like a dead one below.
  if (!app || !version || app->empty() || app->size() > limits_.max_name_bytes || version->size() > limits_.max_name_bytes) {
    Refuse(connection, request, net::room::kBadRequest, "a connect without app id and version");
    Drop(connection.id, "connected without app id and version");
    return;
  }
  std::optional<Identity> identity = token ? sessions_(*token) : std::nullopt;
  if (!identity) {
    // The token itself never reaches the log.
    Refuse(connection, request, net::room::kSessionRefused, "no live session");
    Drop(connection.id, "had no live session");
    return;
  }
  connection.identity = std::move(identity);
  // An identity exists only if a token was given, so the pointer cannot be null here.
  connection.token = *token;
  connection.app_key = *app + "/" + *version;
  Notify(connection.id, {{"ev", "connected"},
                         {"userId", connection.identity->user_id},
                         {"nickname", connection.identity->nickname},
                         {"time", now_ms}});
}

void RoomService::Create(Connection& connection, const Json& request, uint32_t) {
  if (connection.room_id != 0) {
    Refuse(connection, request, net::room::kAlreadyInRoom, "create while in a room");
    return;
  }
  const auto max_players = IntField(request, "maxPlayers");
  if (!max_players || !ValidMaxPlayers(*max_players)) {
    Refuse(connection, request, net::room::kBadRequest, "maxPlayers must be 2 to 4");
    return;
  }
  std::string name;
  // A missing or null name leaves `name` empty, and CreateRoom then picks one.
  if (auto it = request.find("name"); it != request.end() && !it->is_null()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
        it->get_ref<const std::string&>().size() > limits_.max_name_bytes) {
      Refuse(connection, request, net::room::kBadRequest, "a room name must be a text of 1 to " + std::to_string(limits_.max_name_bytes) + " bytes");
      return;
    }
    name = it->get<std::string>();
    if (rooms_.contains(connection.app_key + "\n" + name)) {
      Refuse(connection, request, net::room::kNameTaken, "the room name is taken", false);
      return;
    }
    // Nobody may host under another player's name and catch that player's invitees.
    const auto owner = names_(name);
    // A name that belongs to nobody passes, and so does the caller's own display name.
    if (owner && *owner != connection.identity->user_id) {
      Refuse(connection, request, net::room::kNameTaken, "the room name is another player's name");
      return;
    }
  }
  const bool visible = BoolField(request, "visible").value_or(true);
  Room* room = CreateRoom(connection, std::move(name), static_cast<int32_t>(*max_players), visible, request);
  // Null means CreateRoom has already sent the refusal.
  if (room) Enter(connection, *room, true);
}

// Every check comes before the first change, so a refusal leaves no room behind. The new room has
// no members, no empty_since and no place in lingering_, so Tick would not remove it: the caller
// must Enter it at once.
RoomService::Room* RoomService::CreateRoom(Connection& connection, std::string name, int32_t max_players, bool visible,
                                           const Json& request) {
  if (rooms_.size() >= limits_.max_rooms) {
    Refuse(connection, request, net::room::kOverLimit, "the service holds its maximum of rooms");
    return nullptr;
  }
  Json props = Json::object();
  if (auto it = request.find("props"); it != request.end()) {
    std::string why;
    if (!CheckProperties(*it, Json::object(), why)) {
      Refuse(connection, request, net::room::kBadRequest, why);
      return nullptr;
    }
    for (const auto& [key, value] : it->items()) {
      if (!value.is_null()) props[key] = value;
    }
  }
  // A player may have chosen such a name by hand, so numbers are tried until one is free under
  // this app key: with room-7 taken the next try is room-8.
  while (name.empty()) {
    std::string candidate = "room-" + std::to_string(next_room_number_++);
    if (!rooms_.contains(connection.app_key + "\n" + candidate)) name = std::move(candidate);
  }
  auto room = std::make_unique<Room>();
  room->id = next_room_id_++;
  room->app_key = connection.app_key;
  room->name = std::move(name);
  room->key = room->app_key + "\n" + room->name;
  room->max_players = max_players;
  room->visible = visible;
  // Clamped in 64 bits before narrowing: with the default limit of 60000, a missing value or -5
  // gives 0 and 90000 gives 60000.
  room->player_ttl_ms = static_cast<uint32_t>(std::clamp<int64_t>(IntField(request, "playerTtl").value_or(0), 0, limits_.max_player_ttl_ms));
  room->empty_ttl_ms = static_cast<uint32_t>(std::clamp<int64_t>(IntField(request, "emptyTtl").value_or(0), 0, limits_.max_empty_room_ttl_ms));
  room->props = std::move(props);
  // Set after the request's own properties, so it replaces whatever they held under this key.
  room->props[net::room::kMaxPlayersKey] = max_players;
  Room& made = *room;
  // The maps share one heap object, which stays where it is when the unique_ptr moves, so `made`
  // and the plain pointer remain valid.
  rooms_.emplace(made.key, std::move(room));
  rooms_by_id_.emplace(made.id, &made);
  core::log::Info(kChannel, "room '" + made.name + "' made for " + std::to_string(max_players) + " players");
  return &made;
}

void RoomService::Join(Connection& connection, const Json& request, uint32_t) {
  if (connection.room_id != 0) {
    Refuse(connection, request, net::room::kAlreadyInRoom, "join while in a room");
    return;
  }
  const std::string* name = StringField(request, "name");
  if (!name) {
    Refuse(connection, request, net::room::kBadRequest, "join without a room name");
    return;
  }
  // Visibility is not asked for here: a hidden room can still be joined by its name, while
  // JoinRandom passes it over.
  auto it = rooms_.find(connection.app_key + "\n" + *name);
  if (it == rooms_.end()) {
    Refuse(connection, request, net::room::kNoSuchRoom, "no such room", false);
    return;
  }
  Room& room = *it->second;
  if (!room.open) {
    Refuse(connection, request, net::room::kRoomClosed, "the room is closed", false);
    return;
  }
  // Inactive members count too, so their seats stay taken until their time to live is over.
  if (static_cast<int32_t>(room.members.size()) >= room.max_players) {
    Refuse(connection, request, net::room::kRoomFull, "the room is full", false);
    return;
  }
  Enter(connection, room, false);
}

void RoomService::JoinRandom(Connection& connection, const Json& request, uint32_t) {
  if (connection.room_id != 0) {
    Refuse(connection, request, net::room::kAlreadyInRoom, "joinRandom while in a room");
    return;
  }
  const auto max_players = IntField(request, "maxPlayers");
  if (!max_players || !ValidMaxPlayers(*max_players)) {
    Refuse(connection, request, net::room::kBadRequest, "maxPlayers must be 2 to 4");
    return;
  }
  // One thread runs every request, so the search and the creation cannot interleave with
  // another phone's: two pressing Start at once meet in one room.
  for (auto& [key, room] : rooms_) {
    // The first room that fits is taken. Properties and times to live in the request matter only
    // when no room fits and one is made below.
    if (room->app_key != connection.app_key || !room->visible || !room->open || room->max_players != *max_players) continue;
    if (static_cast<int32_t>(room->members.size()) >= room->max_players) continue;
    Enter(connection, *room, false);
    return;
  }
  Room* room = CreateRoom(connection, {}, static_cast<int32_t>(*max_players), true, request);
  if (room) Enter(connection, *room, true);
}

// The caller has made sure that the connection has an identity, is in no room, and that a seat is
// free.
void RoomService::Enter(Connection& connection, Room& room, bool created) {
  Member member;
  member.actor = room.next_actor++;
  member.connection = connection.id;
  member.identity = *connection.identity;
  room.members.push_back(member);
  // A room waiting out its empty time is in use again; without the reset Tick would delete it with
  // the newcomer inside.
  room.empty_since.reset();
  UpdateLingering(room);
  connection.room_id = room.id;
  // The creator is the first master; in a room with nobody connected the newcomer is.
  const bool new_master = room.master == 0 || room.ActiveCount() == 1;
  // Set before the room is described below, so the joined notice already names the right master.
  if (new_master) room.master = member.actor;
  // The newcomer is in the list by now and gets this notice too, ahead of its own joined notice. A
  // creator learns it from the room's description instead.
  if (new_master && !created) NotifyRoom(room, {{"ev", "master"}, {"actor", member.actor}});
  Json entered = {{"ev", "entered"}, {"member", Describe(member)}};
  for (const Member& other : room.members) {
    if (other.actor != member.actor && other.connection != 0) Notify(other.connection, entered);
  }
  Notify(connection.id, {{"ev", "joined"}, {"created", created}, {"actor", member.actor}, {"room", Describe(room)}});
}

// Leaving by request gives up the seat at once, whatever the room's player time to live; that time
// is for lost links.
void RoomService::Leave(Connection& connection, uint32_t now_ms) {
  Room* room = RoomOf(connection);
  if (!room) {
    // Leaving always finishes: the phone is out of any room either way.
    Notify(connection.id, {{"ev", "leftRoom"}});
    return;
  }
  Member* member = MemberOf(*room, connection.id);
  connection.room_id = 0;
  Notify(connection.id, {{"ev", "leftRoom"}});
  if (member) RemoveMember(*room, member->actor, now_ms);
  // The room may be destroyed here, so nothing may use it afterwards.
  DeleteIfAbandoned(*room);
}

void RoomService::DeleteIfAbandoned(Room& room) {
  // A room without a time to live goes the moment its last member does.
  if (room.members.empty() && room.empty_ttl_ms == 0) DeleteRoom(room.key);
}

void RoomService::RemoveMember(Room& room, int32_t actor, uint32_t now_ms) {
  auto it = std::find_if(room.members.begin(), room.members.end(), [&](const Member& m) { return m.actor == actor; });
  if (it == room.members.end()) return;
  // Closed before the relay update at the end, so that update already finds this player absent.
  if (RelayLink* link = LinkOf(room, actor)) link->Lose();
  room.members.erase(it);
  // The member is erased first, so it cannot be picked again, and the left notice then carries the
  // new master.
  if (room.master == actor) PassMaster(room);
  NotifyRoom(room, {{"ev", "left"}, {"actor", actor}, {"master", room.master}});
  if (room.members.empty()) room.empty_since = now_ms;
  UpdateLingering(room);
  // Run now rather than at the next due moment, so the relay reacts to the absence at once. This
  // can end the run and destroy the relay and its links.
  if (room.relay) UpdateRelay(room, now_ms);
}

void RoomService::PassMaster(Room& room) {
  // The lowest actor still connected, else the lowest one at all.
  int32_t next = 0;
  // Members are in ascending order, so the first match is the lowest: when actor 1 leaves while 2
  // is inactive and 3 connected, 3 becomes master.
  for (const Member& member : room.members) {
    if (member.connection != 0) {
      next = member.actor;
      break;
    }
  }
  if (next == 0 && !room.members.empty()) next = room.members.front().actor;
  // Happens when the master's link is lost, nobody else is connected and the master is the lowest
  // actor: it keeps the role and no notice goes out.
  if (next == room.master) return;
  room.master = next;
  if (next != 0) NotifyRoom(room, {{"ev", "master"}, {"actor", next}});
}

// Judges a change against what is already held without applying it, so callers can refuse the
// whole set and leave nothing half written.
bool RoomService::CheckProperties(const Json& props, const Json& existing, std::string& why) const {
  if (!props.is_object()) {
    why = "props must be an object";
    return false;
  }
  // Counts the keys there would be after the merge. With 32 held, setting one known key to null
  // and adding a new one leaves 32, which passes a limit of 32; erasing an unknown key changes
  // nothing.
  size_t count = existing.size();
  for (const auto& [key, value] : props.items()) {
    if (key.empty() || key.size() > limits_.max_property_key_bytes) {
      why = "a property key must have 1 to " + std::to_string(limits_.max_property_key_bytes) + " bytes";
      return false;
    }
    // Arrays and objects are refused, so stored properties stay flat.
    const bool scalar = value.is_null() || value.is_boolean() || value.is_number() || value.is_string();
    if (!scalar || (value.is_string() && value.get_ref<const std::string&>().size() > limits_.max_property_value_bytes)) {
      why = "property '" + key + "' must be a bool, number, null or a text of at most " +
            std::to_string(limits_.max_property_value_bytes) + " bytes";
      return false;
    }
    const bool known = existing.contains(key);
    if (!known && !value.is_null()) ++count;
    if (known && value.is_null()) --count;
  }
  if (count > limits_.max_properties) {
    why = "more than " + std::to_string(limits_.max_properties) + " properties";
    return false;
  }
  return true;
}

void RoomService::SetRoomProperties(Connection& connection, const Json& request) {
  Room* room = RoomOf(connection);
  // Refuse returns a bool; the cast to void lets this function answer and return in one statement.
  if (!room) return void(Refuse(connection, request, net::room::kNotInRoom, "setRoomProps outside a room"));
  Member* member = MemberOf(*room, connection.id);
  if (!member || member->actor != room->master) {
    return void(Refuse(connection, request, net::room::kNotAllowed, "room properties from a member that is not master"));
  }
  const auto props = request.find("props");
  std::string why;
  // `why` is still empty only when props was missing altogether, which picks the message below.
  if (props == request.end() || !CheckProperties(*props, room->props, why)) {
    return void(Refuse(connection, request, net::room::kBadRequest, why.empty() ? "setRoomProps without props" : why));
  }
  // Checked before anything is stored. A null is no integer either, so the maximum cannot be
  // erased like other properties.
  if (auto max = props->find(net::room::kMaxPlayersKey); max != props->end()) {
    if (!max->is_number_integer() || !ValidMaxPlayers(max->get<int64_t>())) {
      return void(Refuse(connection, request, net::room::kBadRequest, "maximum players must be 2 to 4"));
    }
    // Inactive members hold seats and are counted here as well.
    if (max->get<int64_t>() < static_cast<int64_t>(room->members.size())) {
      return void(Refuse(connection, request, net::room::kNotAllowed, "maximum players below the members"));
    }
    room->max_players = max->get<int32_t>();
  }
  for (const auto& [key, value] : props->items()) {
    if (value.is_null()) {
      room->props.erase(key);
    } else {
      room->props[key] = value;
    }
  }
  // Every set reaches every member, the sender too, even when nothing changed.
  NotifyRoom(*room, {{"ev", "roomProps"}, {"from", member->actor}, {"props", *props}});
}

void RoomService::SetRoomState(Connection& connection, const Json& request) {
  Room* room = RoomOf(connection);
  if (!room) return void(Refuse(connection, request, net::room::kNotInRoom, "setRoomState outside a room"));
  Member* member = MemberOf(*room, connection.id);
  if (!member || member->actor != room->master) {
    return void(Refuse(connection, request, net::room::kNotAllowed, "room state from a member that is not master"));
  }
  const auto visible = BoolField(request, "visible");
  const auto open = BoolField(request, "open");
  if (!visible && !open) return void(Refuse(connection, request, net::room::kBadRequest, "setRoomState without visible or open"));
  // A field that was not sent keeps its value, and the notice carries both. Closing a room turns
  // new joins away but leaves its members in place.
  if (visible) room->visible = *visible;
  if (open) room->open = *open;
  NotifyRoom(*room, {{"ev", "roomState"}, {"from", member->actor}, {"visible", room->visible}, {"open", room->open}});
}

void RoomService::SetPlayerProperties(Connection& connection, const Json& request) {
  Room* room = RoomOf(connection);
  if (!room) return void(Refuse(connection, request, net::room::kNotInRoom, "setPlayerProps outside a room"));
  Member* member = MemberOf(*room, connection.id);
  const auto actor = IntField(request, "actor");
  // The actor may be left out; if given, it must be the sender's own. Even the master cannot set
  // another member's properties.
  if (!member || (actor && *actor != member->actor)) {
    return void(Refuse(connection, request, net::room::kNotAllowed, "player properties of another member"));
  }
  const auto props = request.find("props");
  std::string why;
  if (props == request.end() || !CheckProperties(*props, member->props, why)) {
    return void(Refuse(connection, request, net::room::kBadRequest, why.empty() ? "setPlayerProps without props" : why));
  }
  for (const auto& [key, value] : props->items()) {
    if (value.is_null()) {
      member->props.erase(key);
    } else {
      member->props[key] = value;
    }
  }
  NotifyRoom(*room, {{"ev", "playerProps"}, {"actor", member->actor}, {"props", *props}});
}

void RoomService::RaiseEvent(Connection& connection, const Json& request, uint32_t now_ms) {
  Room* room = RoomOf(connection);
  if (!room) return void(Refuse(connection, request, net::room::kNotInRoom, "an event outside a room"));
  Member* member = MemberOf(*room, connection.id);
  const auto code = IntField(request, "code");
  if (!member || !code || *code < 0 || *code > 255) {
    return void(Refuse(connection, request, net::room::kBadRequest, "an event code must be 0 to 255"));
  }
  if (*code >= net::room::kFirstMasterEvent && *code <= net::room::kLastMasterEvent && member->actor != room->master) {
    return void(Refuse(connection, request, net::room::kNotAllowed, "event " + std::to_string(*code) + " from a member that is not master"));
  }
  std::vector<int32_t> targets;
  if (auto to = request.find("to"); to != request.end()) {
    if (!to->is_array() || to->size() > limits_.max_event_targets ||
        !std::all_of(to->begin(), to->end(), [](const Json& a) { return a.is_number_integer(); })) {
      return void(Refuse(connection, request, net::room::kBadRequest, "to must be a short list of actor numbers"));
    }
    for (const Json& actor : *to) targets.push_back(actor.get<int32_t>());
  }
  Json notice = {{"ev", "event"}, {"code", *code}, {"from", member->actor}};
  if (auto data = request.find("data"); data != request.end()) notice["data"] = *data;
  const int32_t sender = member->actor;
  for (const Member& other : room->members) {
    // No list, or an empty one, means everybody connected, the sender included. A number that
    // matches no member is passed over silently.
    const bool listed = targets.empty() || std::find(targets.begin(), targets.end(), other.actor) != targets.end();
    if (listed && other.connection != 0) Notify(other.connection, notice);
  }
  // Comes after the forwarding, so the start notice reaches the sink before any relay frame. The
  // event's targets do not narrow the roster.
  if (*code == net::room::kStartEvent && !room->relay_started) {
    core::log::Info(kChannel, "room '" + room->name + "' starts its run; actor " + std::to_string(sender) + " raised the start");
    // Must be set before StartRelay, whose Schedule call counts the first due moment from it.
    room->relay_time_ms = now_ms;
    StartRelay(*room);
  }
}

void RoomService::StartRelay(Room& room) {
  // The roster is the members now, by ascending actor number: the master holds slot 0.
  lockstep::RelayOptions options;
  options.fixed_player_count = room.max_players;
  options.join_deadline_seconds = limits_.relay_join_deadline_seconds;
  options.input_delay_ticks = limits_.relay_input_delay_ticks;
  std::vector<Member*> roster;
  for (Member& member : room.members) {
    if (member.connection != 0) roster.push_back(&member);
  }
  // Peers are the members connected now, while fixed_player_count is the room's full size: three
  // connected in a room for four give 3 and 4.
  options.peer_count = static_cast<int32_t>(roster.size());
  room.relay_started = true;
  if (roster.empty()) return;
  room.relay = std::make_unique<lockstep::Relay>(options);
  for (Member* member : roster) {
    auto link = std::make_unique<RelayLink>(sink_, member->connection);
    // The relay is handed the link by reference; being on the heap, the link keeps its address
    // while the vector grows.
    room.relay->AddPeer(*link);
    room.links.push_back({member->actor, member->connection, std::move(link)});
  }
  Schedule(room);
}

void RoomService::RelayFrame(Connection& connection, std::span<const uint8_t> payload, uint32_t now_ms) {
  Room* room = RoomOf(connection);
  // Relay frames before the start or after the run are dropped without an answer.
  if (!room || !room->relay) return;
  // A member outside the roster, or one whose part the relay ended, has no open link
  // here; a link stays open only while its member holds the connection it began with.
  RelayLink* link = nullptr;
  for (const Room::Link& candidate : room->links) {
    if (candidate.connection == connection.id && candidate.link->IsOpen()) link = candidate.link.get();
  }
  if (!link) return;
  link->Arrived(payload);
  // The frame is already in the inbox, so the due update can take it in together with the time
  // that has passed.
  if (room->due_ms && *room->due_ms <= clock_ms_) return UpdateRelay(*room, now_ms);
  // Not due: what came waits for the relay's next update, which takes it in before its
  // clock moves. Between due moments no tick closes, so inputs land in the same ticks as
  // if taken in now, and a forwarded checksum goes out with the next tick either way. A
  // link holding more than a few ticks' worth is taken in now, so the relay's bound on
  // what one peer may have waiting still ends a flood at once.
  if (link->HeldBytes() <= kHeldRelayBytes) return;
  // Zero seconds leave the relay's clock alone. relay_time_ms is not touched either, so the time
  // since the last full update still counts in the next one; replies wait in the outboxes until
  // then.
  room->relay->Update(0);
  EndRunIfFinished(*room);
}

void RoomService::UpdateRelay(Room& room, uint32_t now_ms) {
  if (!room.relay) return;
  // The subtraction is done in 32 bits, so it holds across the clock's wrap; 16 ms become 0.016
  // seconds.
  const double seconds = static_cast<uint32_t>(now_ms - room.relay_time_ms) / 1000.0;
  room.relay_time_ms = now_ms;
  room.relay->Update(seconds);
  // Must come before the end check, which destroys the links along with anything still waiting in
  // them.
  for (const Room::Link& link : room.links) link.link->Release();
  if (EndRunIfFinished(room)) return;
  Schedule(room);
}

// Needs a live relay. On true, the relay and the links are gone, and the caller must not schedule
// or use them again.
bool RoomService::EndRunIfFinished(Room& room) {
  if (!room.relay->Finished()) return false;
  core::log::Info(kChannel, "room '" + room.name + "': the run ended, no relay link is left");
  Unschedule(room);
  // The relay refers to the links, so it is destroyed before them.
  room.relay.reset();
  room.links.clear();
  return true;
}

void RoomService::Schedule(Room& room) {
  // The old entry is found by its old moment, so it has to go before due_ms is overwritten.
  Unschedule(room);
  if (!room.relay) return;
  // Whole milliseconds rounded down: due a little early updates for nothing, never late.
  const auto wait = static_cast<uint64_t>(room.relay->SecondsUntilDue() * 1000.0);
  // The wait counts from the relay's last update, not from now: with clock_ms_ at 5000, an update
  // 10 ms ago and 0.0167 seconds to go, this gives 5000 - 10 + 16 = 5006.
  room.due_ms = clock_ms_ - static_cast<uint32_t>(now_ - room.relay_time_ms) + wait;
  due_.emplace(*room.due_ms, room.id);
}

// The entry in due_ is the exact pair of moment and room id, so due_ms and the set must change
// together.
void RoomService::Unschedule(Room& room) {
  if (room.due_ms) due_.erase({*room.due_ms, room.id});
  room.due_ms.reset();
}

// Has to run after every change to the members or their connections: Tick looks for expiry only in
// the rooms listed here.
void RoomService::UpdateLingering(Room& room) {
  if (room.Lingering()) {
    lingering_.insert(room.id);
  } else {
    lingering_.erase(room.id);
  }
}

void RoomService::Closed(ConnectionId id, uint32_t now_ms) {
  SetNow(now_ms);
  auto it = connections_.find(id);
  // Makes a second call for the same link harmless, such as a loss reported after Drop has closed
  // it.
  if (it == connections_.end()) return;
  Room* room = RoomOf(it->second);
  connections_.erase(it);
  if (!room) return;
  Member* member = MemberOf(*room, id);
  if (!member) return;
  // Without a time to live, a lost link counts as leaving.
  if (room->player_ttl_ms == 0) {
    RemoveMember(*room, member->actor, now_ms);
    DeleteIfAbandoned(*room);
    return;
  }
  // Kept for its time to live, but its relay slot goes absent now.
  member->connection = 0;
  member->inactive_since = now_ms;
  // The member's connection is 0 by now, so PassMaster prefers others and the inactive notice is
  // not sent to the lost link.
  UpdateLingering(*room);
  if (RelayLink* link = LinkOf(*room, member->actor)) link->Lose();
  if (room->master == member->actor) PassMaster(*room);
  NotifyRoom(*room, {{"ev", "inactive"}, {"actor", member->actor}});
  if (room->relay) UpdateRelay(*room, now_ms);
}

void RoomService::Tick(uint32_t now_ms) {
  SetNow(now_ms);
  // The sweep goes first because its drops can change or delete rooms; the lists below are taken
  // after it.
  if (clock_ms_ - last_sweep_ms_ >= kConnectionSweepMs) {
    last_sweep_ms_ = clock_ms_;
    SweepConnections(now_ms);
  }
  std::vector<std::string> to_delete;
  // Works on a copy, because RemoveMember updates lingering_ during the loop. Rooms are deleted
  // only after it, so each id is still found.
  for (const uint64_t id : std::vector<uint64_t>(lingering_.begin(), lingering_.end())) {
    Room& room = *rooms_by_id_.at(id);
    std::vector<int32_t> expired;
    for (const Member& member : room.members) {
      // Actors are gathered first, since RemoveMember erases from the list being walked.
      if (member.connection == 0 && now_ms - member.inactive_since >= room.player_ttl_ms) expired.push_back(member.actor);
    }
    for (int32_t actor : expired) RemoveMember(room, actor, now_ms);
    // Also catches a room emptied just above: with an empty time of 0, the age 0 is enough and it
    // goes in this same tick.
    if (room.empty_since && now_ms - *room.empty_since >= room.empty_ttl_ms) to_delete.push_back(room.key);
  }
  for (const std::string& key : to_delete) DeleteRoom(key);
  std::vector<uint64_t> due;
  // Gathered before any update, since UpdateRelay moves entries within due_. A room that is due
  // again straight away waits for the next tick.
  for (auto it = due_.begin(); it != due_.end() && it->first <= clock_ms_; ++it) due.push_back(it->second);
  for (const uint64_t id : due) {
    if (auto it = rooms_by_id_.find(id); it != rooms_by_id_.end()) UpdateRelay(*it->second, now_ms);
  }
}

bool RoomService::HasConnection(ConnectionId connection) const { return connections_.contains(connection); }

// UINT32_MAX means that no relay is scheduled, and 0 that one is overdue. Measured from the last
// time passed in, not from a clock read here.
uint32_t RoomService::MsUntilDue() const {
  if (due_.empty()) return UINT32_MAX;
  const uint64_t next = due_.begin()->first;
  return next <= clock_ms_ ? 0 : static_cast<uint32_t>(std::min<uint64_t>(next - clock_ms_, UINT32_MAX));
}

void RoomService::SweepConnections(uint32_t now_ms) {
  // Drop erases from connections_, so the names are gathered here and dropped after the walk.
  std::vector<std::pair<ConnectionId, std::string>> to_drop;
  for (auto& [id, connection] : connections_) {
    // With the defaults, a link without an identity goes once 5000 ms are exceeded, one that has
    // connected after more than 8000 ms of silence, and the others are pinged every 2000 ms or a
    // little later.
    if (!connection.identity && now_ms - connection.accepted_at > limits_.connect_deadline_ms) {
      to_drop.emplace_back(id, "did not connect within " + std::to_string(limits_.connect_deadline_ms) + " ms");
    } else if (now_ms - connection.last_heard > limits_.silence_ms) {
      to_drop.emplace_back(id, "was silent for " + std::to_string(limits_.silence_ms) + " ms");
    } else if (now_ms - connection.last_ping >= limits_.ping_interval_ms) {
      connection.last_ping = now_ms;
      Notify(id, {{"ev", "ping"}, {"time", now_ms}});
    }
  }
  for (auto& [id, why] : to_drop) Drop(id, why);
}

// Taken by value because callers pass the room's own key, which is destroyed with the room.
void RoomService::DeleteRoom(std::string key) {
  auto it = rooms_.find(key);
  if (it == rooms_.end()) return;
  core::log::Info(kChannel, "room '" + it->second->name + "' is empty and goes");
  // The other containers are cleared with the id and due moment read from the room, so the entry
  // that owns it is erased last.
  Unschedule(*it->second);
  lingering_.erase(it->second->id);
  rooms_by_id_.erase(it->second->id);
  rooms_.erase(it);
}

RoomService::Room* RoomService::RoomOf(const Connection& connection) {
  if (connection.room_id == 0) return nullptr;
  auto it = rooms_by_id_.find(connection.room_id);
  return it == rooms_by_id_.end() ? nullptr : it->second;
}

// Closed links are returned as well; null means there is no run or the actor is not in its roster.
RoomService::RelayLink* RoomService::LinkOf(Room& room, int32_t actor) {
  for (const Room::Link& link : room.links) {
    if (link.actor == actor) return link.link.get();
  }
  return nullptr;
}

RoomService::Member* RoomService::MemberOf(Room& room, ConnectionId connection) {
  // Inactive members have connection 0, so without this test a 0 would match the first of them.
  // The pointer holds until the member list changes.
  if (connection == 0) return nullptr;
  for (Member& member : room.members) {
    if (member.connection == connection) return &member;
  }
  return nullptr;
}

// Answers with an error and leaves the link open; callers that want it closed call Drop next.
// Ordinary outcomes such as a full room pass log as false.
bool RoomService::Refuse(Connection& connection, const Json& request, int32_t code, const std::string& why, bool log) {
  const std::string op = StringField(request, "op") ? *StringField(request, "op") : std::string();
  if (log) {
    const std::string who = connection.identity ? connection.identity->user_id : "connection " + std::to_string(connection.id);
    core::log::Warning(kChannel, "refused " + (op.empty() ? std::string("a request") : op) + " from " + who + ": " + why);
  }
  Json notice = {{"ev", "error"}, {"op", op}, {"code", code}, {"message", why}};
  // Sent back so the client can match the error to its request.
  if (auto id = IntField(request, "id")) notice["id"] = *id;
  Notify(connection.id, notice);
  return false;
}

void RoomService::Notify(ConnectionId connection, const Json& notice) {
  FrameNotice(notice);
  // The next notice overwrites this buffer, so the sink must be done with the bytes when Send
  // returns.
  sink_.Send(connection, notice_frame_);
}

void RoomService::NotifyRoom(const Room& room, const Json& notice) {
  // Framed once, and the same bytes go to every connected member.
  FrameNotice(notice);
  for (const Member& member : room.members) {
    if (member.connection != 0) sink_.Send(member.connection, notice_frame_);
  }
}

void RoomService::FrameNotice(const Json& notice) {
  notice_frame_.clear();
  net::AppendRoomFrame(notice_frame_, net::RoomChannel::Room, Text(notice));
}

// Ends a connection from this side. Callers must not touch their Connection afterwards, and should
// send any last notice before.
void RoomService::Drop(ConnectionId connection, const std::string& why) {
  if (!connections_.contains(connection)) return;
  const Connection& dropped = connections_.at(connection);
  const std::string who = dropped.identity ? dropped.identity->user_id : "connection " + std::to_string(connection);
  core::log::Warning(kChannel, who + " " + why + "; its link is closed");
  sink_.Close(connection);
  // Uses the time of the call in progress, and gives up the room seat just as a link lost from
  // outside would.
  Closed(connection, now_);
}

Json RoomService::Describe(const Room& room) const {
  Json members = Json::array();
  // Inactive members are listed too, marked by their active field, so a newcomer sees every taken
  // seat.
  for (const Member& member : room.members) members.push_back(Describe(member));
  return {{"name", room.name},         {"maxPlayers", room.max_players}, {"visible", room.visible},
          {"open", room.open},         {"master", room.master},         {"props", room.props},
          {"members", members}};
}

Json RoomService::Describe(const Member& member) {
  return {{"actor", member.actor},
          {"userId", member.identity.user_id},
          {"nickname", member.identity.nickname},
          {"active", member.connection != 0},
          {"props", member.props}};
}

}  // namespace server::rooms

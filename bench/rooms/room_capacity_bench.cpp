// How many started rooms of four the room thread's work holds at 60 ticks a second: the
// service without sockets, every peer sending a command per tick and a checksum every
// eighth, the relay closing and broadcasting each tick. Counters: relay ticks closed per
// second of room-thread time, and how many rooms that would hold at 60 ticks/s.
#include <benchmark/benchmark.h>

#include "platform/lockstep/protocol.h"
#include "server/rooms/room_service.h"

namespace {

using server::rooms::ConnectionId;

// Takes the place of the sockets: it drops the frames but keeps their total size for the
// throughput counter, and counts closed links so that the run can be failed if there were any.
struct CountingSink final : server::rooms::RoomSink {
  void Send(ConnectionId, std::span<const uint8_t> frames) override { bytes += frames.size(); }
  void Close(ConnectionId) override { ++closed; }
  size_t bytes = 0;
  int closed = 0;
};

net::RoomFrame RoomRequest(const nlohmann::json& request) {
  const std::string text = request.dump();
  return {net::RoomChannel::Room, std::vector<uint8_t>(text.begin(), text.end())};
}

net::RoomFrame Relay(const lockstep::Message& message) {
  return {net::RoomChannel::Relay, lockstep::EncodeMessage(message)};
}

void RoomsOfFour(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  CountingSink sink;
  server::rooms::RoomLimits limits;
  limits.max_connections = 100000;
  limits.max_rooms = 100000;
  limits.relay_frames_per_second = 100000;
  // Accepts every token and puts it in the identity. Tokens are the connection ids as text, so no
  // two peers share one.
  auto sessions = [](std::string_view token) { return std::optional(server::rooms::Identity{std::string(token), "N"}); };
  auto names = [](std::string_view) { return std::optional<std::string>(); };
  server::rooms::RoomService service(limits, sessions, names, sink);
  uint32_t now = 1;
  ConnectionId next = 1;
  std::vector<std::array<ConnectionId, 4>> members(static_cast<size_t>(rooms));
  for (int r = 0; r < rooms; ++r) {
    // The first peer creates the room and the other three join it by name, so the order matters.
    // Room 0 gets connections 1 to 4, room 1 gets 5 to 8.
    for (int p = 0; p < 4; ++p) {
      const ConnectionId id = next++;
      members[static_cast<size_t>(r)][static_cast<size_t>(p)] = id;
      service.Accept(id, now);
      service.Receive(id, RoomRequest({{"op", "connect"}, {"app", "bench"}, {"version", "1"}, {"token", std::to_string(id)}}), now);
      const std::string name = "room" + std::to_string(r);
      service.Receive(id, RoomRequest(p == 0 ? nlohmann::json{{"op", "create"}, {"name", name}, {"maxPlayers", 4}}
                                             : nlohmann::json{{"op", "join"}, {"name", name}}),
                      now);
    }
    const auto& room = members[static_cast<size_t>(r)];
    service.Receive(room[0], RoomRequest({{"op", "event"}, {"code", 110}}), now);
    for (ConnectionId id : room) service.Receive(id, Relay(lockstep::JoinMessage{4, 1, std::vector<uint8_t>(64, 1)}), now);
  }
  uint32_t sequence = 1;
  int32_t tick = 1;
  int64_t ticks = 0;
  // Leaves what was sent during setup out of the byte count. The closed count is not reset, so a
  // link lost in setup also fails the run.
  sink.bytes = 0;
  for (auto _ : state) {
    // One sixtieth of a second of every room.
    for (const auto& room : members) {
      for (ConnectionId id : room) {
        service.Receive(id, Relay(lockstep::InputMessage{lockstep::InputKind::Command, 0, sequence, tick + 3, {1, 2, 3, 4}}), now);
        // At tick 8 this reports tick 0, at tick 16 it reports tick 8. All peers send the same
        // value.
        if (tick % 8 == 0) service.Receive(id, Relay(lockstep::ChecksumMessage{0, tick - 8, 0x1234u}), now);
      }
    }
    // Whole milliseconds can't hold 1/60 s, so the steps go 17, 17, 16: 50 ms for three ticks,
    // exactly 60 a second.
    now += (tick % 3 == 0) ? 16 : 17;
    service.Tick(now);
    ++sequence;
    ++tick;
    ticks += rooms;
  }
  if (sink.closed != 0) state.SkipWithError("links were dropped");
  state.counters["room_ticks_per_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  // If a pass over 1000 rooms takes 10 ms, that is 100,000 room ticks a second, and divided by 60
  // about 1,666 rooms.
  state.counters["rooms_at_60"] = benchmark::Counter(static_cast<double>(ticks) / 60.0, benchmark::Counter::kIsRate);
  state.counters["bytes_out_per_s"] = benchmark::Counter(static_cast<double>(sink.bytes), benchmark::Counter::kIsRate);
}

BENCHMARK(RoomsOfFour)->Arg(250)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

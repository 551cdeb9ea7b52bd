// The service looks only at rooms that are due, and finds a relay frame's room by id: a
// room's run must come out the same whatever else the service holds. The service runs
// here without sockets, on a clock the test moves, so both runs see the same moments.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/protocol.h"
#include "platform/net/room_frame.h"
#include "server/rooms/room_service.h"

namespace {

using server::rooms::ConnectionId;
// Each frame with the moment it went out.
using Sent = std::vector<std::pair<uint32_t, std::vector<uint8_t>>>;
using Frames = std::map<ConnectionId, Sent>;

struct RecordingSink final : server::rooms::RoomSink {
  void Send(ConnectionId connection, std::span<const uint8_t> bytes) override {
    frames[connection].emplace_back(now, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  void Close(ConnectionId connection) override { frames[connection].emplace_back(now, std::vector<uint8_t>()); }
  uint32_t now = 0;
  Frames frames;
};

net::RoomFrame Request(const nlohmann::json& request) {
  const std::string text = request.dump();
  return {net::RoomChannel::Room, std::vector<uint8_t>(text.begin(), text.end())};
}

net::RoomFrame Relay(const lockstep::Message& message) { return {net::RoomChannel::Relay, lockstep::EncodeMessage(message)}; }

// Four members, connection ids first..first+3; the first is master. A member whose
// ttl is above 0 lingers after its link goes.
struct FourInARoom {
  std::array<ConnectionId, 4> ids{};
  std::string name;
  uint32_t sequence = 1;
};

class Service {
 public:
  explicit Service(uint32_t player_ttl_ms) : ttl_(player_ttl_ms), service_(Limits(), Sessions(), Names(), sink_) {}

  FourInARoom Open(std::string name, ConnectionId first, uint32_t now) {
    sink_.now = now;
    FourInARoom room{{first, first + 1, first + 2, first + 3}, std::move(name)};
    for (size_t p = 0; p < 4; ++p) {
      const ConnectionId id = room.ids[p];
      service_.Accept(id, now);
      service_.Receive(id, Request({{"op", "connect"}, {"app", "a"}, {"version", "1"}, {"token", "t" + std::to_string(id)}}), now);
      service_.Receive(id, Request(p == 0 ? nlohmann::json{{"op", "create"}, {"name", room.name}, {"maxPlayers", 4}, {"playerTtl", ttl_}}
                                          : nlohmann::json{{"op", "join"}, {"name", room.name}}),
                       now);
    }
    service_.Receive(room.ids[0], Request({{"op", "event"}, {"code", 110}}), now);
    for (ConnectionId id : room.ids) service_.Receive(id, Relay(lockstep::JoinMessage{4, 1, std::vector<uint8_t>(16, 7)}), now);
    return room;
  }

  // What a runner sends in a sixtieth of a second: a command for a tick ahead, now and
  // then a checksum.
  void Play(FourInARoom& room, int32_t tick, uint32_t now) {
    sink_.now = now;
    for (ConnectionId id : room.ids) {
      service_.Receive(id, Relay(lockstep::InputMessage{lockstep::InputKind::Command, 0, room.sequence, tick + 3, {1, 2}}), now);
      if (tick % 5 == 0) service_.Receive(id, Relay(lockstep::ChecksumMessage{0, tick - 5, 0xabcdu}), now);
    }
    ++room.sequence;
  }

  void Send(ConnectionId id, const lockstep::Message& message, uint32_t now) {
    sink_.now = now;
    service_.Receive(id, Relay(message), now);
  }
  void Lose(ConnectionId id, uint32_t now) {
    sink_.now = now;
    service_.Closed(id, now);
  }
  void Tick(uint32_t now) {
    sink_.now = now;
    service_.Tick(now);
  }
  const Frames& frames() const { return sink_.frames; }
  size_t Rooms() const { return service_.RoomCount(); }

 private:
  static server::rooms::RoomLimits Limits() {
    server::rooms::RoomLimits limits;
    limits.max_connections = 10'000;
    limits.max_rooms = 10'000;
    limits.relay_frames_per_second = 10'000;
    return limits;
  }
  static server::rooms::SessionCheck Sessions() {
    return [](std::string_view token) { return std::optional(server::rooms::Identity{std::string(token), std::string(token)}); };
  }
  static server::rooms::NameOwner Names() {
    return [](std::string_view) { return std::optional<std::string>(); };
  }

  uint32_t ttl_;
  RecordingSink sink_;
  server::rooms::RoomService service_;
};

// Three seconds of one watched room beside `others` busy rooms, some of which lose a
// member that lingers and runs out. The clock passes every 4 ms; frames arrive between
// passes. Returns what the watched room's members were sent.
constexpr uint32_t kStart = 1'000;

Frames WatchedRun(int others, uint32_t player_ttl_ms) {
  Service service(player_ttl_ms);
  std::vector<FourInARoom> busy;
  for (int r = 0; r < others / 2; ++r) busy.push_back(service.Open("before" + std::to_string(r), 1'000 + 4 * r, kStart - 3));
  FourInARoom watched = service.Open("watched", 1, kStart);
  for (int r = others / 2; r < others; ++r) busy.push_back(service.Open("after" + std::to_string(r), 1'000 + 4 * r, kStart));
  int32_t tick = 1;
  for (uint32_t now = kStart; now <= kStart + 3'000; ++now) {
    if (now % 4 == 0) service.Tick(now);
    if ((now - kStart) % 17 == 5) {
      service.Play(watched, tick, now);
      for (FourInARoom& room : busy) service.Play(room, tick, now + 1);
      ++tick;
    }
    if (now == kStart + 1'200) service.Lose(watched.ids[2], now);
    if (now == kStart + 700) {
      for (size_t r = 0; r < busy.size(); r += 3) service.Lose(busy[r].ids[1], now);
    }
    if (now == kStart + 1'900) {
      for (size_t r = 0; r < busy.size(); r += 3) {
        for (ConnectionId id : busy[r].ids) service.Lose(id, now);
      }
    }
  }
  Frames watchedFrames;
  for (ConnectionId id : watched.ids) {
    if (auto it = service.frames().find(id); it != service.frames().end()) watchedFrames[id] = it->second;
  }
  return watchedFrames;
}

// The moment each tick went out, in tick order.
std::vector<uint32_t> TickMoments(const Sent& frames) {
  net::RoomFrameReader reader;
  std::vector<uint32_t> moments;
  for (const auto& [now, bytes] : frames) {
    reader.Feed(bytes);
    while (auto frame = reader.Next()) {
      if (frame->channel != net::RoomChannel::Relay) continue;
      auto message = lockstep::DecodeMessage(frame->payload);
      if (!message || !std::holds_alternative<lockstep::TickMessage>(*message)) continue;
      EXPECT_EQ(std::get<lockstep::TickMessage>(*message).tick, static_cast<int32_t>(moments.size()) + 1);
      moments.push_back(now);
    }
  }
  return moments;
}

TEST(RoomSchedule, ARoomsRunIsTheSameAloneAndAmongManyRooms) {
  for (const uint32_t ttl : {0u, 500u}) {
    const Frames alone = WatchedRun(0, ttl);
    const Frames among = WatchedRun(120, ttl);
    ASSERT_EQ(alone.size(), 4u) << "ttl " << ttl;
    for (const auto& [id, frames] : alone) {
      ASSERT_TRUE(among.contains(id));
      EXPECT_EQ(among.at(id), frames) << "member " << id << ", ttl " << ttl;
    }
    // Tick n closes at the first pass of the clock (every 4 ms) or arrival at or after the
    // moment the relay's clock reaches n plus the input delay; 3 s give 180 less the delay.
    const int32_t delay = server::rooms::RoomLimits{}.relay_input_delay_ticks;
    const std::vector<uint32_t> moments = TickMoments(alone.at(1));
    ASSERT_EQ(static_cast<int32_t>(moments.size()), 3 * 60 - delay) << "ttl " << ttl;
    for (size_t n = 1; n <= moments.size(); ++n) {
      const int64_t due_sixtieths = int64_t{kStart} * 60 + (static_cast<int64_t>(n) + delay) * 1000;
      EXPECT_GE(int64_t{moments[n - 1]} * 60, due_sixtieths) << "tick " << n << " closed early";
      EXPECT_LT(int64_t{moments[n - 1] - 4} * 60, due_sixtieths) << "tick " << n << " closed late";
    }
  }
}

// Every frame a member was sent, each with its moment.
struct Received {
  uint32_t now = 0;
  net::RoomFrame frame;
};

std::vector<Received> FramesOf(const Sent& sent) {
  net::RoomFrameReader reader;
  std::vector<Received> out;
  for (const auto& [now, bytes] : sent) {
    reader.Feed(bytes);
    while (auto frame = reader.Next()) out.push_back({now, std::move(*frame)});
  }
  return out;
}

std::optional<lockstep::Message> RelayMessage(const Received& received) {
  if (received.frame.channel != net::RoomChannel::Relay) return std::nullopt;
  return lockstep::DecodeMessage(received.frame.payload);
}

TEST(RoomSchedule, EveryMemberIsSentTheSameBytesForATick) {
  Service service(0);
  FourInARoom room = service.Open("same", 1, kStart);
  int32_t tick = 1;
  for (uint32_t now = kStart; now <= kStart + 500; ++now) {
    if (now % 4 == 0) service.Tick(now);
    if ((now - kStart) % 17 == 5) service.Play(room, tick++, now);
  }
  std::map<ConnectionId, std::vector<std::vector<uint8_t>>> ticks;
  for (ConnectionId id : room.ids) {
    for (const Received& received : FramesOf(service.frames().at(id))) {
      auto message = RelayMessage(received);
      if (message && std::holds_alternative<lockstep::TickMessage>(*message)) ticks[id].push_back(received.frame.payload);
    }
  }
  ASSERT_GT(ticks[room.ids[0]].size(), 20u);
  for (ConnectionId id : room.ids) EXPECT_EQ(ticks[id], ticks[room.ids[0]]) << "member " << id;
}

TEST(RoomSchedule, WhatALostMemberSentBeforeItsLinkWentStillCounts) {
  // A checksum that arrives between due moments waits for the relay; the member's link
  // goes before the relay is due, and the others still hear the checksum.
  Service service(0);
  FourInARoom room = service.Open("lost", 1, kStart);
  for (uint32_t now = kStart; now <= kStart + 60; now += 4) service.Tick(now);
  service.Send(room.ids[2], lockstep::ChecksumMessage{-1, 1, 0xfeedu}, kStart + 62);
  service.Lose(room.ids[2], kStart + 62);
  for (uint32_t now = kStart + 64; now <= kStart + 120; now += 4) service.Tick(now);
  for (const ConnectionId id : {room.ids[0], room.ids[1], room.ids[3]}) {
    int forwarded = 0;
    for (const Received& received : FramesOf(service.frames().at(id))) {
      auto message = RelayMessage(received);
      if (!message || !std::holds_alternative<lockstep::ChecksumMessage>(*message)) continue;
      const auto& checksum = std::get<lockstep::ChecksumMessage>(*message);
      forwarded += checksum.slot == 2 && checksum.tick == 1 && checksum.checksum == 0xfeedu;
    }
    EXPECT_EQ(forwarded, 1) << "member " << id;
  }
}

TEST(RoomSchedule, AFloodOfRelayBytesEndsTheLinkAtOnceNotAtTheNextDueMoment) {
  Service service(0);
  FourInARoom room = service.Open("flood", 1, kStart);
  for (uint32_t now = kStart; now <= kStart + 56; now += 4) service.Tick(now);
  // Between due moments: far more player data than the relay lets one peer have waiting.
  const uint32_t flood_at = kStart + 58;
  const std::vector<uint8_t> block(lockstep::kMaxPlayerDataBytes, 9);
  for (uint32_t sequence = 1; sequence <= 80; ++sequence) {
    service.Send(room.ids[1], lockstep::InputMessage{lockstep::InputKind::PlayerData, 0, sequence, 10, block}, flood_at);
  }
  std::optional<uint32_t> closed_at;
  for (const Received& received : FramesOf(service.frames().at(room.ids[1]))) {
    if (received.frame.channel != net::RoomChannel::Room) continue;
    const auto notice = nlohmann::json::parse(received.frame.payload.begin(), received.frame.payload.end());
    if (notice.value("ev", "") == "relayClosed") closed_at = received.now;
  }
  ASSERT_TRUE(closed_at.has_value());
  EXPECT_EQ(*closed_at, flood_at);
}

}  // namespace

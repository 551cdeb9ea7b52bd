// The relay inside a room: the roster the start event fixes, its slots and deadlines.
#include <gtest/gtest.h>

#include "platform/lockstep/protocol.h"
#include "tests/rooms/room_fixture.h"

namespace room_test {
namespace {

std::vector<uint8_t> Encode(const lockstep::Message& message) { return lockstep::EncodeMessage(message); }

template <class M>
std::optional<M> NextOf(RawRoomClient& client, std::chrono::milliseconds within = 2000ms) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < end) {
    auto bytes = client.NextRelay(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
    if (!bytes) return std::nullopt;
    auto message = lockstep::DecodeMessage(*bytes);
    if (message && std::holds_alternative<M>(*message)) return std::get<M>(*message);
  }
  return std::nullopt;
}

struct StartedRoom {
  RoomFixture fixture;
  RawRoomClient host;
  RawRoomClient guest;
  explicit StartedRoom(server::rooms::RoomLimits limits = {})
      : fixture(limits), host(fixture.Player("Hanna")), guest(fixture.Player("Gero")) {
    host.Send({{"op", "create"}, {"name", "Hanna"}, {"maxPlayers", 4}});
    EXPECT_TRUE(host.WaitFor("joined"));
    guest.Send({{"op", "join"}, {"name", "Hanna"}});
    EXPECT_TRUE(guest.WaitFor("joined"));
    host.Send({{"op", "event"}, {"code", 110}});
    EXPECT_TRUE(host.WaitFor("event"));
    EXPECT_TRUE(guest.WaitFor("event"));
  }
};

TEST(RoomRelay, SlotsGoByActorNumberAndTheMastersSettingsHold) {
  StartedRoom room;
  // The guest joins the relay first; the master still holds slot 0.
  room.guest.SendRelay(Encode(lockstep::JoinMessage{2, 1, {2, 2}}));
  std::this_thread::sleep_for(50ms);
  room.host.SendRelay(Encode(lockstep::JoinMessage{4, 1, {1, 1}}));
  auto host_start = NextOf<lockstep::StartMessage>(room.host);
  auto guest_start = NextOf<lockstep::StartMessage>(room.guest);
  ASSERT_TRUE(host_start && guest_start);
  EXPECT_EQ(host_start->first_slot, 0);
  EXPECT_EQ(guest_start->first_slot, 1);
  for (const auto* start : {&*host_start, &*guest_start}) {
    EXPECT_EQ(start->player_count, 4) << "the room's maximum";
    EXPECT_EQ(start->present_slots, 0b0011u) << "free seats are computer seats";
    EXPECT_EQ(start->settings, (std::vector<uint8_t>{1, 1}));
  }
  room.guest.SendRelay(Encode(lockstep::InputMessage{lockstep::InputKind::Command, 0, 1, 1, {9}}));
  bool seen = false;
  for (int i = 0; i < 60 && !seen; ++i) {
    auto tick = NextOf<lockstep::TickMessage>(room.host);
    ASSERT_TRUE(tick);
    seen = tick->slots[1].command && tick->slots[1].command->bytes == std::vector<uint8_t>{9};
  }
  EXPECT_TRUE(seen);
  // A lost link makes its slot absent from the next open tick.
  room.guest.Close();
  bool absent = false;
  for (int i = 0; i < 120 && !absent; ++i) {
    auto tick = NextOf<lockstep::TickMessage>(room.host);
    ASSERT_TRUE(tick);
    absent = tick->slots[1].absent;
  }
  EXPECT_TRUE(absent);
}

TEST(RoomRelay, TheJoinDeadlineStartsWithoutAbsenteesAndALateJoinEndsTheLink) {
  server::rooms::RoomLimits limits;
  limits.relay_join_deadline_seconds = 0.3;
  StartedRoom room(limits);
  room.host.SendRelay(Encode(lockstep::JoinMessage{4, 1, {}}));
  auto start = NextOf<lockstep::StartMessage>(room.host);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->present_slots, 0b0001u);
  room.guest.SendRelay(Encode(lockstep::JoinMessage{4, 1, {}}));
  EXPECT_TRUE(room.guest.WaitFor("relayClosed"));
  // A member who came after the start has no part in the run.
  RawRoomClient late = room.fixture.Player("Lena");
  late.Send({{"op", "join"}, {"name", "Hanna"}});
  ASSERT_TRUE(late.WaitFor("joined"));
  late.SendRelay(Encode(lockstep::JoinMessage{4, 1, {}}));
  EXPECT_FALSE(NextOf<lockstep::StartMessage>(late, 300ms));
}

}  // namespace
}  // namespace room_test

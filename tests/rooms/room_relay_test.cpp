// The relay inside a room: the roster the start event fixes, its slots and deadlines.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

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


// A started room of three whose members have all joined the relay.
struct RoomOfThree {
  std::unique_ptr<RoomFixture> fixture;
  RawRoomClient host;
  RawRoomClient guest;
  RawRoomClient third;
  explicit RoomOfThree(server::rooms::RoomLimits limits)
      : fixture(std::make_unique<RoomFixture>(limits)),
        host(fixture->Player("Hanna")),
        guest(fixture->Player("Gero")),
        third(fixture->Player("Flora")) {
    host.Send({{"op", "create"}, {"name", "Hanna"}, {"maxPlayers", 4}});
    EXPECT_TRUE(host.WaitFor("joined"));
    for (RawRoomClient* member : {&guest, &third}) {
      member->Send({{"op", "join"}, {"name", "Hanna"}});
      EXPECT_TRUE(member->WaitFor("joined"));
    }
    host.Send({{"op", "event"}, {"code", 110}});
    for (RawRoomClient* member : {&host, &guest, &third}) {
      EXPECT_TRUE(member->WaitFor("event"));
      member->SendRelay(Encode(lockstep::JoinMessage{4, 1, {}}));
    }
    for (RawRoomClient* member : {&host, &guest, &third}) EXPECT_TRUE(NextOf<lockstep::StartMessage>(*member));
  }
};

TEST(RoomRelay, FramesStillHeldForALinkTheRoomClosedAreNotServedAndTheRoomPlaysOn) {
  server::rooms::RoomLimits limits;
  limits.relay_frames_per_second = 40;
  RoomOfThree room(limits);
  // One write: more relay frames than a second allows, then an event. They arrive and are
  // handed over together; the link is closed at the first frame past the rate while the
  // rest are still waiting for the room, and none of them may be served.
  std::vector<uint8_t> burst;
  for (int i = 0; i < 200; ++i) {
    const auto frame = net::EncodeRoomFrame(net::RoomChannel::Relay, Encode(lockstep::ChecksumMessage{-1, 1, 7}));
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  const auto event = net::EncodeRoomFrame(net::RoomChannel::Room, Json{{"op", "event"}, {"code", 77}}.dump());
  burst.insert(burst.end(), event.begin(), event.end());
  ASSERT_TRUE(room.third.SendBytes(burst));
  EXPECT_TRUE(room.third.ClosedWithin(2000ms));

  // The others play on: the host's next command reaches the guest, the closed link's slot
  // is absent.
  auto tick = NextOf<lockstep::TickMessage>(room.host);
  ASSERT_TRUE(tick);
  const int32_t delay = server::rooms::RoomLimits{}.relay_input_delay_ticks;
  room.host.SendRelay(Encode(lockstep::InputMessage{lockstep::InputKind::Command, 0, 1, tick->tick + 1 + delay, {9}}));
  bool command_seen = false;
  bool third_absent = false;
  for (int i = 0; i < 120 && !(command_seen && third_absent); ++i) {
    auto next = NextOf<lockstep::TickMessage>(room.guest);
    ASSERT_TRUE(next);
    command_seen = command_seen || (next->slots[0].command && next->slots[0].command->bytes == std::vector<uint8_t>{9});
    third_absent = third_absent || next->slots[2].absent;
  }
  EXPECT_TRUE(command_seen);
  EXPECT_TRUE(third_absent);
  for (RawRoomClient* member : {&room.host, &room.guest}) {
    for (const Json& notice : member->Drain()) EXPECT_FALSE(notice["ev"] == "event" && notice["code"] == 77) << notice.dump();
  }
}

TEST(RoomRelay, StoppingTheServiceWhileFramesFlowBothWaysEndsEveryLinkCleanly) {
  server::rooms::RoomLimits limits;
  limits.relay_frames_per_second = 1000000;
  RoomOfThree room(limits);
  std::atomic<bool> stop{false};
  // The host keeps its link busy until the service is gone; the relay keeps writing ticks.
  std::thread sender([&] {
    for (uint32_t sequence = 1; !stop; ++sequence) {
      if (!room.host.SendRelay(Encode(lockstep::InputMessage{lockstep::InputKind::Command, 0, sequence, 1, {1}}))) break;
      std::this_thread::sleep_for(1ms);
    }
  });
  std::this_thread::sleep_for(200ms);
  room.fixture.reset();
  EXPECT_TRUE(room.guest.ClosedWithin(2000ms));
  EXPECT_TRUE(room.third.ClosedWithin(2000ms));
  stop = true;
  sender.join();
}

}  // namespace
}  // namespace room_test

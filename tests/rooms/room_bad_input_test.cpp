// Hostile and broken links: the service drops or refuses them and keeps serving the rest.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/net/room_protocol.h"
#include "tests/rooms/room_fixture.h"

namespace room_test {
namespace {

using namespace net::room;

// Writes the length high byte first, then the channel, and no payload: Header(2, 7) gives 00 00 00
// 02 07. The length is free to disagree with what follows.
std::vector<uint8_t> Header(uint32_t length, uint8_t channel) {
  return {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 8),
          static_cast<uint8_t>(length), channel};
}

// Two players still meet and talk after whatever came before.
void ExpectRoomsStillWork(RoomFixture& fixture, const std::string& suffix) {
  RawRoomClient host = fixture.Player("Hold" + suffix);
  RawRoomClient guest = fixture.Player("Gast" + suffix);
  host.Send({{"op", "create"}, {"name", "Hold" + suffix}, {"maxPlayers", 2}});
  // The join travels on another link, so the room must exist before it is sent. A failed ASSERT
  // leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(host.WaitFor("joined"));
  guest.Send({{"op", "join"}, {"name", "Hold" + suffix}});
  ASSERT_TRUE(guest.WaitFor("joined"));
  host.Send({{"op", "event"}, {"code", 111}});
  EXPECT_TRUE(guest.WaitFor("event"));
}

TEST(RoomBadInput, BrokenFramesEndTheLinkAndBadRequestsAreRefused) {
  server::rooms::RoomLimits limits;
  // Short limits let the drops come well within the 1500 ms waited below. Players that are being
  // read answer the pings, four of which fit into the silence limit.
  limits.silence_ms = 400;
  limits.ping_interval_ms = 100;
  limits.connect_deadline_ms = 300;
  RoomFixture fixture(limits);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool closes;
    int code;  // of the error notice, 0: none expected
  };
  auto frame = [](const std::string& text) { return net::EncodeRoomFrame(net::RoomChannel::Room, text); };
  const Case cases[] = {
      {"a length past the bound", Header(net::kMaxRoomFrameBytes + 1, 0), true, 0},
      {"a length of 4 GiB", Header(0xFFFFFFFFu, 0), true, 0},
      {"a length of zero", Header(0, 0), true, 0},
      {"an unknown channel", Header(2, 7), true, 0},
      {"a half frame held open", {0, 0, 0, 100, 0, '{'}, true, 0},
      {"garbage", frame("\x01\x02 not json {"), false, kBadRequest},
      {"no op", frame(R"({"name":"x"})"), false, kBadRequest},
      {"an unknown op", frame(R"({"op":"explode"})"), false, kBadRequest},
      {"a wrong type", frame(R"({"op":"create","maxPlayers":"four"})"), false, kBadRequest},
      {"deep nesting", frame(std::string(50000, '[') + std::string(50000, ']')), false, kBadRequest},
      {"invalid UTF-8", frame("{\"op\":\"create\",\"name\":\"\xff\xfe\"}"), false, kBadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The index in the table gives each case its own player, Bad0 to Bad10.
    RawRoomClient client = fixture.Player(std::string("Bad") + std::to_string(&c - cases));
    ASSERT_TRUE(client.SendBytes(c.bytes));
    if (c.code != 0) {
      auto error = client.WaitFor("error");
      ASSERT_TRUE(error);
      EXPECT_EQ((*error)["code"], c.code);
    }
    // This wait also reads the link and answers pings, so a link that should stay open is not lost
    // to silence during its 100 ms.
    EXPECT_EQ(client.ClosedWithin(c.closes ? 1500ms : 100ms), c.closes);
  }
  // A link that never connects is dropped after its deadline.
  RawRoomClient mute(fixture.port());
  // The constructor only opens the socket and sends no request, which is what runs into the 300 ms
  // deadline.
  EXPECT_TRUE(mute.ClosedWithin(1500ms));
  ExpectRoomsStillWork(fixture, "A");
}

TEST(RoomBadInput, AReaderThatNeverReadsIsDroppedWhileItsRoomPlaysOn) {
  server::rooms::RoomLimits limits;
  limits.max_send_queue_bytes = 64 * 1024;
  // The burst below is 12800 requests, which a normal rate limit would refuse before they could
  // fill the queue.
  limits.requests_per_second = 1000000;
  // The burst takes seconds under the sanitizers, and the others read nothing meanwhile:
  // the drop must come from the queue, never from their silence.
  limits.silence_ms = 120000;
  RoomFixture fixture(limits);
  RawRoomClient host = fixture.Player("Hanna");
  RawRoomClient fast = fixture.Player("Fritz");
  RawRoomClient stuck = fixture.Player("Stefan");
  host.Send({{"op", "create"}, {"name", "Hanna"}, {"maxPlayers", 4}});
  ASSERT_TRUE(host.WaitFor("joined"));
  // Each guest is in the room before the next one asks, so the host is actor 1, fast is 2 and
  // stuck is 3, the number the events are addressed to.
  for (RawRoomClient* guest : {&fast, &stuck}) {
    guest->Send({{"op", "join"}, {"name", "Hanna"}});
    ASSERT_TRUE(guest->WaitFor("joined"));
  }
  // Events to the stuck member only, until kernel buffers and the queue are full.
  const Json big = {{"op", "event"}, {"code", 5}, {"to", {3}}, {"data", std::string(4000, 'x')}};
  const auto frame = net::EncodeRoomFrame(net::RoomChannel::Room, big.dump());
  std::vector<uint8_t> burst;
  for (int i = 0; i < 64; ++i) burst.insert(burst.end(), frame.begin(), frame.end());
  // 200 bursts of 64 events with 4000 characters each make over 51 MB, far more than the 64 KiB
  // queue. Each send must succeed, so the host's own link has to outlast the burst.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(host.SendBytes(burst));
  auto left = fast.WaitFor("left", 5000ms);
  ASSERT_TRUE(left);
  EXPECT_EQ((*left)["actor"], 3);
  host.Send({{"op", "event"}, {"code", 111}});
  EXPECT_TRUE(fast.WaitFor("event"));
}

TEST(RoomBadInput, AConnectionFloodIsCappedAndTheCapFreesAgain) {
  server::rooms::RoomLimits limits;
  limits.max_connections = 6;
  RoomFixture fixture(limits);
  RawRoomClient a = fixture.Player("Anna");
  std::vector<RawRoomClient> flood;
  // Anna and these five fill the cap of 6, so the next link is the one too many.
  for (int i = 0; i < 5; ++i) flood.emplace_back(fixture.port());
  RawRoomClient over(fixture.port());
  EXPECT_TRUE(over.ClosedWithin(1000ms));
  flood.clear();
  // Clearing the vector closes the five sockets, but the service needs a moment to notice before
  // two new players fit under the cap.
  std::this_thread::sleep_for(100ms);
  ExpectRoomsStillWork(fixture, "B");
  // Anna's link was open during the whole flood and must still be served.
  a.Send({{"op", "time"}});
  EXPECT_TRUE(a.WaitFor("time"));
}

TEST(RoomBadInput, RequestsPastTheRateAreRefusedNotServed) {
  server::rooms::RoomLimits limits;
  limits.requests_per_second = 5;
  RoomFixture fixture(limits);
  RawRoomClient a = fixture.Player("Anna");
  for (int i = 0; i < 8; ++i) a.Send({{"op", "time"}});
  int times = 0;
  int refused = 0;
  for (const Json& notice : a.Drain(300ms)) {
    times += notice["ev"] == "time" ? 1 : 0;
    refused += notice["ev"] == "error" && notice["code"] == kOverLimit ? 1 : 0;
  }
  // Each of the eight requests gets exactly one answer, either the time or a refusal. With 5
  // allowed per second, at least 8 - 5 = 3 must be refused.
  EXPECT_EQ(times + refused, 8);
  EXPECT_GE(refused, 3);
}

}  // namespace
}  // namespace room_test

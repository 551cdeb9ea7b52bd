// The room service's rules, spoken by hand to the real service on loopback.
#include <gtest/gtest.h>

#include "platform/net/room_protocol.h"
#include "tests/rooms/room_fixture.h"

namespace room_test {
namespace {

using namespace net::room;

// An empty name leaves the key out of the request, which is different from sending an empty
// string. By default the room has four seats and is invisible, so a random join passes it over.
Json Create(const std::string& name, int max_players = 4, bool visible = false) {
  Json request = {{"op", "create"}, {"maxPlayers", max_players}, {"visible", visible}};
  if (!name.empty()) request["name"] = name;
  return request;
}

// Returns -1 when no error notice came, so the caller's comparison fails with a number instead of
// reading an empty optional.
int ErrorCode(RawRoomClient& client) {
  auto error = client.WaitFor("error");
  return error ? (*error)["code"].get<int>() : -1;
}

// Two members of one room: the master (actor 1) and a guest (actor 2).
struct HostAndGuest {
  // Declared first because the initialisers of host and guest call fixture.Player. Destruction
  // runs the other way round, so both clients go before the service stops.
  RoomFixture fixture;
  RawRoomClient host = fixture.Player("Hanna");
  RawRoomClient guest = fixture.Player("Gero");
  // The guest joins after the host's room is confirmed, which fixes the actor numbers the tests
  // rely on: host 1, guest 2.
  HostAndGuest() {
    host.Send(Create("Hanna"));
    EXPECT_TRUE(host.WaitFor("joined"));
    guest.Send({{"op", "join"}, {"name", "Hanna"}});
    EXPECT_TRUE(guest.WaitFor("joined"));
    // Takes the guest's arrival notice off the host's link. Left there, it would turn up later in
    // tests that expect the host to have heard nothing.
    EXPECT_TRUE(host.WaitFor("entered"));
  }
};

TEST(RoomConnect, OnlyALiveSessionConnectsAndTheNameComesFromIt) {
  RoomFixture fixture;
  // Both sessions are made while the clock stands still, so both are valid at first. The second is
  // not presented until the clock has moved past its expiry.
  const std::string live = fixture.Session("Mara");
  const std::string stale = fixture.Session("Olaf");
  struct Case {
    const char* what;
    Json request;
    bool connects;
  };
  const Case cases[] = {
      {"no token", {{"op", "connect"}, {"app", "quintra"}, {"version", "1.1"}}, false},
      {"garbage token", {{"op", "connect"}, {"app", "quintra"}, {"version", "1.1"}, {"token", "not-a-session"}}, false},
      {"token of wrong type", {{"op", "connect"}, {"app", "quintra"}, {"version", "1.1"}, {"token", 17}}, false},
      {"no app id", {{"op", "connect"}, {"version", "1.1"}, {"token", live}}, false},
      {"a join before connecting", {{"op", "join"}, {"name", "Mara"}}, false},
      {"live session", {{"op", "connect"}, {"app", "quintra"}, {"version", "1.1"}, {"token", live}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawRoomClient client(fixture.port());
    client.Send(c.request);
    // Takes the first notice whatever its kind, so anything sent ahead of the expected answer
    // fails the case.
    auto notice = client.Next();
    ASSERT_TRUE(notice);
    if (c.connects) {
      EXPECT_EQ((*notice)["ev"], "connected");
      EXPECT_EQ((*notice)["nickname"], "Mara");
      EXPECT_FALSE(client.ClosedWithin(100ms));
    } else {
      EXPECT_EQ((*notice)["ev"], "error");
      // The table does not say which of the two codes a case gets; a bad token and a malformed
      // request may be refused differently, but both must end the link.
      EXPECT_TRUE((*notice)["code"] == kSessionRefused || (*notice)["code"] == kBadRequest);
      EXPECT_TRUE(client.ClosedWithin(1000ms));
    }
  }
  // A session past its expiry is refused like garbage, at connect and at a join.
  RawRoomClient early(fixture.port());
  early.Send({{"op", "connect"}, {"app", "quintra"}, {"version", "1.1"}, {"token", live}});
  ASSERT_TRUE(early.WaitFor("connected"));
  // Moves the backend's clock by 25 hours without waiting. The client above connected before the
  // move, so its refusal shows that the session is looked at again on joinRandom and not just at
  // connect.
  fixture.backend().clock().Advance(25 * 3600);
  early.Send({{"op", "joinRandom"}, {"maxPlayers", 2}});
  EXPECT_EQ(ErrorCode(early), kSessionRefused);
  EXPECT_TRUE(early.ClosedWithin(1000ms));
  RawRoomClient late(fixture.port());
  late.Send({{"op", "connect"}, {"app", "quintra"}, {"version", "1.1"}, {"token", stale}});
  EXPECT_EQ(ErrorCode(late), kSessionRefused);
  EXPECT_TRUE(late.ClosedWithin(1000ms));
}

TEST(RoomRules, OnlyTheMasterAndOwnersChangeWhatIsTheirs) {
  struct Case {
    const char* what;
    bool from_guest;
    Json request;
    int code;
  };
  // The guest's requests would be acceptable from the master, so it is the sender's role that
  // refuses them. The host has that role, so its requests fail on their content. For example, a
  // "255" of 2 suits a room of two and is refused to the guest as not allowed, while a 1 from the
  // host is a bad request.
  const Case cases[] = {
      {"room properties from a guest", true, {{"op", "setRoomProps"}, {"props", {{"cancel", 1.5}}}}, kNotAllowed},
      {"closing from a guest", true, {{"op", "setRoomState"}, {"open", false}}, kNotAllowed},
      {"making visible from a guest", true, {{"op", "setRoomState"}, {"visible", true}}, kNotAllowed},
      {"start from a guest", true, {{"op", "event"}, {"code", 110}}, kNotAllowed},
      {"close-game from a guest", true, {{"op", "event"}, {"code", 111}}, kNotAllowed},
      {"make-visible from a guest", true, {{"op", "event"}, {"code", 112}}, kNotAllowed},
      {"kick from a guest", true, {{"op", "event"}, {"code", 113}, {"to", {1}}}, kNotAllowed},
      {"resize from a guest", true, {{"op", "setRoomProps"}, {"props", {{"255", 2}}}}, kNotAllowed},
      {"another member's player properties", true, {{"op", "setPlayerProps"}, {"actor", 1}, {"props", {{"avatar", 3}}}}, kNotAllowed},
      {"max players below the members", false, {{"op", "setRoomProps"}, {"props", {{"255", 1}}}}, kBadRequest},
      {"max players of a wrong type", false, {{"op", "setRoomProps"}, {"props", {{"255", "two"}}}}, kBadRequest},
      {"a property that is no scalar", false, {{"op", "setRoomProps"}, {"props", {{"list", {1, 2}}}}}, kBadRequest},
      {"an event code past a byte", false, {{"op", "event"}, {"code", 300}}, kBadRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh room for each case, so that a request wrongly accepted in one cannot change the
    // members, the properties or the pending notices of the next.
    HostAndGuest room;
    RawRoomClient& sender = c.from_guest ? room.guest : room.host;
    RawRoomClient& other = c.from_guest ? room.host : room.guest;
    sender.Send(c.request);
    EXPECT_EQ(ErrorCode(sender), c.code);
    // A refusal reaches nobody else.
    EXPECT_TRUE(other.Drain().empty());
  }
}

TEST(RoomRules, MaxPlayersNeverGoesBelowTheMembers) {
  HostAndGuest room;
  RawRoomClient third = room.fixture.Player("Tilo");
  third.Send({{"op", "join"}, {"name", "Hanna"}});
  ASSERT_TRUE(third.WaitFor("joined"));
  // Three members are present, so 2 is too few and the answer is kNotAllowed. The table above gets
  // kBadRequest for 1 in a room of two: the two refusals have different codes.
  room.host.Send({{"op", "setRoomProps"}, {"props", {{"255", 2}}}});
  EXPECT_EQ(ErrorCode(room.host), kNotAllowed);
  third.Send({{"op", "leave"}});
  // The two clients use separate links, so nothing orders their requests. Waiting here makes sure
  // the count is down to two before the host asks again.
  ASSERT_TRUE(third.WaitFor("leftRoom"));
  room.host.Send({{"op", "setRoomProps"}, {"props", {{"255", 2}}}});
  auto seen = room.guest.WaitFor("roomProps");
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["props"]["255"], 2);
  RawRoomClient fourth = room.fixture.Player("Vera");
  fourth.Send({{"op", "join"}, {"name", "Hanna"}});
  // Two members now fill the two seats, so the new maximum is enforced on joins and not merely
  // announced.
  EXPECT_EQ(ErrorCode(fourth), kRoomFull);
}

TEST(RoomRules, EverySetReachesEveryMemberEvenUnchanged) {
  HostAndGuest room;
  // The second pass sends the same values again. A service that reported only changes would send
  // nothing then, and the wait would fail.
  for (int i = 0; i < 2; ++i) {
    room.host.Send({{"op", "setRoomProps"}, {"props", {{"cancel", 12.5}, {"bot2name", "Player#00000F4240"}}}});
    // The sender is in the list too: it hears its own change back through the service.
    for (RawRoomClient* member : {&room.host, &room.guest}) {
      auto seen = member->WaitFor("roomProps");
      ASSERT_TRUE(seen);
      EXPECT_EQ((*seen)["from"], 1);
      EXPECT_TRUE((*seen)["props"]["cancel"].is_number_float());
      EXPECT_EQ((*seen)["props"]["bot2name"], "Player#00000F4240");
    }
  }
  // With no "actor" in the request the properties go to the sender, hence actor 2 in the notices.
  room.guest.Send({{"op", "setPlayerProps"}, {"props", {{"avatar", 5}}}});
  for (RawRoomClient* member : {&room.host, &room.guest}) {
    auto seen = member->WaitFor("playerProps");
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["actor"], 2);
    EXPECT_TRUE((*seen)["props"]["avatar"].is_number_integer());
  }
  // A newcomer sees what was set, typed as it was set.
  RawRoomClient third = room.fixture.Player("Tilo");
  third.Send({{"op", "join"}, {"name", "Hanna"}});
  auto joined = third.WaitFor("joined");
  ASSERT_TRUE(joined);
  EXPECT_DOUBLE_EQ((*joined)["room"]["props"]["cancel"].get<double>(), 12.5);
  // No setRoomProps put this here: "255" carries the maxPlayers of 4 from the create request.
  EXPECT_EQ((*joined)["room"]["props"]["255"], 4);
  EXPECT_EQ((*joined)["room"]["members"][1]["props"]["avatar"], 5);
  EXPECT_EQ((*joined)["actor"], 3);
}

TEST(RoomRules, EventsGoToAllOrToTheListedActors) {
  HostAndGuest room;
  RawRoomClient third = room.fixture.Player("Tilo");
  third.Send({{"op", "join"}, {"name", "Hanna"}});
  ASSERT_TRUE(third.WaitFor("joined"));
  // Clears the notices of the third member's arrival, so that the empty drains further down speak
  // for the addressed event alone.
  room.host.Drain();
  room.guest.Drain();
  room.host.Send({{"op", "event"}, {"code", 111}});
  for (RawRoomClient* member : {&room.host, &room.guest, &third}) {
    auto seen = member->WaitFor("event");
    ASSERT_TRUE(seen);
    EXPECT_EQ((*seen)["code"], 111);
    EXPECT_EQ((*seen)["from"], 1);
  }
  // The list replaces the default audience, sender included: actor 3 gets the event while the host
  // that sent it hears nothing.
  room.host.Send({{"op", "event"}, {"code", 113}, {"to", {3}}});
  EXPECT_TRUE(third.WaitFor("event"));
  EXPECT_TRUE(room.guest.Drain().empty());
  EXPECT_TRUE(room.host.Drain().empty());
  // A guest may send events too. The table above refuses it codes 110 to 113, but 7 passes, and
  // its data arrives with it.
  room.guest.Send({{"op", "event"}, {"code", 7}, {"data", {{"note", "hi"}}}, {"to", {1}}});
  auto seen = room.host.WaitFor("event");
  ASSERT_TRUE(seen);
  EXPECT_EQ((*seen)["data"]["note"], "hi");
}

TEST(RoomRules, RoomsByNameRespectOpenStateSizeAndTheApp) {
  HostAndGuest room;
  struct Case {
    const char* what;
    std::string app_version;
    Json request;
    int code;
  };
  // Same app, but version 1.0 where the host has 1.1. The room exists, yet to this client there is
  // none of that name.
  RawRoomClient other_version = room.fixture.Player("Ida", "quintra", "1.0");
  other_version.Send({{"op", "join"}, {"name", "Hanna"}});
  EXPECT_EQ(ErrorCode(other_version), kNoSuchRoom);
  RawRoomClient same = room.fixture.Player("Jan");
  same.Send(Create("Hanna"));
  EXPECT_EQ(ErrorCode(same), kNameTaken);
  // A room named after another player would catch that player's invitees.
  same.Send(Create("Gero"));
  EXPECT_EQ(ErrorCode(same), kNameTaken);
  // The two refusals left the link open and the player outside any room, so a third create on the
  // same link succeeds.
  same.Send(Create("Jan"));
  EXPECT_TRUE(same.WaitFor("joined"));
  same.Send({{"op", "leave"}});
  EXPECT_TRUE(same.WaitFor("leftRoom"));
  room.host.Send({{"op", "setRoomState"}, {"open", false}});
  // The guest's notice shows that the room is closed before the other link tries to join. Two of
  // four seats are free, so the refusal cannot come from a full room.
  EXPECT_TRUE(room.guest.WaitFor("roomState"));
  same.Send({{"op", "join"}, {"name", "Hanna"}});
  EXPECT_EQ(ErrorCode(same), kRoomClosed);
}

TEST(RoomRules, JoinRandomMeetsInOneVisibleRoomAndSkipsInvisibleOnes) {
  RoomFixture fixture;
  RawRoomClient hidden = fixture.Player("Hilde");
  // Has one of its two seats free and the same maximum as the requests below, so being invisible
  // is what rules it out.
  hidden.Send(Create("Hilde", 2, false));
  ASSERT_TRUE(hidden.WaitFor("joined"));
  RawRoomClient a = fixture.Player("Anna");
  RawRoomClient b = fixture.Player("Bert");
  // Both press Start at once.
  a.Send({{"op", "joinRandom"}, {"maxPlayers", 2}});
  b.Send({{"op", "joinRandom"}, {"maxPlayers", 2}});
  auto ja = a.WaitFor("joined");
  auto jb = b.WaitFor("joined");
  ASSERT_TRUE(ja && jb);
  EXPECT_EQ((*ja)["room"]["name"], (*jb)["room"]["name"]);
  EXPECT_NE((*ja)["room"]["name"], "Hilde");
  // One player made the room and the other found it, in whichever order the service took the
  // requests.
  EXPECT_NE((*ja)["created"], (*jb)["created"]);
  // That room is full now; a third finds none with a place and makes its own.
  RawRoomClient c = fixture.Player("Cleo");
  c.Send({{"op", "joinRandom"}, {"maxPlayers", 2}});
  auto jc = c.WaitFor("joined");
  ASSERT_TRUE(jc);
  EXPECT_TRUE((*jc)["created"].get<bool>());
  EXPECT_NE((*jc)["room"]["name"], (*ja)["room"]["name"]);
}

TEST(RoomRules, TheMasterPassesOnAndActorNumbersAreNeverReused) {
  HostAndGuest room;
  RawRoomClient third = room.fixture.Player("Tilo");
  third.Send({{"op", "join"}, {"name", "Hanna"}});
  ASSERT_TRUE(third.WaitFor("joined"));
  room.host.Send({{"op", "leave"}});
  ASSERT_TRUE(room.host.WaitFor("leftRoom"));
  // Waiting for this notice also orders the links: the guest is master before it sends an event
  // that was refused to it as a guest.
  auto master = third.WaitFor("master");
  ASSERT_TRUE(master);
  EXPECT_EQ((*master)["actor"], 2);
  // The new master may now do what only the master may.
  room.guest.Send({{"op", "event"}, {"code", 112}});
  EXPECT_TRUE(third.WaitFor("event"));
  room.host.Send({{"op", "join"}, {"name", "Hanna"}});
  auto back = room.host.WaitFor("joined");
  ASSERT_TRUE(back);
  // Numbers 1 to 3 have been given out, so the returning host becomes 4 although 1 is free, and it
  // does not get the master role back.
  EXPECT_EQ((*back)["actor"], 4);
  EXPECT_EQ((*back)["room"]["master"], 2);
}

TEST(RoomRules, EmptyRoomsGoAfterTheirTimeToLiveAndLostMembersAfterTheirs) {
  RoomFixture fixture;
  RawRoomClient a = fixture.Player("Anna");
  // Both times are in milliseconds: an empty room lasts 400, a lost member's seat 300.
  a.Send({{"op", "create"}, {"name", "Anna"}, {"maxPlayers", 2}, {"emptyTtl", 400}, {"playerTtl", 300}});
  ASSERT_TRUE(a.WaitFor("joined"));
  RawRoomClient b = fixture.Player("Bert");
  {
    // The inner scope ends this client without a leave request, so the service sees a lost link
    // and not a departure.
    RawRoomClient lost = fixture.Player("Lutz");
    lost.Send({{"op", "join"}, {"name", "Anna"}});
    ASSERT_TRUE(lost.WaitFor("joined"));
  }
  // The lost member keeps its seat for its time to live, then leaves.
  EXPECT_TRUE(a.WaitFor("inactive"));
  b.Send({{"op", "join"}, {"name", "Anna"}});
  EXPECT_EQ(ErrorCode(b), kRoomFull);
  auto left = a.WaitFor("left", 1500ms);
  ASSERT_TRUE(left);
  // Bert connected before Lutz, yet Lutz is actor 2: numbers are given out on entering a room, not
  // on connecting.
  EXPECT_EQ((*left)["actor"], 2);
  a.Send({{"op", "leave"}});
  ASSERT_TRUE(a.WaitFor("leftRoom"));
  // Has to arrive within the 400 ms the empty room has left. It is still the same room, so
  // numbering goes on at 3, and the sole member becomes master.
  b.Send({{"op", "join"}, {"name", "Anna"}});
  auto rejoined = b.WaitFor("joined");
  ASSERT_TRUE(rejoined);
  EXPECT_EQ((*rejoined)["actor"], 3);
  EXPECT_EQ((*rejoined)["room"]["master"], 3);
  b.Send({{"op", "leave"}});
  ASSERT_TRUE(b.WaitFor("leftRoom"));
  // Longer than the 400 ms, so the room has run out by the next join.
  std::this_thread::sleep_for(600ms);
  b.Send({{"op", "join"}, {"name", "Anna"}});
  EXPECT_EQ(ErrorCode(b), kNoSuchRoom);
  // Without a time to live the room goes at once.
  b.Send(Create("Bert"));
  ASSERT_TRUE(b.WaitFor("joined"));
  b.Send({{"op", "leave"}});
  ASSERT_TRUE(b.WaitFor("leftRoom"));
  a.Send({{"op", "join"}, {"name", "Bert"}});
  EXPECT_EQ(ErrorCode(a), kNoSuchRoom);
}

TEST(RoomRules, ServerTimeNeverStepsBack) {
  RoomFixture fixture;
  RawRoomClient a = fixture.Player("Anna");
  // Lets the first reading be zero or more. Equal readings pass as well; the check after the loop
  // asks that the last one be above zero.
  int64_t last = -1;
  for (int i = 0; i < 5; ++i) {
    a.Send({{"op", "time"}});
    auto time = a.WaitFor("time");
    ASSERT_TRUE(time);
    EXPECT_GE((*time)["time"].get<int64_t>(), last);
    last = (*time)["time"].get<int64_t>();
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_GT(last, 0);
}

TEST(RoomRules, LeavingOutsideARoomStillFinishes) {
  RoomFixture fixture;
  RawRoomClient a = fixture.Player("Anna");
  a.Send({{"op", "leave"}});
  // The answer is the usual notice and not an error, so a client can leave without knowing whether
  // it is in a room.
  EXPECT_TRUE(a.WaitFor("leftRoom"));
}

}  // namespace
}  // namespace room_test

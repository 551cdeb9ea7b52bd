// The lobby through the driver, against the real room service: its roads, its alerts,
// its countdowns on the room clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/net/room_protocol.h"
#include "platform/ui/toggle.h"
#include "shell/globals.h"
#include "tests/lobby/lobby_app.h"
#include "tests/support/log_capture.h"

namespace lobby_test {
namespace {

// Notices of one kind among those a raw member got.
std::vector<Json> Of(const std::vector<Json>& notices, const std::string& ev) {
  std::vector<Json> found;
  for (const Json& n : notices) {
    // A notice without an "ev" reads as an empty kind and so matches none of the kinds asked for.
    if (n.value("ev", "") == ev) found.push_back(n);
  }
  return found;
}

TEST(Lobby, TheFirstJoinIsQuietInAnInvisibleRoomOfTheOwnName) {
  LobbyApp l("Hanna");
  ASSERT_TRUE(l.Open());
  const net::RoomInfo* room = l.room();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->name, "Hanna");
  EXPECT_FALSE(room->visible);
  EXPECT_EQ(room->max_players, 2);
  EXPECT_TRUE(RoomManager::IsMasterClient());
  // State -1 goes with no countdown and no info panel; the tests below use it as the sign that the
  // lobby is at rest.
  EXPECT_EQ(l.lobby()->state(), -1);
  EXPECT_TRUE(l.lobby()->isStart());
  EXPECT_FALSE(l.InfoShown());
  EXPECT_EQ(l.Button(), "Start");
  // The host's bots and a window end that does not count yet reach a newcomer.
  RawRoomClient guest = l.Guest("Gerd", "Hanna");
  // Until answers the service's pings for the members listed here. The list holds plain pointers,
  // so a client must live until the last Until call.
  l.members.push_back(&guest);
  ASSERT_TRUE(l.Until([&] { return l.app.Text("PlayerName1") == "Gerd"; }));
  EXPECT_EQ(l.app.Text("PlayerName0"), "Hanna");
  EXPECT_EQ(l.lobby()->belegt(), (std::array<bool, 4>{true, true, false, false}));
  const Json props = l.room()->props;
  // The first slot carries no bot: its name is empty and its avatar is -1.
  EXPECT_EQ(props.value("bot1name", "?"), "");
  EXPECT_EQ(props.value("bot1avatar", 0), -1);
  for (const char* key : {"bot2name", "bot3name", "bot4name"}) {
    // With start position 0, rfind can match only at the front, so this tests the prefix.
    EXPECT_EQ(props.value(key, "").rfind("Player#", 0), 0u) << key;
  }
  EXPECT_TRUE(props.contains("newtimer"));
  EXPECT_EQ(l.lobby()->state(), -1);
  EXPECT_FALSE(l.InfoShown());
}

TEST(Lobby, ATakenNameGetsDigits) {
  LobbyApp l("Hanna");
  // The same account's other phone already sits in a room of that name.
  RawRoomClient other(l.rooms.port());
  // Uses the app's own token, so the service sees the same account twice. The connect must be
  // answered before a room can be created.
  other.Send({{"op", "connect"}, {"app", "quintra"}, {"version", "1.1"}, {"token", l.app.backend.token}});
  ASSERT_TRUE(other.WaitFor("connected"));
  other.Send({{"op", "create"}, {"name", "Hanna"}, {"maxPlayers", 2}, {"visible", false}});
  ASSERT_TRUE(other.WaitFor("joined"));
  l.members.push_back(&other);
  ASSERT_TRUE(l.Open());
  const std::string name = l.room()->name;
  // "Hanna" has 5 letters, so something must follow them, and the search from index 5 must find
  // nothing but digits.
  ASSERT_GT(name.size(), 5u);
  EXPECT_EQ(name.substr(0, 5), "Hanna");
  EXPECT_EQ(name.find_first_not_of("0123456789", 5), std::string::npos) << name;
}

TEST(Lobby, CreatesThatKeepFailingEndInAnErrorAndTheMainMenu) {
  server::rooms::RoomLimits limits;
  // With no room allowed every create is refused, which drives the lobby through all its retries.
  limits.max_rooms = 0;
  LobbyApp l("Hanna", limits);
  test_support::LogCapture log;
  ASSERT_TRUE(l.app.WaitForMainMenu());
  // The lobby is opened directly because Open waits for a seat, and here there will never be one.
  World::getInstance()->LoadMatchMakingScreen();
  ASSERT_TRUE(l.Until([&] { return l.Alert() == "BACKEND_ERROR"; }));
  // The first attempt fails too, so there is one failure more than there are retries.
  EXPECT_EQ(log.CountContaining("OnCreatedRoom failed"), MatchMaking::kMaxCreateRetries + 1);
  ASSERT_TRUE(l.Until([&] { return !l.app.SceneLoaded("UI_MatchMaking") && l.app.SceneLoaded("UI_Hauptmenu"); }));
  EXPECT_FALSE(RoomManager::Connected());
}

// The host starts with a full room: the room never opens to strangers, and every phone
// counts 03, 02, 01, 00 before the master sends the start.
TEST(Lobby, AFullRoomCountsDownWithoutEverBecomingVisible) {
  LobbyApp l("Hanna");
  ASSERT_TRUE(l.Open());
  RawRoomClient guest = l.Guest("Gerd", "Hanna");
  l.members.push_back(&guest);
  // The guest must hold its seat before Start is tapped: in a room of two that makes it full, and
  // a host alone would go searching instead.
  ASSERT_TRUE(l.Until([&] { return l.lobby()->belegt()[1]; }));
  ASSERT_TRUE(l.app.TapWhenReady("ButtonStartAbbruch"));
  std::vector<std::string> shown;
  // The condition runs after every frame, so it can gather each new text on the way; a text that
  // stays for many frames is stored once. The wait ends when the lobby scene is gone.
  ASSERT_TRUE(l.Until([&] {
    const std::string info = l.Info();
    if (l.InfoShown() && (shown.empty() || shown.back() != info)) shown.push_back(info);
    return !l.app.SceneLoaded("UI_MatchMaking");
  }, 8000ms));
  EXPECT_EQ(shown, (std::vector<std::string>{"Waiting for players... 03", "Waiting for players... 02",
                                             "Waiting for players... 01", "Waiting for players... 00"}));
  const std::vector<Json> heard = guest.Drain(300ms);
  std::vector<int> events;
  for (const Json& e : Of(heard, "event")) events.push_back(e.value("code", 0));
  // The guest must hear exactly these two events in this order.
  EXPECT_EQ(events, (std::vector<int>{111, 110}));
  // A state that lacks "visible" reads as true and fails, so a missing field cannot pass for a
  // hidden room.
  for (const Json& state : Of(heard, "roomState")) EXPECT_FALSE(state.value("visible", true)) << state.dump();
}


// A raw host's own room with bot properties, waiting for its invited guest.
RawRoomClient RawHost(LobbyApp& l, const std::string& name, int max_players = 2) {
  // The room must be joined before its properties can be set. A failure throws, because the ASSERT
  // macros need a function that returns void.
  RawRoomClient host = l.rooms.Player(name);
  host.Send({{"op", "create"}, {"name", name}, {"maxPlayers", max_players}, {"visible", false}});
  if (!host.WaitFor("joined")) throw std::runtime_error(name + " could not create its room");
  host.Send({{"op", "setRoomProps"},
             {"props", {{"bot1name", ""}, {"bot2name", "Player#00000F4240"}, {"bot3name", "Player#0000ABCDEF"},
                        {"bot4name", "Player#3FFFFFFF"}, {"bot1avatar", -1}, {"bot2avatar", 5}, {"bot3avatar", 6},
                        {"bot4avatar", 7}}}});
  return host;
}

// An invited guest takes the host's bots, shows Cancel and no countdown; a window end
// already past moves it straight on to the start countdown.
TEST(Lobby, AnInvitedGuestTakesTheBotsAndAPastWindowEndStartsItsCountdown) {
  LobbyApp l("Gina");
  // The host's room has to exist before the app follows its invitation.
  RawRoomClient host = RawHost(l, "Rita");
  l.members.push_back(&host);
  ASSERT_TRUE(l.OpenInvited("Rita"));
  ASSERT_EQ(l.room()->name, "Rita");
  EXPECT_FALSE(RoomManager::IsMasterClient());
  EXPECT_EQ(l.Button(), "Cancel");
  EXPECT_FALSE(l.InfoShown());
  EXPECT_EQ(l.lobby()->state(), -1);
  const World* w = World::getInstance();
  // The properties count from 1 and the arrays from 0: bot2name lands in botnames[1], bot4name in
  // botnames[3] and bot3avatar in botavatars[2].
  EXPECT_EQ(w->botnames[1], "Player#00000F4240");
  EXPECT_EQ(w->botnames[3], "Player#3FFFFFFF");
  EXPECT_EQ(w->botavatars[2], 6);
  // The invitation is used up by the join.
  EXPECT_TRUE(l.app.backend.soll_joinen.empty());
  // Taken from the room clock, which the lobby's countdowns use, and not from the local wall
  // clock.
  const double past = RoomManager::Time() - 5;
  host.Send({{"op", "setRoomProps"}, {"props", {{"newtimer", past}}}});
  ASSERT_TRUE(l.Until([&] { return l.lobby()->state() != -1; }));
  // Straight on: the frame that takes the window end also ends it.
  EXPECT_EQ(l.lobby()->state(), MatchMaking::State_Waiting);
  // The host's cancel stops the guest's countdown; the guest stays.
  host.Send({{"op", "setRoomProps"}, {"props", {{"cancel", past}}}});
  ASSERT_TRUE(l.Until([&] { return l.lobby()->state() == -1; }));
  // A condition that is never true makes Until a plain wait that still runs frames and answers
  // pings, giving a wrong departure time to show.
  l.Until([] { return false; }, 300ms);
  EXPECT_EQ(l.room()->name, "Rita");
  EXPECT_FALSE(l.InfoShown());
}

struct RefusedInvitation {
  const char* what;
  // When set, a second guest takes the last seat before the app arrives.
  bool room_full;
  const char* alert;
};

// A join that fails shows why and seats the phone in a room of its own.
TEST(Lobby, AFailedInvitationAlertsAndSeatsThePhoneInItsOwnRoom) {
  const RefusedInvitation cases[] = {
      {"the room is full", true, "BACKEND_GAMEFULL"},
      {"there is no such room", false, "BACKEND_NOINVITATION"},
  };
  for (const RefusedInvitation& c : cases) {
    LobbyApp l("Gina");
    RawRoomClient host = RawHost(l, "Rita");
    std::optional<RawRoomClient> other;
    // Otto and the host fill the room of two. The optional keeps him connected for the rest of
    // this case and leaves him out of the other.
    if (c.room_full) other.emplace(l.Guest("Otto", "Rita"));
    l.members.push_back(&host);
    // OpenInvited also returns true on an alert, so success here does not yet mean a seat.
    ASSERT_TRUE(l.OpenInvited(c.room_full ? "Rita" : "Nobody")) << c.what;
    ASSERT_TRUE(l.Until([&] { return l.Alert() == c.alert; })) << c.what;
    // Between two rooms there is no room at all, hence the null check before the name is read.
    ASSERT_TRUE(l.Until([&] { return l.room() && l.room()->name == "Gina"; })) << c.what;
    EXPECT_TRUE(RoomManager::IsMasterClient()) << c.what;
    EXPECT_FALSE(l.room()->visible) << c.what;
    EXPECT_EQ(l.lobby()->state(), -1) << c.what;
    EXPECT_FALSE(l.InfoShown()) << c.what;
  }
}

TEST(Lobby, AKickedGuestSeesWhyAndReturnsToARoomOfItsOwn) {
  LobbyApp l("Gina");
  RawRoomClient host = RawHost(l, "Rita", 4);
  l.members.push_back(&host);
  ASSERT_TRUE(l.OpenInvited("Rita"));
  const int32_t me = RoomManager::LocalPlayer()->actor;
  // The kick is an ordinary room event with code 113, addressed to the one actor in "to".
  host.Send({{"op", "event"}, {"code", 113}, {"to", {me}}});
  ASSERT_TRUE(l.Until([&] { return l.Alert() == "Matchmaking_Kicked"; }));
  ASSERT_TRUE(l.Until([&] { return l.room() && l.room()->name == "Gina"; }));
  EXPECT_EQ(l.Button(), "Start");
  // The host hears that the guest has really left the old room.
  EXPECT_TRUE(host.WaitFor("left").has_value());
}

// The host goes from 4 seats to 2 with four members: the two highest actors are kicked,
// and the room shrinks only once both have gone.
TEST(Lobby, FourToTwoKicksTheTwoHighestActorsAndShrinksWhenTheyHaveGone) {
  LobbyApp l("Hanna");
  ASSERT_TRUE(l.Open());
  // A room starts with 2 seats, so it has to grow before three guests can join.
  ASSERT_TRUE(l.app.TapWhenReady("Toggle4Players"));
  ASSERT_TRUE(l.Until([&] { return l.room()->max_players == 4; }));
  RawRoomClient b = l.Guest("Bea", "Hanna"), c = l.Guest("Carl", "Hanna"), d = l.Guest("Dora", "Hanna");
  l.members = {&b, &c, &d};
  ASSERT_TRUE(l.Until([&] { return l.lobby()->belegt() == std::array<bool, 4>{true, true, true, true}; }));
  ASSERT_TRUE(l.app.TapWhenReady("Toggle2Players"));
  // The two frames let the tap take effect before the guests are asked for their kicks.
  l.app.driver().Frames(2);
  auto kicked = [](RawRoomClient& member) {
    for (const Json& n : member.Drain(300ms)) {
      if (n.value("ev", "") == "event" && n.value("code", 0) == 113) return true;
    }
    return false;
  };
  // Bea joined first and has the lowest actor number of the three guests, so she keeps her seat.
  EXPECT_FALSE(kicked(b));
  EXPECT_TRUE(kicked(c));
  EXPECT_TRUE(kicked(d));
  c.Send({{"op", "leave"}});
  ASSERT_TRUE(l.Until([&] { return l.room()->members.size() == 3; }));
  // Carl has gone but Dora has not. These 200 ms give a shrink that comes too early time to show
  // before the seats are checked.
  l.Until([] { return false; }, 200ms);
  EXPECT_EQ(l.room()->max_players, 4);
  // Touches stay blocked for as long as the lobby waits for kicked members.
  EXPECT_TRUE(World::getInstance()->TouchBlockShown());
  d.Send({{"op", "leave"}});
  ASSERT_TRUE(l.Until([&] { return l.room()->max_players == 2; }));
  EXPECT_EQ(l.lobby()->playercount(), 2);
  EXPECT_FALSE(World::getInstance()->TouchBlockShown());
  EXPECT_FALSE(l.app.driver().IsActive("PlayerC"));
}

TEST(Lobby, AKickedMemberThatStaysIsGivenUpAfterTenSecondsOfRoomTime) {
  LobbyApp l("Hanna");
  ASSERT_TRUE(l.Open());
  ASSERT_TRUE(l.app.TapWhenReady("Toggle4Players"));
  ASSERT_TRUE(l.Until([&] { return l.room()->max_players == 4; }));
  // Three members for two seats: Carl alone must go, and he never sends a leave.
  RawRoomClient b = l.Guest("Bea", "Hanna"), c = l.Guest("Carl", "Hanna");
  l.members = {&b, &c};
  ASSERT_TRUE(l.Until([&] { return l.lobby()->belegt()[2]; }));
  test_support::LogCapture log;
  const double start = RoomManager::Time();
  ASSERT_TRUE(l.app.TapWhenReady("Toggle2Players"));
  l.app.driver().Frames(2);
  ASSERT_TRUE(World::getInstance()->TouchBlockShown());
  // The limit is longer than the kick wait, so the lobby's own timeout has to end the block.
  ASSERT_TRUE(l.Until([&] { return !World::getInstance()->TouchBlockShown(); }, 15000ms));
  EXPECT_GE(RoomManager::Time() - start, MatchMaking::kKickWaitSeconds);
  // Giving up leaves the room and the lobby's own count both at 4, so the two still agree.
  EXPECT_EQ(l.room()->max_players, 4);
  EXPECT_EQ(l.lobby()->playercount(), 4);
  EXPECT_EQ(log.CountContaining("er bleibt bei 4"), 1);
}

struct InviteCase {
  const char* what;
  bool logged_in;
  bool random_room;
  const char* alert;
};

TEST(Lobby, InviteNeedsALoginAndTheOwnRoom) {
  const InviteCase cases[] = {
      {"not logged in", false, false, "BACKEND_ERROR"},
      {"in a stranger's room", true, true, "BACKEND_ROOM_IN_USE"},
  };
  for (const InviteCase& c : cases) {
    LobbyApp l("Hanna");
    ASSERT_TRUE(l.Open()) << c.what;
    if (c.random_room) {
      // Start without guests moves the phone to a random room, whose name is not the player's.
      ASSERT_TRUE(l.app.TapWhenReady("ButtonStartAbbruch")) << c.what;
      ASSERT_TRUE(l.Until([&] { return l.room() && l.room()->name != "Hanna"; })) << c.what;
    }
    // Changed only now, so the lobby itself still opens with a valid login.
    l.app.backend.logged_in = c.logged_in;
    l.lobby()->InvitePressed(1);
    l.app.driver().Frames(2);
    EXPECT_EQ(l.Alert(), c.alert) << c.what;
    // A refused invitation must not leave this flag set.
    EXPECT_FALSE(World::getInstance()->fromMatchmakingScreen) << c.what;
  }
}

// Alone, Start looks for strangers: a visible random room, the search display and its
// window; the window's end shows the bots and counts down.
TEST(Lobby, AloneStartSearchesThenSeatsTheBotsAndCountsDown) {
  LobbyApp l("Hanna");
  ASSERT_TRUE(l.Open());
  ASSERT_TRUE(l.app.TapWhenReady("ButtonStartAbbruch"));
  // The lobby leaves its own room first, so for a while room() may be null.
  ASSERT_TRUE(l.Until([&] { return l.room() && l.room()->name != "Hanna"; }));
  EXPECT_TRUE(l.room()->visible);
  ASSERT_TRUE(l.Until([&] { return l.lobby()->state() == MatchMaking::State_Searching; }));
  EXPECT_EQ(l.Info(), "Searching for players...");
  EXPECT_EQ(l.Button(), "Cancel");
  // The search window has to run out here, which takes longer than the default wait of 5 seconds
  // allows for.
  ASSERT_TRUE(l.Until([&] { return l.lobby()->state() == MatchMaking::State_Waiting; }, 12000ms));
  EXPECT_EQ(l.app.Text("PlayerName1"), World::getInstance()->botnames[1]);
  // Once the bots are seated the room is both hidden and closed, so no stranger can take a seat
  // any more.
  ASSERT_TRUE(l.Until([&] { return l.room() && !l.room()->visible && !l.room()->open; }));
  // Cancel: back to a room of its own.
  ASSERT_TRUE(l.app.TapWhenReady("ButtonStartAbbruch"));
  ASSERT_TRUE(l.Until([&] { return l.room() && l.room()->name == "Hanna"; }));
  EXPECT_EQ(l.lobby()->state(), -1);
  EXPECT_EQ(l.Button(), "Start");
}

TEST(Lobby, TheRoomClockIsOneValueWithinAFrameAndGrowsBetweenFrames) {
  LobbyApp l("Hanna");
  ASSERT_TRUE(l.Open());
  const double first = RoomManager::Time();
  // Real time passes here but no frame runs, so the room clock must stand still; the next frame
  // moves it on.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(RoomManager::Time(), first);
  l.app.driver().Frames(1);
  EXPECT_GT(RoomManager::Time(), first);
}

// The host with a friend in a room of four, searching for two more: drawn for a person
// to look at (build/<preset>/screenshots).
TEST(Lobby, LooksRightWhileSearching) {
  // A new LobbyApp for each language, since the language is fixed when the app is built.
  for (const std::string language : {"en", "ru"}) {
    LobbyApp l("Hanna", {}, language);
    ASSERT_TRUE(l.Open());
    ASSERT_TRUE(l.app.TapWhenReady("Toggle4Players"));
    ASSERT_TRUE(l.Until([&] { return l.room()->max_players == 4; }));
    RawRoomClient guest = l.Guest("Gerd", "Hanna");
    l.members.push_back(&guest);
    ASSERT_TRUE(l.Until([&] { return l.lobby()->belegt()[1]; }));
    ASSERT_TRUE(l.app.TapWhenReady("ButtonStartAbbruch"));
    ASSERT_TRUE(l.Until([&] { return l.lobby()->state() == MatchMaking::State_Searching; }));
    // Lets the search display run for two seconds before the picture is taken.
    l.Until([] { return false; }, 2000ms);
    const std::filesystem::path shots = QUINTRA_SCREENSHOT_DIR;
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(l.app.driver().SaveScreenshot(shots / ("lobby_searching_" + language + ".png")));
  }
}

TEST(Lobby, BackDisconnectsAndReturnsToTheMainMenu) {
  LobbyApp l("Hanna");
  ASSERT_TRUE(l.Open());
  l.app.driver().Back();
  // The old scene must be gone and the menu loaded; either alone could hold halfway through the
  // change.
  ASSERT_TRUE(l.Until([&] { return !l.app.SceneLoaded("UI_MatchMaking") && l.app.SceneLoaded("UI_Hauptmenu"); }));
  EXPECT_FALSE(RoomManager::Connected());
}

TEST(Lobby, ARefusedSessionEndsTheLobby) {
  LobbyApp l("Hanna");
  // Replaces the token after the constructor has stored a good one and before the lobby connects
  // with it.
  l.app.backend.token = "not-a-session";
  test_support::LogCapture log;
  ASSERT_TRUE(l.app.WaitForMainMenu());
  l.app.services.online_core.Finish(true);
  // The same steps as Open but without its wait for a seat, which a refused session never gets.
  ASSERT_TRUE(l.app.TapWhenReady("ButtonOnline"));
  // The lobby has to be seen first: the condition of the next wait already holds in the main menu,
  // before the lobby has loaded.
  ASSERT_TRUE(l.Until([&] { return l.lobby() != nullptr; }));
  ASSERT_TRUE(l.Until([&] { return !l.app.SceneLoaded("UI_MatchMaking") && l.app.SceneLoaded("UI_Hauptmenu"); }));
  EXPECT_EQ(log.CountContaining("DISCO: SessionRefused"), 1);
  // The reason for the refusal is logged, but the token itself must not appear in the log.
  EXPECT_EQ(log.CountContaining("not-a-session"), 0);
}

}  // namespace
}  // namespace lobby_test

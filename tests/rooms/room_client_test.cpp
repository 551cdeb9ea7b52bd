// The room client against the real service on loopback: its causes, its promises, and
// lock-step runs played through its relay channel.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "platform/core/random.h"
#include "platform/lockstep/checksum.h"
#include "platform/lockstep/runner.h"
#include "platform/net/room_protocol.h"
#include "platform/net/room_service_client.h"
#include "tests/lockstep/counter_game.h"
#include "tests/rooms/room_fixture.h"

namespace room_test {
namespace {

using net::RoomDisconnectCause;
using Runner = lockstep::Runner<counter::Game>;

// Records what a client told it.
struct Recorder : net::RoomCallbacks {
  int connected = 0;
  // A list rather than the last cause, so that a loss reported twice fails a comparison with a
  // single cause.
  std::vector<RoomDisconnectCause> disconnected;
  int joined = 0;
  int left_room = 0;
  std::vector<int32_t> events;
  std::vector<int32_t> join_failures;
  void OnConnected() override { ++connected; }
  void OnDisconnected(RoomDisconnectCause cause) override { disconnected.push_back(cause); }
  void OnJoinedRoom(bool) override { ++joined; }
  void OnJoinRoomFailed(int32_t code, const std::string&) override { join_failures.push_back(code); }
  void OnLeftRoom() override { ++left_room; }
  void OnRoomEvent(int32_t code, int32_t, const nlohmann::json&) override { events.push_back(code); }
};

// Services all the given clients on the calling thread before each check, so a condition on one
// client can depend on what another has to send or receive. Returns false when the time runs out,
// and the 1 ms sleep keeps the loop from spinning.
template <class Done>
bool ServiceUntil(std::vector<net::RoomServiceClient*> clients, Done done, std::chrono::milliseconds within = 3000ms) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < end) {
    for (auto* client : clients) client->Service();
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

net::RoomConnectOptions Options(int port, std::string token) {
  net::RoomConnectOptions options;
  options.port = port;
  options.app_id = "quintra";
  options.version = "1.1";
  options.token = std::move(token);
  return options;
}

TEST(RoomClient, EachWayOfLosingTheLinkHasItsCause) {
  RoomFixture fixture;
  struct Case {
    const char* what;
    // A function, so that the session is made when its case runs and not while the table is built.
    std::function<net::RoomConnectOptions()> options;
    // Empty for the cases where the link must be lost without any action of the test; those do not
    // wait for a connection first.
    std::function<void(net::RoomServiceClient&)> after_connect;
    RoomDisconnectCause cause;
  };
  const Case cases[] = {
      {"own", [&] { return Options(fixture.port(), fixture.Session("Olga")); },
       [](net::RoomServiceClient& c) { c.Disconnect(); }, RoomDisconnectCause::Own},
      {"session refused", [&] { return Options(fixture.port(), "garbage"); }, nullptr, RoomDisconnectCause::SessionRefused},
      {"server gone", [&] {
         auto o = Options(fixture.port(), "x");
         o.port = 1;  // nothing listens there
         return o;
       }, nullptr, RoomDisconnectCause::ServerGone},
      {"timeout", [&] {
         auto o = Options(fixture.port(), fixture.Session("Tina"));
         o.silence = 300ms;  // shorter than the service's ping interval
         return o;
       }, nullptr, RoomDisconnectCause::Timeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net::RoomServiceClient client;
    Recorder recorder;
    client.AddTarget(&recorder);
    client.Connect(c.options());
    if (c.after_connect) {
      ASSERT_TRUE(ServiceUntil({&client}, [&] { return recorder.connected == 1; }));
      EXPECT_TRUE(client.IsConnected());
      c.after_connect(client);
    }
    ASSERT_TRUE(ServiceUntil({&client}, [&] { return !recorder.disconnected.empty(); }));
    // Comparing the whole list checks the cause and also that it was reported once only.
    EXPECT_EQ(recorder.disconnected, std::vector<RoomDisconnectCause>{c.cause});
    EXPECT_FALSE(client.IsConnected());
  }
}

TEST(RoomClient, LeaveAndDisconnectAlwaysFinishAndTargetsMayRemoveThemselves) {
  RoomFixture fixture;
  net::RoomServiceClient client;
  Recorder recorder;
  client.AddTarget(&recorder);
  // Without any link.
  client.LeaveRoom();
  // With no link there is no answer to wait for, yet one Service must report both the leave and
  // the disconnect.
  client.Disconnect();
  client.Service();
  EXPECT_EQ(recorder.left_room, 1);
  EXPECT_EQ(recorder.disconnected.size(), 1u);
  // In a room, the link lost while leaving: the leave still finishes, first.
  client.Connect(Options(fixture.port(), fixture.Session("Anna")));
  // The count is 1 and not 2, because the part above never connected.
  ASSERT_TRUE(ServiceUntil({&client}, [&] { return recorder.connected == 1; }));
  client.CreateRoom("Anna", 2, false);
  ASSERT_TRUE(ServiceUntil({&client}, [&] { return client.InRoom(); }));
  EXPECT_TRUE(client.IsMasterClient());
  // Removes itself from inside a callback, while the client is still telling its targets. Its
  // pointer to the client must be set before it is added, since the callback uses it.
  struct Leaver : net::RoomCallbacks {
    net::RoomServiceClient* client = nullptr;
    int calls = 0;
    void OnLeftRoom() override {
      ++calls;
      client->RemoveTarget(this);
    }
    void OnDisconnected(RoomDisconnectCause) override { ++calls; }
  } leaver;
  leaver.client = &client;
  client.AddTarget(&leaver);
  client.LeaveRoom();
  client.Disconnect();
  client.Service();
  EXPECT_EQ(recorder.left_room, 2);
  EXPECT_EQ(recorder.disconnected.size(), 2u);
  // This also checks the order: had the disconnect been told first, the leaver would have counted
  // it and then the leave, making 2.
  EXPECT_EQ(leaver.calls, 1) << "a target that removed itself hears nothing more";
}

TEST(RoomClient, TheServerClockNeverStepsBack) {
  RoomFixture fixture;
  net::RoomServiceClient client;
  client.Connect(Options(fixture.port(), fixture.Session("Anna")));
  ASSERT_TRUE(ServiceUntil({&client}, [&] { return client.IsConnected(); }));
  uint32_t last = client.ServerTimestamp();
  for (int i = 0; i < 50; ++i) {
    client.Service();
    const uint32_t now = client.ServerTimestamp();
    // The difference is taken unsigned and read as signed, so a wrap of the 32-bit clock still
    // counts as forward: from 0xFFFFFFF0 to 5 gives 21, while a step back by 3 gives -3.
    EXPECT_GE(static_cast<int32_t>(now - last), 0);
    last = now;
    std::this_thread::sleep_for(2ms);
  }
}

// Players in their own clients meet in one room; the master starts the run and every
// runner plays through its client's relay channel, paced by the wall clock.
void PlaySeededMatch(int players, uint64_t seed) {
  RoomFixture fixture;
  // The runners further down hold pointers to these clients' relay channels. Being declared first,
  // the clients are destroyed after the runners.
  std::vector<std::unique_ptr<net::RoomServiceClient>> clients;
  std::vector<std::unique_ptr<Recorder>> recorders;
  std::vector<net::RoomServiceClient*> all;
  for (int i = 0; i < players; ++i) {
    clients.push_back(std::make_unique<net::RoomServiceClient>());
    recorders.push_back(std::make_unique<Recorder>());
    clients.back()->AddTarget(recorders.back().get());
    clients.back()->Connect(Options(fixture.port(), fixture.Session("P" + std::to_string(i))));
    all.push_back(clients.back().get());
  }
  ASSERT_TRUE(ServiceUntil(all, [&] {
    return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->IsConnected(); });
  }));
  clients[0]->CreateRoom("P0", players, false);
  ASSERT_TRUE(ServiceUntil(all, [&] { return clients[0]->InRoom(); }));
  // One after the other: joins sent at once on separate links may be served in any order,
  // and the slots are checked by actor number below.
  for (int i = 1; i < players; ++i) {
    clients[static_cast<size_t>(i)]->JoinRoom("P0");
    ASSERT_TRUE(ServiceUntil(all, [&] { return static_cast<int>(clients[0]->Room().members.size()) == i + 1; }));
  }
  clients[0]->RaiseEvent(net::room::kStartEvent);
  // The master's own recorder is checked too, so the start event must also come back to its
  // sender. Exactly one event each means that nobody missed it or got it twice.
  ASSERT_TRUE(ServiceUntil(all, [&] {
    return std::all_of(recorders.begin(), recorders.end(), [](const auto& r) { return r->events.size() == 1; });
  }));

  std::vector<std::unique_ptr<Runner>> runners;
  // Sized for all players at once, because each subscription below keeps a reference to its own
  // map, and a vector that grew later would leave those references dangling.
  std::vector<std::map<int32_t, uint64_t>> checksums(static_cast<size_t>(players));
  int desyncs = 0;
  for (int i = 0; i < players; ++i) {
    lockstep::RunnerOptions options;
    options.mode = lockstep::RunMode::Online;
    options.player_count = players;
    options.local_player_count = 1;
    options.transport = &clients[static_cast<size_t>(i)]->Relay();
    lockstep::RunnerCallbacks callbacks;
    callbacks.desync = [&desyncs](int32_t, uint64_t, uint64_t) { ++desyncs; };
    runners.push_back(std::make_unique<Runner>(options, callbacks));
    Runner& runner = *runners.back();
    auto& seen = checksums[static_cast<size_t>(i)];
    runner.Events().Subscribe<counter::TickEvent>(&seen, [&seen, &runner](const counter::TickEvent& e) {
      // Stores the checksum of the verified frame under the event's tick, so the runs can be
      // compared tick by tick at the end even if one got further than another.
      seen[e.tick] = lockstep::Checksum(*runner.VerifiedFrame());
    });
    // Only slot 0's settings count; the others' differ on purpose.
    ASSERT_TRUE(runner.Start(counter::Settings::Encode(i == 0 ? static_cast<int32_t>(seed) : 1000 + i, 0, true)));
  }
  auto random = core::Random::FromSeed(seed);
  int32_t sent_total = 0;
  auto last = std::chrono::steady_clock::now();
  const auto end = last + 2500ms;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(2ms);
    const auto now = std::chrono::steady_clock::now();
    // The time measured since the last pass, not the nominal 2 ms, drives the runners, so slow
    // passes do not make the match fall behind the wall clock. All runners get the same value.
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    for (int i = 0; i < players; ++i) {
      // The client is serviced before its runner updates, so that relay messages that have arrived
      // can count in this very step.
      clients[static_cast<size_t>(i)]->Service();
      Runner& runner = *runners[static_cast<size_t>(i)];
      const bool was_running = runner.IsRunning();
      runner.Update(seconds);
      // Player data goes out once, in the pass where Update turns the runner from waiting to
      // running.
      if (!was_running && runner.IsRunning()) runner.SendPlayerData(0, counter::PlayerBlock::Encode(0));
      // A running runner sends a command in about one pass of twenty. The number of passes depends
      // on the wall clock, so the total differs between test runs even with the same seed.
      if (runner.IsRunning() && random.Next(0, 20) == 0) {
        const int32_t amount = random.Next(1, 9);
        // Only amounts the runner accepted are added, since a refused command never reaches the
        // game's total that is compared below.
        if (runner.SendCommand(0, counter::AddCommand(amount))) sent_total += amount;
      }
    }
  }
  // Let the last commands through.
  const auto settle = std::chrono::steady_clock::now() + 500ms;
  // Sends nothing new, so the expected total stands still while commands under way arrive. It goes
  // on from the same last, so no time is skipped between the two loops.
  while (std::chrono::steady_clock::now() < settle) {
    std::this_thread::sleep_for(2ms);
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    for (int i = 0; i < players; ++i) {
      clients[static_cast<size_t>(i)]->Service();
      runners[static_cast<size_t>(i)]->Update(seconds);
    }
  }
  EXPECT_EQ(desyncs, 0);
  // Without this, a match in which no command was ever accepted would pass with all totals at
  // zero.
  EXPECT_GT(sent_total, 0);
  for (int i = 0; i < players; ++i) {
    SCOPED_TRACE(i);
    const Runner& runner = *runners[static_cast<size_t>(i)];
    ASSERT_TRUE(runner.IsRunning()) << runner.Error();
    // Slot 1 started with 1001 as its seed, so finding 17 there in the two-player match shows that
    // slot 0's settings reached it.
    EXPECT_EQ(runner.GetSimulation()->Settings().seed, static_cast<int32_t>(seed));
    EXPECT_EQ(runner.LocalPlayers()[0].Slot(), i) << "slots by actor number";
    EXPECT_EQ(runner.VerifiedFrame()->Global().total, sent_total);
    const auto& mine = checksums[static_cast<size_t>(i)];
    const auto& reference = checksums[0];
    ASSERT_FALSE(mine.empty());
    // Guards the comparison below against passing on a handful of ticks.
    EXPECT_GT(mine.rbegin()->first, 100);
    // Runners stop at different ticks, so only the shared part is compared: with last ticks 170
    // and 166 that is 1 to 166. Within it each tick must have been recorded by both, without gaps.
    const int32_t common = std::min(mine.rbegin()->first, reference.rbegin()->first);
    for (int32_t tick = 1; tick <= common; ++tick) {
      ASSERT_TRUE(mine.contains(tick) && reference.contains(tick)) << "tick " << tick;
      EXPECT_EQ(mine.at(tick), reference.at(tick)) << "tick " << tick;
    }
  }
}

TEST(RoomClient, TwoRunnersPlayASeededMatchThroughTheService) { PlaySeededMatch(2, 17); }
TEST(RoomClient, FourRunnersPlayASeededMatchThroughTheService) { PlaySeededMatch(4, 42); }

}  // namespace
}  // namespace room_test

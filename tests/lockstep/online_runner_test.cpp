/*
 * Plays whole online matches in one process: several runners, a relay and a simulated network, all
 * moved on by a virtual clock. A runner sends its inputs over its link to the relay, the relay
 * closes ticks and sends them back, and the runner verifies those ticks while predicting further
 * ahead with its own inputs. Match wires this up and records per peer what its event handlers and
 * callbacks receive. The tests compare those records, the verified frames and the predicted
 * frames. Match::Start has to finish before a test steps or sends through a Match, except where
 * waiting for the start is itself the subject.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/lockstep/checksum.h"
#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/relay.h"
#include "platform/lockstep/runner.h"
#include "tests/lockstep/counter_game.h"
#include "tests/lockstep/latency_probe.h"

namespace {

using counter::AddCommand;
using counter::AddedEvent;
using counter::Counter;
using Runner = lockstep::Runner<counter::Game>;

// One tick of the game, so a step of the match moves each part on by a tick's worth of time.
constexpr double kStep = 1.0 / 60.0;

// What varies between matches. The seed and the conditions go to the network, the input delay to
// the relay and the prediction window to every runner.
struct MatchSetup {
  int peers = 2;
  uint64_t seed = 1;
  lockstep::LinkConditions conditions{};
  int32_t input_delay = 3;
  // In ticks: how far the predicted frame may run ahead of the verified one.
  int32_t prediction_window = 60;
  // Per peer: a step asset in its database (a peer whose value differs desyncs).
  std::vector<int32_t> step_assets;
};

MatchSetup MatchOf(int peers, lockstep::LinkConditions conditions = {}) {
  MatchSetup setup;
  setup.peers = peers;
  setup.conditions = conditions;
  return setup;
}

// Peers, relay and network of one online match, stepped together by a virtual clock.
// Records what each peer's view receives and each peer's verified checksums.
class Match {
 public:
  // Filled by the handlers of one peer, which hold references to it, so a View must stay at its
  // address as long as its runner lives.
  struct View {
    std::vector<AddedEvent> added;
    int left = 0;
    std::map<int32_t, uint64_t> checksums;  // verified tick -> checksum, from every tick's event
    std::vector<int32_t> absent;
    std::vector<std::pair<int32_t, int32_t>> joined;  // slot, bonus of each block, in verified order
    int desyncs = 0;
  };

  explicit Match(const MatchSetup& setup)
      : network_(setup.seed, setup.conditions), relay_(lockstep::RelayOptions{setup.peers, setup.input_delay}) {
    // Sized once before the loop. The handlers below capture references to the elements, and
    // growing the vector later would leave them dangling.
    views_.resize(static_cast<size_t>(setup.peers));
    for (int i = 0; i < setup.peers; ++i) {
      auto [peer_end, relay_end] = network_.Connect();
      peer_links_.push_back(std::move(peer_end));
      relay_links_.push_back(std::move(relay_end));
      // The relay and the runner refer to link ends that the vectors own through unique_ptr, so
      // their addresses hold while the vectors grow.
      relay_.AddPeer(*relay_links_.back());
      lockstep::RunnerOptions options;
      options.mode = lockstep::RunMode::Online;
      options.player_count = setup.peers;
      options.local_player_count = 1;
      options.prediction_window = setup.prediction_window;
      options.transport = peer_links_.back().get();
      // The list may be shorter than the number of peers; a peer without an entry runs without an
      // asset database.
      if (static_cast<size_t>(i) < setup.step_assets.size()) {
        auto assets = std::make_shared<lockstep::AssetDatabase>();
        assets->Add(counter::kStepAssetPath, counter::StepAsset{setup.step_assets[static_cast<size_t>(i)]});
        options.assets = assets;
      }
      View& view = views_[static_cast<size_t>(i)];
      lockstep::RunnerCallbacks callbacks;
      callbacks.player_absent = [&view](lockstep::PlayerRef p) { view.absent.push_back(p.Slot()); };
      callbacks.desync = [&view](int32_t, uint64_t, uint64_t) { ++view.desyncs; };
      runners_.push_back(std::make_unique<Runner>(options, callbacks));
      // Refers to the runner itself and not to the vector's element, so the handlers can keep it
      // when further runners are added.
      Runner& runner = *runners_.back();
      runner.Events().Subscribe<AddedEvent>(&view, [&view, &runner](const AddedEvent& e) {
        EXPECT_TRUE(runner.VerifiedFrame()->IsVerified());
        EXPECT_EQ(runner.VerifiedFrame()->Tick(), e.tick) << "events come from the verified frame that raised them";
        view.added.push_back(e);
      });
      runner.Events().Subscribe<counter::LeftEvent>(&view, [&view](const counter::LeftEvent&) { ++view.left; });
      runner.Events().Subscribe<counter::JoinedEvent>(
          &view, [&view](const counter::JoinedEvent& e) { view.joined.emplace_back(e.player.Slot(), e.bonus); });
      runner.Events().Subscribe<counter::TickEvent>(&view, [&view, &runner](const counter::TickEvent& e) {
        // Checked before the assignment, which would silently overwrite the entry and hide a tick
        // that was reported twice.
        EXPECT_FALSE(view.checksums.contains(e.tick)) << "tick " << e.tick << " seen twice";
        view.checksums[e.tick] = lockstep::Checksum(*runner.VerifiedFrame());
      });
    }
  }

  // Starts every peer (only the host's settings count) and runs until all are running.
  void Start() {
    for (size_t i = 0; i < runners_.size(); ++i) {
      // Peer 0 is the host with seed 99, and the others pass their own index as seed. A peer that
      // kept its own settings would be recognised by its seed.
      ASSERT_TRUE(runners_[i]->Start(counter::Settings::Encode(i == 0 ? 99 : static_cast<int32_t>(i), 0, true)));
    }
    // Gives the start up to two seconds of virtual time to travel the links before the ASSERT
    // fails.
    for (int i = 0; i < 120 && !AllRunning(); ++i) Step();
    ASSERT_TRUE(AllRunning());
    // These blocks have bonus 0, so tests that send blocks of their own can tell them apart by a
    // bonus above 0.
    for (auto& runner : runners_) runner->SendPlayerData(0, counter::PlayerBlock::Encode(0));
  }

  bool AllRunning() const {
    for (const auto& runner : runners_) {
      if (!runner->IsRunning()) return false;
    }
    return true;
  }

  // The network moves first, so messages due in this step have arrived when the relay and then the
  // runners read them. With relay_runs false the relay is silent while the links and the peers go
  // on.
  void Step(bool relay_runs = true) {
    network_.Advance(kStep);
    if (relay_runs) relay_.Update(kStep);
    for (auto& runner : runners_) runner->Update(kStep);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }

  Runner& Peer(size_t i) { return *runners_[i]; }
  View& ViewOf(size_t i) { return views_[i]; }
  lockstep::Relay& RelayOf() { return relay_; }
  size_t Size() const { return runners_.size(); }

 private:
  // Members are destroyed from the last to the first: the runners go before the views and links
  // they refer to, and the network goes last. Keep this order when adding members.
  lockstep::InProcessNetwork network_;
  lockstep::Relay relay_;
  std::vector<std::unique_ptr<lockstep::Transport>> peer_links_;
  std::vector<std::unique_ptr<lockstep::Transport>> relay_links_;
  std::vector<View> views_;
  std::vector<std::unique_ptr<Runner>> runners_;
};

int32_t TotalOf(const counter::Frame& frame) { return frame.Global().total; }

TEST(OnlineRunner, PeersStartFromTheHostsSettingsOnTheirOwnSlots) {
  // Conditions are the delay and the jitter in microseconds, then whether messages may overtake
  // each other: here 20 ms, 10 ms and yes.
  Match match(MatchOf(3, {20'000, 10'000, true}));
  match.Start();
  for (size_t i = 0; i < match.Size(); ++i) {
    EXPECT_EQ(match.Peer(i).GetSimulation()->Settings().seed, 99);
    ASSERT_EQ(match.Peer(i).LocalPlayers().size(), 1u);
    // Every peer has one local player at local index 0, but its slot in the match is the peer's
    // number.
    EXPECT_EQ(match.Peer(i).LocalPlayers()[0].Slot(), static_cast<int32_t>(i));
  }
}

// Two to four peers under random delay, jitter and reordering, sending commands at
// random: every peer verifies the same frames, sees every addition once, and no peer
// reports a desync.
TEST(OnlineRunner, PeersUnderRandomDelayVerifyTheSameFrames) {
  for (int peers = 2; peers <= 4; ++peers) {
    SCOPED_TRACE(peers);
    // The delay grows with the match, from 20 ms for two peers to 40 ms for four. Jitter of 40 ms
    // is more than two ticks, so messages sent in neighbouring steps can swap.
    const lockstep::LinkConditions conditions{10'000 * peers, 40'000, true};
    MatchSetup setup = MatchOf(peers, conditions);
    setup.seed = static_cast<uint64_t>(peers);
    Match match(setup);
    match.Start();
    // A fixed seed per match size, so a failing run can be repeated exactly.
    auto random = core::Random::FromSeed(static_cast<uint64_t>(peers) * 7);
    int32_t sent_total = 0;
    int sent = 0;
    for (int i = 0; i < 300; ++i) {
      for (size_t p = 0; p < match.Size(); ++p) {
        if (random.Next(0, 4) == 0) {
          const int32_t amount = random.Next(1, 10);
          ASSERT_TRUE(match.Peer(p).SendCommand(0, AddCommand(amount)));
          sent_total += amount;
          ++sent;
        }
      }
      match.Step();
    }
    // No new commands for two seconds, so what is still queued or under way gets verified before
    // the totals are compared.
    match.Steps(120);
    for (size_t p = 0; p < match.Size(); ++p) {
      const Match::View& view = match.ViewOf(p);
      EXPECT_EQ(TotalOf(*match.Peer(p).VerifiedFrame()), sent_total) << "peer " << p;
      EXPECT_EQ(static_cast<int>(view.added.size()), sent) << "peer " << p << ": each addition once";
      EXPECT_EQ(view.desyncs, 0);
      EXPECT_FALSE(match.Peer(p).Desynced());
      // The same checksum for every verified tick, and every tick verified once.
      const auto& reference = match.ViewOf(0).checksums;
      // Peers may have verified up to different ticks when the match stops, so only the ticks that
      // both have are compared. The map is sorted by tick, so rbegin is the last one.
      const int32_t last = std::min(reference.rbegin()->first, view.checksums.rbegin()->first);
      // 420 steps ran since the start. The bound keeps the comparison from passing on a handful of
      // ticks.
      EXPECT_GT(last, 400);
      for (int32_t tick = 1; tick <= last; ++tick) {
        ASSERT_TRUE(view.checksums.contains(tick)) << "peer " << p << " tick " << tick;
        EXPECT_EQ(view.checksums.at(tick), reference.at(tick)) << "peer " << p << " tick " << tick;
      }
    }
    const auto* first = match.Peer(0).VerifiedFrame();
    for (size_t p = 1; p < match.Size(); ++p) {
      const auto& a = *first->ResolveList(first->Global().log);
      const auto* other = match.Peer(p).VerifiedFrame();
      const auto& b = *other->ResolveList(other->Global().log);
      const size_t common = std::min(a.size(), b.size());
      // Both logs must hold at least as many entries as were sent, and the shorter exactly that
      // many, before their ticks are compared one by one.
      ASSERT_EQ(common, static_cast<size_t>(sent));
      for (size_t k = 0; k < common; ++k) EXPECT_EQ(a[k].tick, b[k].tick);
    }
  }
}

// A command that reaches the relay late: the sender's predicted frame shows it at once,
// the verified frame only at the tick the relay gave it, and after that the prediction
// agrees with the verified frame, as do both peers.
TEST(OnlineRunner, ALateInputChangesThePredictionNotTheVerifiedFrame) {
  // 100 ms is six ticks each way against an input delay of one tick, which is what makes the first
  // command late.
  MatchSetup setup = MatchOf(2, {100'000, 0, false});
  setup.input_delay = 1;
  Match match(setup);
  match.Start();
  match.Steps(30);
  Runner& sender = match.Peer(0);
  ASSERT_TRUE(sender.SendCommand(0, AddCommand(5)));
  // After a single step no answer can have crossed the link, so the 5 in the predicted frame comes
  // from the sender's own input.
  match.Step();
  const auto* predicted = sender.PredictedFrame();
  ASSERT_FALSE(predicted->IsVerified());
  EXPECT_EQ(TotalOf(*predicted), 5) << "predicted with the phone's own command";
  EXPECT_EQ(TotalOf(*sender.VerifiedFrame()), 0);
  // Kept as a number, because the steps below move the prediction on and the pointer would no
  // longer show this state.
  const int32_t predicted_tick = predicted->ResolveList(predicted->Global().log)->back().tick;

  match.Steps(60);
  const auto* verified = sender.VerifiedFrame();
  EXPECT_EQ(TotalOf(*verified), 5);
  const auto& log = *verified->ResolveList(verified->Global().log);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_GT(log[0].tick, predicted_tick) << "the relay placed the late command later";
  const auto* re_predicted = sender.PredictedFrame();
  // The prediction is built on the verified frame, so its log now has the relay's tick and no
  // longer the one first guessed.
  EXPECT_EQ(re_predicted->ResolveList(re_predicted->Global().log)->back().tick, log[0].tick);
  const auto* other = match.Peer(1).VerifiedFrame();
  EXPECT_EQ(other->ResolveList(other->Global().log)->at(0).tick, log[0].tick);
  EXPECT_EQ(match.ViewOf(0).added.size(), 1u);
  EXPECT_EQ(match.ViewOf(1).added.size(), 1u);

  // The late command set the phone's clock ahead: the next one arrives in time and lands
  // where it was predicted.
  ASSERT_TRUE(sender.SendCommand(0, AddCommand(6)));
  match.Step();
  const auto* second = sender.PredictedFrame();
  const int32_t second_tick = second->ResolveList(second->Global().log)->back().tick;
  match.Steps(60);
  EXPECT_EQ(sender.VerifiedFrame()->ResolveList(sender.VerifiedFrame()->Global().log)->back().tick, second_tick);
}

// Five player blocks and five commands sent back to back over a link that reorders: every
// peer verifies them in the order they were sent, and the sender predicted that order.
TEST(OnlineRunner, InputsSentBackToBackOverAReorderingLinkKeepTheirOrder) {
  // The seed decides which messages swap, so twenty seeds try many different orders of arrival.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    MatchSetup setup = MatchOf(2, {10'000, 40'000, true});
    setup.seed = seed;
    Match match(setup);
    match.Start();
    match.Steps(30);
    for (int32_t n = 1; n <= 5; ++n) {
      ASSERT_TRUE(match.Peer(1).SendPlayerData(0, counter::PlayerBlock::Encode(n)));
      ASSERT_TRUE(match.Peer(1).SendCommand(0, AddCommand(n)));
    }
    // The queue hands out one input of a kind per tick, so ten steps are enough for all five
    // commands to enter the sender's prediction.
    match.Steps(10);
    const auto* predicted = match.Peer(1).PredictedFrame();
    std::vector<int32_t> predicted_amounts;
    for (const auto& entry : *predicted->ResolveList(predicted->Global().log)) predicted_amounts.push_back(entry.amount);
    match.Steps(120);
    const std::vector<int32_t> in_order = {1, 2, 3, 4, 5};
    EXPECT_EQ(predicted_amounts, in_order) << "the sender's own plan";
    const int32_t sender_slot = match.Peer(1).LocalPlayers()[0].Slot();
    for (size_t p = 0; p < match.Size(); ++p) {
      std::vector<int32_t> bonuses;
      for (const auto& [slot, bonus] : match.ViewOf(p).joined) {
        // Leaves out the other player's block and the bonus 0 block that Match::Start sent for
        // this one.
        if (slot == sender_slot && bonus > 0) bonuses.push_back(bonus);
      }
      EXPECT_EQ(bonuses, in_order) << "peer " << p;
      std::vector<int32_t> amounts;
      const auto* verified = match.Peer(p).VerifiedFrame();
      for (const auto& entry : *verified->ResolveList(verified->Global().log)) amounts.push_back(entry.amount);
      EXPECT_EQ(amounts, in_order) << "peer " << p;
    }
  }
}

// The verified-command latency on a 100 ms link comes back to what it was after a stall
// and a burst of commands that all reached the relay late.
TEST(OnlineRunner, ABurstOfLateCommandsMovesTheClockOnceNotOncePerCommand) {
  // A burst of one is the base case. If the clock moved once per late command, the latency
  // afterwards would grow with the burst, and 12 would go far past the tolerance of one frame.
  for (const int32_t burst : {1, 5, 12}) {
    const latency::Latency latency = latency::MeasureAroundLateBurst(burst);
    // The probe gives -1 for a command that was never verified. Without this check, two failed
    // probes would count as equal latencies.
    ASSERT_GT(latency.before, 0);
    EXPECT_LE(std::abs(latency.after - latency.before), 1)
        << "burst of " << burst << ": " << latency.before << " frames before, " << latency.after << " after";
  }
}

TEST(OnlineRunner, TheOtherPeersCommandsAppearOnlyOnceVerified) {
  Match match(MatchOf(2, {30'000, 0, false}));
  match.Start();
  match.Steps(10);
  match.Peer(1).SendCommand(0, AddCommand(7));
  // Remembers whether any step showed the 7 in peer 0's prediction while its verified frame still
  // had 0. Looking only at the end would miss it, since both frames hold 7 by then.
  bool seen_unverified = false;
  for (int i = 0; i < 60; ++i) {
    match.Step();
    const int32_t predicted_total = TotalOf(*match.Peer(0).PredictedFrame());
    const int32_t verified_total = TotalOf(*match.Peer(0).VerifiedFrame());
    // The prediction continues from the verified frame and amounts are positive, so its total
    // can't be lower.
    EXPECT_LE(verified_total, predicted_total);
    seen_unverified = seen_unverified || (predicted_total == 7 && verified_total == 0);
  }
  EXPECT_FALSE(seen_unverified) << "peer 0 cannot predict peer 1's command";
  EXPECT_EQ(TotalOf(*match.Peer(0).VerifiedFrame()), 7);
}

// With the relay silent the prediction stops at its window and no command is lost; the
// queue drains once ticks close again.
TEST(OnlineRunner, PredictionStaysInItsWindowAndTheQueueKeepsEveryCommand) {
  MatchSetup setup = MatchOf(2);
  setup.prediction_window = 20;
  Match match(setup);
  match.Start();
  match.Steps(10);
  // All 40 are sent without a step between them, twice as many as the window of 20 ticks can hold
  // at one per tick.
  for (int32_t i = 1; i <= 40; ++i) match.Peer(0).SendCommand(0, AddCommand(i));
  // 100 steps are far more than the window, so the prediction runs into its limit and stands
  // there.
  for (int i = 0; i < 100; ++i) match.Step(/*relay_runs=*/false);
  const auto* verified = match.Peer(0).VerifiedFrame();
  EXPECT_EQ(match.Peer(0).PredictedFrame()->Tick(), verified->Tick() + 20);
  EXPECT_GT(match.Peer(0).QueuedCommands(0), 0u) << "beyond the window, commands wait in the queue";
  match.Steps(200);
  // The sum of 1 to 40 is 820. It is read on the other peer, so the commands must have passed
  // through the relay and not just the sender's prediction.
  EXPECT_EQ(TotalOf(*match.Peer(1).VerifiedFrame()), 40 * 41 / 2);
  const auto& log = *match.Peer(1).VerifiedFrame()->ResolveList(match.Peer(1).VerifiedFrame()->Global().log);
  ASSERT_EQ(log.size(), 40u);
  // A sum alone would not show swapped commands, so the order is checked as well.
  for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(log[static_cast<size_t>(i)].amount, i + 1);
}

TEST(OnlineRunner, DifferentStateOnOnePeerIsReportedAsADesync) {
  MatchSetup setup = MatchOf(3);
  // Peer 2 plays with a different step value, so its state departs from that of the other two.
  setup.step_assets = {1, 1, 2};
  Match match(setup);
  match.Start();
  match.Steps(30);
  EXPECT_GE(match.ViewOf(0).desyncs, 1);
  // The states differ on tick after tick, yet the callback comes once. Peers 0 and 1 agree with
  // each other and still report it, since the comparison covers every peer's checksum.
  EXPECT_EQ(match.ViewOf(0).desyncs, 1) << "raised once";
  EXPECT_EQ(match.ViewOf(2).desyncs, 1);
  EXPECT_TRUE(match.Peer(1).Desynced());
}

TEST(OnlineRunner, APlayerWhoLeavesIsAbsentOnEveryPeer) {
  Match match(MatchOf(3, {15'000, 5'000, true}));
  match.Start();
  match.Steps(20);
  // Five ticks past the last closed one, so the absence falls on a tick that has not been sent to
  // the peers yet.
  match.RelayOf().SetPlayerAbsent(1, match.RelayOf().ClosedTick() + 5);
  match.Steps(30);
  for (size_t p = 0; p < 3; ++p) {
    // The callback fires once per peer and names the same slot, also on peer 1, whose own player
    // it is.
    EXPECT_EQ(match.ViewOf(p).absent, std::vector<int32_t>{1}) << "peer " << p;
    EXPECT_EQ(match.ViewOf(p).left, 1);
    EXPECT_FALSE(match.Peer(p).VerifiedFrame()->IsPlayerPresent(1));
  }
  // A peer that shuts down closes its link: its slot goes absent too.
  match.Peer(2).Shutdown();
  match.Steps(30);
  // The list adds up over the match: slot 1 from the first part, then slot 2.
  EXPECT_EQ(match.ViewOf(0).absent, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(match.Peer(0).VerifiedFrame()->IsPlayerPresent(2));
  EXPECT_TRUE(match.Peer(0).IsRunning());
}

// Until the relay's start arrives a runner is Waiting and has no frame, yet it accepts input by
// local index. The queued inputs go out once the slot is known, and the two commands of 2 make a
// total of 4.
TEST(OnlineRunner, CommandsSentBeforeTheStartWaitInTheQueue) {
  Match match(MatchOf(2, {50'000, 0, false}));
  for (size_t i = 0; i < match.Size(); ++i) {
    ASSERT_TRUE(match.Peer(i).Start(counter::Settings::Encode(3, 0)));
    EXPECT_EQ(match.Peer(i).State(), lockstep::RunState::Waiting);
    EXPECT_EQ(match.Peer(i).VerifiedFrame(), nullptr);
    ASSERT_TRUE(match.Peer(i).SendPlayerData(0, counter::PlayerBlock::Encode(0)));
    ASSERT_TRUE(match.Peer(i).SendCommand(0, AddCommand(2)));
  }
  match.Steps(120);
  ASSERT_TRUE(match.AllRunning());
  EXPECT_EQ(TotalOf(*match.Peer(0).VerifiedFrame()), 4);
}

TEST(OnlineRunner, FailsWithoutATransportOrWhenTheLinkClosesBeforeTheStart) {
  lockstep::RunnerOptions options;
  options.mode = lockstep::RunMode::Online;
  Runner no_link(options);
  // Without a transport the failure is known at once, so Start itself returns false.
  EXPECT_FALSE(no_link.Start(counter::Settings::Encode(1, 0)));

  lockstep::InProcessNetwork network(1, {});
  auto [peer_end, relay_end] = network.Connect();
  options.transport = peer_end.get();
  Runner runner(options);
  // With a link, Start succeeds and only begins the wait. The closed link is noticed in the next
  // Update, and since the run never began the state is Failed.
  ASSERT_TRUE(runner.Start(counter::Settings::Encode(1, 0)));
  relay_end->Close();
  runner.Update(kStep);
  EXPECT_EQ(runner.State(), lockstep::RunState::Failed);
}

}  // namespace

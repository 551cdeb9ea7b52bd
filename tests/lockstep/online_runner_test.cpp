#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/lockstep/checksum.h"
#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/relay.h"
#include "platform/lockstep/runner.h"
#include "tests/lockstep/counter_game.h"

namespace {

using counter::AddCommand;
using Runner = lockstep::Runner<counter::Game>;

constexpr double kStep = 1.0 / 60.0;

// Peers, relay and network of one online match, stepped together by a virtual clock.
class Match {
 public:
  Match(int peers, uint64_t seed, lockstep::LinkConditions conditions, int32_t input_delay = 3)
      : network_(seed, conditions), relay_(lockstep::RelayOptions{peers, input_delay}) {
    for (int i = 0; i < peers; ++i) {
      auto [peer_end, relay_end] = network_.Connect();
      peer_links_.push_back(std::move(peer_end));
      relay_links_.push_back(std::move(relay_end));
      relay_.AddPeer(*relay_links_.back());
      lockstep::RunnerOptions options;
      options.mode = lockstep::RunMode::Online;
      options.player_count = peers;
      options.local_player_count = 1;
      options.transport = peer_links_.back().get();
      runners_.push_back(std::make_unique<Runner>(options));
    }
  }

  void Start() {
    for (size_t i = 0; i < runners_.size(); ++i) {
      // Only the host's (the first to join) settings count.
      ASSERT_TRUE(runners_[i]->Start(counter::Settings::Encode(i == 0 ? 99 : 1, 0)));
    }
  }

  void Step() {
    network_.Advance(kStep);
    relay_.Update(kStep);
    for (auto& runner : runners_) runner->Update(kStep);
  }

  Runner& Peer(size_t i) { return *runners_[i]; }
  lockstep::Relay& RelayOf() { return relay_; }
  size_t Size() const { return runners_.size(); }

 private:
  lockstep::InProcessNetwork network_;
  lockstep::Relay relay_;
  std::vector<std::unique_ptr<lockstep::Transport>> peer_links_;
  std::vector<std::unique_ptr<lockstep::Transport>> relay_links_;
  std::vector<std::unique_ptr<Runner>> runners_;
};

TEST(OnlineRunner, TwoPeersStartFromTheHostsSettingsAndAgree) {
  Match match(2, 1, {20'000, 10'000, true});
  match.Start();
  for (int i = 0; i < 10; ++i) match.Step();
  ASSERT_TRUE(match.Peer(0).IsRunning());
  ASSERT_TRUE(match.Peer(1).IsRunning());
  EXPECT_EQ(match.Peer(1).GetSimulation()->Settings().seed, 99);
  EXPECT_EQ(match.Peer(0).LocalPlayers()[0].Slot(), 0);
  EXPECT_EQ(match.Peer(1).LocalPlayers()[0].Slot(), 1);
  for (size_t i = 0; i < match.Size(); ++i) match.Peer(i).SendPlayerData(0, counter::PlayerBlock::Encode(1));
  for (int i = 0; i < 200; ++i) {
    if (i % 5 == 0) {
      for (size_t p = 0; p < match.Size(); ++p) match.Peer(p).SendCommand(0, AddCommand(static_cast<int32_t>(p + 1)));
    }
    match.Step();
  }
  for (int i = 0; i < 60; ++i) match.Step();
  const auto* a = match.Peer(0).VerifiedFrame();
  const auto* b = match.Peer(1).VerifiedFrame();
  ASSERT_GT(std::min(a->Tick(), b->Tick()), 200);
  EXPECT_EQ(a->Global().total, 40 * 3);
  EXPECT_FALSE(match.Peer(0).Desynced());
}

}  // namespace

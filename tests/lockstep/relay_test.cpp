#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/relay.h"

namespace {

using namespace lockstep;

constexpr double kTick = 1.0 / 60.0;

// A peer speaking the protocol by hand, over links without delay.
struct HandPeer {
  std::unique_ptr<Transport> link;
  std::unique_ptr<Transport> relay_end;

  void Send(const Message& message) { link->Send(EncodeMessage(message)); }
  std::vector<Message> Drain() {
    std::vector<Message> out;
    while (auto bytes = link->Receive()) out.push_back(*DecodeMessage(*bytes));
    return out;
  }
  template <class M>
  std::vector<M> DrainOf() {
    std::vector<M> out;
    for (auto& m : Drain()) {
      if (auto* typed = std::get_if<M>(&m)) out.push_back(*typed);
    }
    return out;
  }
};

class RelayTest : public ::testing::Test {
 protected:
  void Make(int peers, int32_t input_delay = 0) {
    relay_ = std::make_unique<Relay>(RelayOptions{peers, input_delay});
    for (int i = 0; i < peers; ++i) {
      auto [peer_end, relay_end] = network_.Connect();
      peers_.push_back(HandPeer{std::move(peer_end), std::move(relay_end)});
      relay_->AddPeer(*peers_.back().relay_end);
    }
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) relay_->Update(kTick);
  }

  InProcessNetwork network_{1, {}};
  std::unique_ptr<Relay> relay_;
  std::vector<HandPeer> peers_;
};

TEST_F(RelayTest, StartsWithTheHostsSettingsAndAssignsSlotsInJoinOrder) {
  Make(3);
  peers_[2].Send(JoinMessage{4, 2, {7, 7}});  // the host: first to join
  relay_->Update(0);
  peers_[0].Send(JoinMessage{2, 1, {1}});
  relay_->Update(0);
  EXPECT_FALSE(relay_->Started());
  peers_[1].Send(JoinMessage{6, 3, {2}});
  relay_->Update(0);
  ASSERT_TRUE(relay_->Started());
  EXPECT_EQ(relay_->PlayerCount(), 4);
  const auto host = peers_[2].DrainOf<StartMessage>();
  const auto first = peers_[0].DrainOf<StartMessage>();
  const auto last = peers_[1].DrainOf<StartMessage>();
  ASSERT_EQ(host.size(), 1u);
  EXPECT_EQ(host[0].first_slot, 0);
  EXPECT_EQ(host[0].local_player_count, 2);
  EXPECT_EQ(first[0].first_slot, 2);
  EXPECT_EQ(last[0].first_slot, 3);
  EXPECT_EQ(last[0].local_player_count, 1) << "only one slot was left";
  for (const auto* start : {&host[0], &first[0], &last[0]}) {
    EXPECT_EQ(start->settings, (std::vector<uint8_t>{7, 7}));
    EXPECT_EQ(start->present_slots, 0b1111u);
    EXPECT_EQ(start->player_count, 4);
  }
}

TEST_F(RelayTest, ClosesTicksAfterTheInputDelayAndMarksEmptySlotsAbsent) {
  Make(1, 2);
  peers_[0].Send(JoinMessage{3, 1, {}});
  relay_->Update(0);
  peers_[0].Drain();
  Ticks(2);
  EXPECT_EQ(relay_->ClosedTick(), 0);
  Ticks(3);
  EXPECT_EQ(relay_->ClosedTick(), 3);
  const auto ticks = peers_[0].DrainOf<TickMessage>();
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].tick, 1);
  EXPECT_FALSE(ticks[0].slots[0].absent);
  for (int slot = 1; slot < kMaxPlayers; ++slot) EXPECT_TRUE(ticks[0].slots[static_cast<size_t>(slot)].absent) << slot;
}

TEST_F(RelayTest, KeepsEachSlotsInputsInOrderOnePerTickAndMovesLateOnesOn) {
  Make(1);
  peers_[0].Send(JoinMessage{1, 1, {}});
  relay_->Update(0);
  Ticks(5);  // ticks 1..5 closed
  peers_[0].Drain();
  const std::vector<std::pair<int32_t, uint8_t>> sent = {{2, 1}, {2, 2}, {8, 3}, {7, 4}, {9, 5}};
  for (uint32_t i = 0; i < sent.size(); ++i) {
    peers_[0].Send(InputMessage{InputKind::Command, 0, i + 1, sent[i].first, {sent[i].second}});
  }
  Ticks(10);
  std::vector<std::pair<int32_t, uint8_t>> placed;
  for (const auto& tick : peers_[0].DrainOf<TickMessage>()) {
    if (tick.slots[0].command) placed.emplace_back(tick.tick, tick.slots[0].command->bytes[0]);
  }
  // Late ones to the first open tick (6), then never two in a tick, never out of order.
  EXPECT_EQ(placed, (std::vector<std::pair<int32_t, uint8_t>>{{6, 1}, {7, 2}, {8, 3}, {9, 4}, {10, 5}}));
}

TEST_F(RelayTest, IgnoresInputForSlotsThePeerDoesNotHold) {
  Make(2);
  peers_[0].Send(JoinMessage{2, 1, {}});
  peers_[1].Send(JoinMessage{2, 1, {}});
  relay_->Update(0);
  peers_[1].Send(InputMessage{InputKind::Command, 1, 1, 1, {9}});   // would be slot 2
  peers_[1].Send(InputMessage{InputKind::Command, -1, 2, 1, {9}});  // would be slot 0
  peers_[1].Send(InputMessage{InputKind::PlayerData, 0, 1, 1, {5}});
  Ticks(3);
  for (const auto& tick : peers_[0].DrainOf<TickMessage>()) {
    EXPECT_FALSE(tick.slots[0].command);
    EXPECT_FALSE(tick.slots[2].command);
    if (tick.tick == 1) {
      ASSERT_TRUE(tick.slots[1].player_data);
      EXPECT_EQ(tick.slots[1].player_data->bytes, std::vector<uint8_t>{5});
    }
  }
}

TEST_F(RelayTest, SlotsOfLeftPlayersAreAbsentFromTheirTickOn) {
  Make(3);
  for (auto& peer : peers_) peer.Send(JoinMessage{3, 1, {}});
  relay_->Update(0);
  relay_->SetPlayerAbsent(1, 4);
  Ticks(2);
  peers_[2].link->Close();
  Ticks(4);
  std::vector<std::array<bool, 3>> absent;
  for (const auto& tick : peers_[0].DrainOf<TickMessage>()) {
    absent.push_back({tick.slots[0].absent, tick.slots[1].absent, tick.slots[2].absent});
  }
  ASSERT_EQ(absent.size(), 6u);
  EXPECT_EQ(absent[0], (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(absent[2], (std::array<bool, 3>{false, false, true})) << "closed link: absent from the next open tick";
  EXPECT_EQ(absent[3], (std::array<bool, 3>{false, true, true}));
  EXPECT_EQ(absent[5], (std::array<bool, 3>{false, true, true}));
}

TEST_F(RelayTest, ForwardsChecksumsToTheOtherPeersWithTheSendersSlot) {
  Make(2);
  peers_[0].Send(JoinMessage{2, 1, {}});
  peers_[1].Send(JoinMessage{2, 1, {}});
  relay_->Update(0);
  peers_[1].Send(ChecksumMessage{-1, 5, 1234});
  peers_[1].Send(Message(StartMessage{}));  // only the relay sends these: ignored
  relay_->Update(0);
  const auto at_host = peers_[0].DrainOf<ChecksumMessage>();
  ASSERT_EQ(at_host.size(), 1u);
  EXPECT_EQ(at_host[0].slot, 1);
  EXPECT_EQ(at_host[0].tick, 5);
  EXPECT_EQ(at_host[0].checksum, 1234u);
  EXPECT_TRUE(peers_[1].DrainOf<ChecksumMessage>().empty());
}

}  // namespace

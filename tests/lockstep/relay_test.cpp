/*
 * Drives a Relay with the test playing every peer, and checks what the relay sends, which links it
 * closes and how many bytes it holds. Messages go in through HandPeer::Send, are handled at the
 * next Relay::Update and come back through Drain or DrainOf. Time moves only by the seconds given
 * to Update: Update(0) handles what has arrived without closing a tick, while Ticks(n) advances n
 * ticks. Slots are assigned once peers have joined and the run has started, so the tests send
 * inputs after that point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/relay.h"

namespace {

using namespace lockstep;

constexpr double kTick = 1.0 / 60.0;

// A peer speaking the protocol by hand, over links without delay.
struct HandPeer {
  std::unique_ptr<Transport> link;
  // Owned here but used by the relay, which was handed a reference to it. The transport lives on
  // the heap, so that reference stays good when peers_ grows and moves its HandPeers.
  std::unique_ptr<Transport> relay_end;

  void Send(const Message& message) { link->Send(EncodeMessage(message)); }
  std::vector<Message> Drain() {
    std::vector<Message> out;
    while (auto bytes = link->Receive()) out.push_back(*DecodeMessage(*bytes));
    return out;
  }
  // Empties the link and keeps only messages of type M, in arrival order. The others are lost, so
  // asking for StartMessage first and TickMessage afterwards would miss ticks that were already
  // waiting.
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
    RelayOptions options;
    options.peer_count = peers;
    options.input_delay_ticks = input_delay;
    Make(options);
  }
  // Peers are added in index order, so peers_[i] is peer i to the relay, as in QueuedBytes(i). New
  // peers are appended: a test that calls this in a loop has to clear peers_ first, or peers_[0]
  // would still be a link to the previous relay.
  void Make(const RelayOptions& options) {
    const int peers = options.peer_count;
    relay_ = std::make_unique<Relay>(options);
    for (int i = 0; i < peers; ++i) {
      auto [peer_end, relay_end] = network_.Connect();
      peers_.push_back(HandPeer{std::move(peer_end), std::move(relay_end)});
      relay_->AddPeer(*peers_.back().relay_end);
    }
  }
  // That many peers of one slot each, joined and started, without input delay.
  void StartJoined(int peers, RelayOptions options) {
    options.peer_count = peers;
    options.input_delay_ticks = 0;
    Make(options);
    for (auto& peer : peers_) peer.Send(JoinMessage{peers, 1, {}});
    // Handles the joins without letting time pass, so the next Ticks(1) closes tick 1. The start
    // messages stay on the links until a drain removes them.
    relay_->Update(0);
  }
  void Ticks(int n) {
    // Each tick gets its own Update, so a message sent between two calls of Ticks arrives between
    // two known ticks.
    for (int i = 0; i < n; ++i) relay_->Update(kTick);
  }

  InProcessNetwork network_{1, {}};
  std::unique_ptr<Relay> relay_;
  std::vector<HandPeer> peers_;
};

TEST_F(RelayTest, StartsWithTheHostsSettingsAndAssignsSlotsInJoinOrder) {
  Make(3);
  peers_[2].Send(JoinMessage{4, 2, {7, 7}});  // the host: first to join
  // An Update after each join fixes the join order as 2, 0, 1, whatever order the relay visits its
  // links in.
  relay_->Update(0);
  peers_[0].Send(JoinMessage{2, 1, {1}});
  relay_->Update(0);
  EXPECT_FALSE(relay_->Started());
  // Asks for three slots when one is left: the host's settings allow four players, the host took
  // slots 0 and 1, and peer 0 took slot 2. The player counts 2 and 6 named by the other peers have
  // no effect.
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
  // Five ticks have passed and the input delay is two, so the closed tick is 5 - 2 = 3. After the
  // first two ticks it was still 0.
  EXPECT_EQ(relay_->ClosedTick(), 3);
  const auto ticks = peers_[0].DrainOf<TickMessage>();
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].tick, 1);
  EXPECT_FALSE(ticks[0].slots[0].absent);
  // Runs to kMaxPlayers rather than to the three players of the run, so slots beyond the player
  // count must be marked absent too.
  for (int slot = 1; slot < kMaxPlayers; ++slot) EXPECT_TRUE(ticks[0].slots[static_cast<size_t>(slot)].absent) << slot;
}

TEST_F(RelayTest, KeepsEachSlotsInputsInOrderOnePerTickAndMovesLateOnesOn) {
  Make(1);
  peers_[0].Send(JoinMessage{1, 1, {}});
  relay_->Update(0);
  Ticks(5);  // ticks 1..5 closed
  peers_[0].Drain();
  // Pairs of the tick an input was meant for and the byte that identifies it. Each lands on the
  // latest of its meant tick, the first open tick and the tick after its predecessor: the fourth
  // was meant for 7, but the third took 8, so it goes to 9 and pushes the fifth from 9 to 10.
  const std::vector<std::pair<int32_t, uint8_t>> sent = {{2, 1}, {2, 2}, {8, 3}, {7, 4}, {9, 5}};
  for (uint32_t i = 0; i < sent.size(); ++i) {
    // Sequence numbers start at 1, and the relay expects them without gaps.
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

// The transport may reorder; the relay takes each slot's inputs of each kind in the order
// of their sequence numbers, whatever order they arrive in.
TEST_F(RelayTest, PlacesInputsInSendingOrderWhateverOrderTheyArriveIn) {
  const std::vector<std::vector<uint32_t>> arrivals = {
      {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, {2, 1, 4, 3, 5}, {3, 5, 1, 4, 2}, {1, 5, 4, 3, 2},
  };
  for (const auto& arrival : arrivals) {
    SCOPED_TRACE(testing::PrintToString(arrival));
    peers_.clear();
    Make(1);
    peers_[0].Send(JoinMessage{1, 1, {}});
    relay_->Update(0);
    Ticks(5);  // ticks 1..5 closed
    peers_[0].Drain();
    // Input n was meant for tick 3 + 2n; the first is late already.
    for (const uint32_t sequence : arrival) {
      const int32_t meant = 3 + static_cast<int32_t>(sequence) * 2;
      const auto byte = static_cast<uint8_t>(sequence);
      peers_[0].Send(InputMessage{InputKind::Command, 0, sequence, meant, {byte}});
      // Both kinds use the same sequence numbers and meant ticks. They are counted apart, so
      // neither is taken for a repeat of the other, and a command and a block can share one tick.
      peers_[0].Send(InputMessage{InputKind::PlayerData, 0, sequence, meant, {byte}});
    }
    Ticks(20);
    std::vector<std::pair<int32_t, uint8_t>> commands;
    std::vector<std::pair<int32_t, uint8_t>> blocks;
    for (const auto& tick : peers_[0].DrainOf<TickMessage>()) {
      if (tick.slots[0].command) commands.emplace_back(tick.tick, tick.slots[0].command->bytes[0]);
      if (tick.slots[0].player_data) blocks.emplace_back(tick.tick, tick.slots[0].player_data->bytes[0]);
    }
    // The meant ticks are 5, 7, 9, 11 and 13. Only the first is late and moves to 6, which still
    // leaves 7 free for the second.
    const std::vector<std::pair<int32_t, uint8_t>> expected = {{6, 1}, {7, 2}, {9, 3}, {11, 4}, {13, 5}};
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(blocks, expected);
  }
}

// An input whose predecessor never comes waits at most max_gap_ticks; then the sender's
// link ends and its slot is absent. A repeated sequence number is ignored.
TEST_F(RelayTest, AGapThatNeverFillsEndsTheSendersLink) {
  RelayOptions options;
  options.max_gap_ticks = 10;
  StartJoined(2, options);
  peers_[1].Send(InputMessage{InputKind::Command, 0, 1, 1, {1}});
  peers_[1].Send(InputMessage{InputKind::Command, 0, 1, 2, {9}});  // again: ignored
  peers_[1].Send(InputMessage{InputKind::Command, 0, 3, 3, {3}});  // 2 never comes
  // Input 3 is held back from the first of these updates on. At the tenth tick the gap has reached
  // the bound but not passed it, so the link is still open and the held input still counts as
  // queued.
  Ticks(10);
  EXPECT_TRUE(peers_[1].link->IsOpen());
  EXPECT_GT(relay_->QueuedBytes(1), 0u);
  Ticks(1);
  EXPECT_FALSE(peers_[1].link->IsOpen()) << "the gap stayed open longer than the bound";
  // Ending the link also drops the held input, otherwise its bytes would stay counted for a peer
  // that is gone.
  EXPECT_EQ(relay_->QueuedBytes(1), 0u);
  Ticks(2);
  const auto ticks = peers_[0].DrainOf<TickMessage>();
  ASSERT_GE(ticks.size(), 13u);
  ASSERT_TRUE(ticks[0].slots[1].command);
  EXPECT_EQ(ticks[0].slots[1].command->bytes, std::vector<uint8_t>{1});
  for (const auto& tick : ticks) {
    // The repeated input would have shown up at tick 2 and the held one at tick 3 or later, so no
    // command after tick 1 means that neither was placed.
    if (tick.tick > 1) {
      EXPECT_FALSE(tick.slots[1].command) << tick.tick;
    }
  }
  EXPECT_TRUE(ticks.back().slots[1].absent);
  EXPECT_FALSE(ticks.back().slots[0].absent);
}

// A gap that fills within the bound costs nothing.
TEST_F(RelayTest, AGapFilledInTimeKeepsTheLink) {
  RelayOptions options;
  options.max_gap_ticks = 10;
  StartJoined(1, options);
  peers_[0].Send(InputMessage{InputKind::Command, 0, 2, 12, {2}});
  Ticks(9);
  // Nine ticks are closed, one fewer than the bound allows, and ticks 11 and 12 are still open.
  // Both inputs can therefore take the very ticks they were meant for.
  peers_[0].Send(InputMessage{InputKind::Command, 0, 1, 11, {1}});
  Ticks(10);
  EXPECT_TRUE(peers_[0].link->IsOpen());
  std::vector<std::pair<int32_t, uint8_t>> placed;
  for (const auto& tick : peers_[0].DrainOf<TickMessage>()) {
    if (tick.slots[0].command) placed.emplace_back(tick.tick, tick.slots[0].command->bytes[0]);
  }
  EXPECT_EQ(placed, (std::vector<std::pair<int32_t, uint8_t>>{{11, 1}, {12, 2}}));
}

// What a peer may have waiting is bounded by bytes; the peer that goes beyond loses its
// link, and what it had queued is given back.
TEST_F(RelayTest, APeerQueuingMoreBytesThanAllowedLosesItsLink) {
  RelayOptions options;
  options.max_queued_bytes_per_peer = 4096;
  StartJoined(2, options);
  // An input is charged for its bytes plus a fixed overhead. The test needs three of them to fit
  // in 4096 and four not to, which holds while the overhead is more than 24 and at most 365.
  const size_t cost = 1000 + Relay::kQueuedInputOverhead;
  for (uint32_t n = 1; n <= 3; ++n) {
    // Tick 500 is far beyond what this test closes, so no input is placed and its bytes stay
    // queued.
    peers_[1].Send(InputMessage{InputKind::Command, 0, n, 500, std::vector<uint8_t>(1000, 1)});
  }
  relay_->Update(0);
  EXPECT_EQ(relay_->QueuedBytes(1), 3 * cost);
  EXPECT_TRUE(peers_[1].link->IsOpen());
  peers_[1].Send(InputMessage{InputKind::Command, 0, 4, 500, std::vector<uint8_t>(1000, 1)});
  relay_->Update(0);
  EXPECT_FALSE(peers_[1].link->IsOpen());
  EXPECT_EQ(relay_->QueuedBytes(1), 0u);
  // The other peer goes on as before.
  peers_[0].Send(InputMessage{InputKind::Command, 0, 1, 1, std::vector<uint8_t>(1000, 2)});
  // No tick had closed when peer 1 lost its link, so its slot is absent from tick 1 on.
  Ticks(2);
  const auto ticks = peers_[0].DrainOf<TickMessage>();
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_TRUE(ticks[0].slots[0].command);
  EXPECT_TRUE(ticks[0].slots[1].absent);
  EXPECT_EQ(relay_->QueuedBytes(0), 0u) << "a closed tick gives its bytes back";
}

// Three peers of one slot each; what each does before the start, and the slots present
// when the run starts.
TEST_F(RelayTest, PeersLostOrMissingBeforeTheStartLeaveTheirSlotsAbsent) {
  enum class Does { Join, JoinThenClose, CloseWithoutJoining, NothingYet };
  const struct {
    const char* what;
    std::array<Does, 3> peers;
    bool starts_at_once;  // else only at the join deadline
    uint32_t present;
  } cases[] = {
      {"all join", {Does::Join, Does::Join, Does::Join}, true, 0b111},
      {"one left after joining", {Does::Join, Does::JoinThenClose, Does::Join}, true, 0b101},
      {"one left without joining", {Does::Join, Does::Join, Does::CloseWithoutJoining}, true, 0b011},
      {"one never joins", {Does::Join, Does::NothingYet, Does::Join}, false, 0b011},
      {"the host left, one never joins", {Does::JoinThenClose, Does::Join, Does::NothingYet}, false, 0b010},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peers_.clear();
    RelayOptions options;
    options.peer_count = 3;
    options.join_deadline_seconds = 2.0;
    Make(options);
    for (size_t i = 0; i < 3; ++i) {
      if (c.peers[i] == Does::Join || c.peers[i] == Does::JoinThenClose) peers_[i].Send(JoinMessage{3, 1, {}});
      // Lets the relay take in the join before the link closes, so that JoinThenClose really means
      // a slot was assigned and then lost. It also makes the peers join in index order.
      relay_->Update(0.1);
      if (c.peers[i] == Does::JoinThenClose || c.peers[i] == Does::CloseWithoutJoining) peers_[i].link->Close();
    }
    // The last peer may have closed its link after the loop's final Update; this one lets the
    // relay notice. Only 0.4 seconds have passed by now, well short of the 2 second deadline.
    relay_->Update(0.1);
    EXPECT_EQ(relay_->Started(), c.starts_at_once);
    // Up to 3 more seconds in small steps, enough to pass the deadline in the cases that wait for
    // it.
    for (int i = 0; i < 30 && !relay_->Started(); ++i) relay_->Update(0.1);
    ASSERT_TRUE(relay_->Started());
    Ticks(5);
    std::vector<StartMessage> starts;
    for (auto& peer : peers_) {
      if (!peer.link->IsOpen()) continue;
      const auto got = peer.DrainOf<StartMessage>();
      starts.insert(starts.end(), got.begin(), got.end());
    }
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts[0].present_slots, c.present);
    // The player count is the one the host asked for, even when fewer slots are present.
    EXPECT_EQ(starts[0].player_count, 3);
    // A peer that joins after the start is told so by its link closing.
    for (size_t i = 0; i < 3; ++i) {
      if (c.peers[i] != Does::NothingYet) continue;
      peers_[i].Send(JoinMessage{3, 1, {}});
      relay_->Update(0);
      EXPECT_FALSE(peers_[i].link->IsOpen());
    }
  }
}

// The second field of an input is a player index local to the sender, which the relay adds to the
// sender's first slot. Peer 1 holds only slot 1, so index 0 is its single valid value.
TEST_F(RelayTest, IgnoresInputForSlotsThePeerDoesNotHold) {
  Make(2);
  peers_[0].Send(JoinMessage{2, 1, {}});
  peers_[1].Send(JoinMessage{2, 1, {}});
  relay_->Update(0);
  peers_[1].Send(InputMessage{InputKind::Command, 1, 1, 1, {9}});   // would be slot 2
  peers_[1].Send(InputMessage{InputKind::Command, -1, 2, 1, {9}});  // would be slot 0
  // A valid input after the two refused ones: it must still arrive, at slot 1 + 0 = 1, which shows
  // that the refusals did not cost the peer its link.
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
  // Announced ahead of time: slot 1 stays present through tick 3 and is absent from tick 4 on.
  relay_->SetPlayerAbsent(1, 4);
  Ticks(2);
  // Ticks 1 and 2 are closed, so tick 3 is the first that can show slot 2 as absent.
  peers_[2].link->Close();
  Ticks(4);
  // Entry i belongs to tick i + 1, so absent[2] is tick 3 and absent[3] is tick 4.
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
  // The sender leaves the slot at -1; the relay fills in slot 1, which it knows from the link the
  // message came over.
  peers_[1].Send(ChecksumMessage{-1, 5, 1234});
  peers_[1].Send(Message(StartMessage{}));  // only the relay sends these: ignored
  relay_->Update(0);
  const auto at_host = peers_[0].DrainOf<ChecksumMessage>();
  ASSERT_EQ(at_host.size(), 1u);
  EXPECT_EQ(at_host[0].slot, 1);
  EXPECT_EQ(at_host[0].tick, 5);
  EXPECT_EQ(at_host[0].checksum, 1234u);
  // A checksum is not echoed to its sender, so a peer receives only those of others.
  EXPECT_TRUE(peers_[1].DrainOf<ChecksumMessage>().empty());
}

}  // namespace

namespace {

// With fixed_player_count set, a peer's slot is its place in the order of AddPeer, and the player
// count comes from the options, not from a join message. Four players with three peers leave slot
// 3 without anyone, so its bit is 0 in every case. A missing peer leaves its own slot empty and
// the others do not move up, unlike slots given out by joining order.
TEST_F(RelayTest, AFixedRosterSeatsPeersInTheOrderAddedWithTheLowestJoinedSlotsSettings) {
  struct Case {
    const char* what;
    std::vector<int> joins;        // peers that join, in this order
    std::vector<int> closed;       // peers whose link closes before the start
    double wait_seconds;           // relay time before the last update
    uint32_t present;
    std::vector<uint8_t> settings;
  };
  const Case cases[] = {
      {"all join, out of order", {2, 0, 1}, {}, 0, 0b0111u, {10}},
      {"slot 0 never joins", {2, 1}, {}, 21, 0b0110u, {11}},
      {"slot 0 is lost before joining", {2, 1}, {0}, 0, 0b0110u, {11}},
      {"only the last joins", {2}, {}, 21, 0b0100u, {12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    peers_.clear();
    RelayOptions options;
    options.peer_count = 3;
    options.fixed_player_count = 4;
    options.input_delay_ticks = 0;
    Make(options);
    for (int peer : c.joins) {
      // Every peer asks for more than one slot; a fixed roster gives one.
      peers_[static_cast<size_t>(peer)].Send(JoinMessage{2, 3, {static_cast<uint8_t>(10 + peer)}});
    }
    for (int peer : c.closed) peers_[static_cast<size_t>(peer)].link->Close();
    relay_->Update(0);
    if (c.wait_seconds > 0) {
      // A peer that is silent but still connected holds up the start. In the cases without a wait,
      // each peer has either joined or closed its link, so the first Update is enough.
      EXPECT_FALSE(relay_->Started());
      relay_->Update(c.wait_seconds);
    }
    ASSERT_TRUE(relay_->Started());
    EXPECT_EQ(relay_->PlayerCount(), 4);
    for (int peer : c.joins) {
      const auto starts = peers_[static_cast<size_t>(peer)].DrainOf<StartMessage>();
      ASSERT_EQ(starts.size(), 1u);
      EXPECT_EQ(starts[0].first_slot, peer);
      EXPECT_EQ(starts[0].local_player_count, 1);
      EXPECT_EQ(starts[0].player_count, 4);
      EXPECT_EQ(starts[0].present_slots, c.present);
      EXPECT_EQ(starts[0].settings, c.settings);
    }
  }
}

TEST_F(RelayTest, AFixedRosterEndsALateJoinersLinkAndFinishesWhenNoLinkIsLeft) {
  RelayOptions options;
  options.peer_count = 2;
  options.fixed_player_count = 2;
  options.join_deadline_seconds = 1;
  Make(options);
  peers_[0].Send(JoinMessage{2, 1, {}});
  relay_->Update(0);
  // Passes the one second deadline in a single step, so the run starts with peer 0 alone.
  relay_->Update(1.5);
  ASSERT_TRUE(relay_->Started());
  peers_[1].Send(JoinMessage{2, 1, {}});
  relay_->Update(kTick);
  EXPECT_FALSE(peers_[1].link->IsOpen()) << "a late joiner's phone must stop waiting";
  // Peer 0 is still connected, so losing the late joiner does not finish the relay. Finished()
  // turns true once the last link has closed and an Update has run.
  EXPECT_FALSE(relay_->Finished());
  peers_[0].link->Close();
  relay_->Update(kTick);
  EXPECT_TRUE(relay_->Finished());
}

}  // namespace

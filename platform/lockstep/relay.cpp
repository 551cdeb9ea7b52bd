/*
 * Turns the messages arriving on several peer links into one agreed sequence of ticks. An update
 * first drains the links, then notices closed ones, and only then moves the clock and closes the
 * ticks that are due. Inputs pass a sequence check and a byte budget, may wait in a held map, and
 * get a tick in a per-slot map that closing a tick empties. The last closed tick is the shared
 * boundary: placing, absence and gap handling all work from the tick after it. Slots are fixed
 * once at the start, and a peer's lost link turns its slots absent.
 */
#include "platform/lockstep/relay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace lockstep {

namespace {
constexpr std::string_view kChannel = "Lockstep";
// The relay's clock may jump far when its host stalls; it closes every tick it owes.
constexpr int32_t kMaxTicksPerUpdate = 600;

// Charging and releasing both use this sum, so the budget balances: a 10-byte input costs 74 when
// it is queued and gives back 74.
size_t QueuedCost(const std::vector<uint8_t>& bytes) { return bytes.size() + Relay::kQueuedInputOverhead; }
}  // namespace

// INT32_MAX stands for a slot with no absence set, which lets later marks be merged with a plain
// minimum.
Relay::Relay(RelayOptions options) : options_(options), clock_(kMaxTicksPerUpdate) { absent_from_.fill(INT32_MAX); }

int32_t Relay::AddPeer(Transport& link) {
  if (static_cast<int32_t>(peers_.size()) >= options_.peer_count) return -1;
  Peer peer;
  peer.link = &link;
  peers_.push_back(std::move(peer));
  return static_cast<int32_t>(peers_.size()) - 1;
}

void Relay::Update(double seconds) {
  for (int32_t i = 0; i < static_cast<int32_t>(peers_.size()); ++i) Receive(i);
  NoticeClosedLinks();
  if (!started_) {
    // A NaN added here would make the deadline comparison false for good, and an infinity would
    // end the wait at once.
    if (std::isfinite(seconds) && seconds > 0) waiting_seconds_ += seconds;
    if (!ReadyToStart()) return;
    StartRun();
  }
  clock_tick_ += clock_.Add(seconds);
  // Runs before the closing loop, so a peer dropped here is already absent from the ticks this
  // same update closes. With a delay of 3 and the clock at 10, that loop closes up to tick 7.
  EndLongGaps();
  while (closed_tick_ + 1 + options_.input_delay_ticks <= clock_tick_) CloseTick();
}

double Relay::SecondsUntilDue() const {
  // Before the start every update counts towards the join deadline, and the update that
  // starts the run hands its time on to the clock.
  return started_ ? clock_.SecondsToNextTick() : 0.0;
}

void Relay::SetPlayerAbsent(int32_t slot, int32_t from_tick) {
  if (slot < 0 || slot >= kMaxPlayers) return;
  int32_t& from = absent_from_[static_cast<size_t>(slot)];
  // The inner maximum protects ticks already broadcast, and the outer minimum lets an absence only
  // move earlier. With tick 40 closed, a request for 10 becomes 41, and a later request for 90
  // leaves it at 41.
  from = std::min(from, std::max(from_tick, closed_tick_ + 1));
}

size_t Relay::QueuedBytes(int32_t peer_index) const {
  if (peer_index < 0 || peer_index >= static_cast<int32_t>(peers_.size())) return 0;
  return peers_[static_cast<size_t>(peer_index)].queued_bytes;
}

void Relay::Receive(int32_t peer_index) {
  Peer& peer = peers_[static_cast<size_t>(peer_index)];
  // A handler may drop the peer, which clears this flag and leaves the rest of its messages
  // unread.
  while (peer.open) {
    auto bytes = peer.link->Receive();
    if (!bytes) return;
    auto message = DecodeMessage(*bytes);
    if (!message) {
      core::log::Warning(kChannel, "relay: a malformed message from peer " + std::to_string(peer_index) + " was ignored");
      continue;
    }
    if (auto* join = std::get_if<JoinMessage>(&*message)) {
      Handle(peer_index, std::move(*join));
    } else if (auto* input = std::get_if<InputMessage>(&*message)) {
      Handle(peer_index, *input);
    } else if (auto* checksum = std::get_if<ChecksumMessage>(&*message)) {
      Handle(peer_index, *checksum);
    } else {
      core::log::Warning(kChannel, "relay: peer " + std::to_string(peer_index) + " sent a message only the relay sends");
    }
  }
}

void Relay::Handle(int32_t peer_index, JoinMessage join) {
  Peer& peer = peers_[static_cast<size_t>(peer_index)];
  if (peer.joined) return;
  if (started_) {
    // Its slots were given away at the start; waiting would leave its runner hanging.
    Drop(peer_index, "joined after the start");
    return;
  }
  peer.joined = true;
  peer.join = std::move(join);
  join_order_.push_back(peer_index);
  // Starting here rather than after the links are drained means that messages read later in the
  // same pass already meet assigned slots.
  if (ReadyToStart()) StartRun();
}

bool Relay::ReadyToStart() const {
  // Even past the deadline someone must have joined, because the settings come from a joined peer.
  if (started_ || join_order_.empty()) return false;
  if (waiting_seconds_ >= options_.join_deadline_seconds) return true;
  // A peer whose link closed before it joined will never join.
  int32_t settled = 0;
  // With three peers expected, two joined and one closed make three settled, and the run starts. A
  // peer not yet added counts as unsettled.
  for (const Peer& peer : peers_) settled += (peer.joined || !peer.open) ? 1 : 0;
  return settled >= options_.peer_count;
}

void Relay::StartRun() {
  if (options_.fixed_player_count > 0) {
    AssignOneSlotPerPeer();
  } else {
    AssignSlotsInJoinOrder();
  }
  if (static_cast<int32_t>(join_order_.size()) < options_.peer_count) {
    core::log::Warning(kChannel, "relay: starting with " + std::to_string(join_order_.size()) + " of " +
                                     std::to_string(options_.peer_count) + " peers; the others' slots are absent");
  }
  uint32_t present = 0;
  for (const Peer& peer : peers_) {
    // A peer gone before the start keeps its slots, absent from the first tick.
    if (!peer.joined || !peer.open || !peer.link->IsOpen()) continue;
    // First slot 2 with two players sets bits 2 and 3. A peer without slots has a count of 0, so
    // its first slot of -1 never reaches the shift.
    for (int32_t i = 0; i < peer.local_player_count; ++i) present |= 1u << (peer.first_slot + i);
  }
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    if (((present >> slot) & 1u) == 0) absent_from_[static_cast<size_t>(slot)] = 1;
  }
  started_ = true;
  // A copy, because the loop below empties each joined peer's settings, the source's included,
  // while later peers still need them.
  const std::vector<uint8_t> settings = peers_[static_cast<size_t>(settings_peer_)].join.settings;
  for (int32_t index : join_order_) {
    Peer& peer = peers_[static_cast<size_t>(index)];
    SendTo(peer, StartMessage{player_count_, peer.first_slot, peer.local_player_count, present, settings});
    // A peer's own settings are not needed any more.
    peer.join.settings = {};
  }
}

void Relay::AssignSlotsInJoinOrder() {
  settings_peer_ = join_order_.front();
  player_count_ = std::clamp(peers_[static_cast<size_t>(settings_peer_)].join.player_count, 1, kMaxPlayers);
  int32_t next_slot = 0;
  for (int32_t index : join_order_) {
    Peer& peer = peers_[static_cast<size_t>(index)];
    const int32_t wanted = std::max(peer.join.local_player_count, 0);
    // With 4 slots and peers asking for 2, 1 and 3, the first slots are 0, 2 and 3, and the last
    // peer gets one slot. The remainder cannot go negative, since no grant exceeds it.
    peer.local_player_count = std::min(wanted, player_count_ - next_slot);
    if (peer.local_player_count < wanted) {
      core::log::Warning(kChannel, "relay: peer " + std::to_string(index) + " gets " +
                                       std::to_string(peer.local_player_count) + " of the " + std::to_string(wanted) +
                                       " slots it asked for");
    }
    peer.first_slot = peer.local_player_count > 0 ? next_slot : -1;
    next_slot += peer.local_player_count;
  }
}

void Relay::AssignOneSlotPerPeer() {
  player_count_ = std::clamp(options_.fixed_player_count, 1, kMaxPlayers);
  settings_peer_ = -1;
  for (int32_t index = 0; index < static_cast<int32_t>(peers_.size()); ++index) {
    Peer& peer = peers_[static_cast<size_t>(index)];
    // The slot is the peer's index, so a peer that did not join leaves a hole: if only peers 0 and
    // 2 joined, slot 1 stays empty.
    const bool seated = peer.joined && index < player_count_;
    peer.first_slot = seated ? index : -1;
    peer.local_player_count = seated ? 1 : 0;
    if (seated && settings_peer_ < 0) settings_peer_ = index;
  }
  // Joined peers beyond the run's size get no slot; the settings still need a source.
  if (settings_peer_ < 0) settings_peer_ = join_order_.front();
}

bool Relay::Finished() const {
  if (!started_) return false;
  return std::none_of(peers_.begin(), peers_.end(), [](const Peer& peer) { return peer.open && peer.link->IsOpen(); });
}

void Relay::Handle(int32_t peer_index, const InputMessage& input) {
  Peer& peer = peers_[static_cast<size_t>(peer_index)];
  if (!started_ || input.local_index < 0 || input.local_index >= peer.local_player_count) {
    core::log::Warning(kChannel, "relay: peer " + std::to_string(peer_index) + " sent input for a slot it does not hold");
    return;
  }
  const int32_t slot = peer.first_slot + input.local_index;
  // If the next tick to close is already absent, the input could enter no tick, so it is left out
  // before it costs any budget.
  if (closed_tick_ + 1 >= absent_from_[static_cast<size_t>(slot)]) return;
  // Index 0 holds commands and 1 player data; closing a tick relies on the same order.
  SlotQueue& queue = queues_[static_cast<size_t>(slot)][input.kind == InputKind::Command ? 0 : 1];
  if (input.sequence < queue.next_sequence || queue.held.contains(input.sequence)) {
    core::log::Warning(kChannel, "relay: slot " + std::to_string(slot) + " sent input " +
                                     std::to_string(input.sequence) + " again; it was ignored");
    return;
  }
  const size_t cost = QueuedCost(input.bytes);
  if (peer.queued_bytes + cost > options_.max_queued_bytes_per_peer) {
    Drop(peer_index, "has more than " + std::to_string(options_.max_queued_bytes_per_peer) + " bytes of input waiting");
    return;
  }
  peer.queued_bytes += cost;
  if (input.sequence != queue.next_sequence) {
    // Only the first held input starts the wait. Later arrivals behind the same gap must not
    // prolong it.
    if (queue.held.empty()) queue.gap_since = clock_tick_;
    queue.held.emplace(input.sequence, HeldInput{input.tick, input.bytes});
    return;
  }
  Place(queue, input.tick, input.sequence, input.bytes);
  // If 5 was missing and 6, 7 and 9 are held, the arrival of 5 places 5, 6 and 7. Input 9 stays,
  // and the wait restarts below because 8 is now the missing one.
  while (!queue.held.empty() && queue.held.begin()->first == queue.next_sequence) {
    auto node = queue.held.extract(queue.held.begin());
    Place(queue, node.mapped().tick, node.key(), std::move(node.mapped().bytes));
  }
  if (!queue.held.empty()) queue.gap_since = clock_tick_;
}

void Relay::Place(SlotQueue& queue, int32_t meant_tick, uint32_t sequence, std::vector<uint8_t> bytes) {
  const int32_t open_tick = closed_tick_ + 1;
  const int32_t meant = std::min(meant_tick, open_tick + options_.max_lead_ticks);
  // With tick 51 open and 52 last used, an input meant for 49 lands at 53. Going past the last
  // used tick also means the insertion below never meets an occupied key.
  const int32_t tick = std::max({meant, open_tick, queue.last_tick + 1});
  queue.by_tick.emplace(tick, WireItem{sequence, std::move(bytes)});
  queue.last_tick = tick;
  ++queue.next_sequence;
}

void Relay::Handle(int32_t peer_index, const ChecksumMessage& checksum) {
  if (!started_) return;
  ChecksumMessage forwarded = checksum;
  // The slot is overwritten from the relay's own record, so receivers do not depend on what the
  // sender filled in.
  forwarded.slot = peers_[static_cast<size_t>(peer_index)].first_slot;
  EncodeMessage(forwarded, encoded_);
  for (int32_t i = 0; i < static_cast<int32_t>(peers_.size()); ++i) {
    Peer& peer = peers_[static_cast<size_t>(i)];
    if (i != peer_index && peer.open && peer.link->IsOpen()) peer.link->Send(encoded_);
  }
}

void Relay::CloseTick() {
  const int32_t tick = ++closed_tick_;
  TickMessage message;
  message.tick = tick;
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    WireSlot& out = message.slots[static_cast<size_t>(slot)];
    out.absent = tick >= absent_from_[static_cast<size_t>(slot)];
    for (size_t kind = 0; kind < 2; ++kind) {
      auto& by_tick = queues_[static_cast<size_t>(slot)][kind].by_tick;
      auto it = by_tick.find(tick);
      if (it == by_tick.end()) continue;
      // The cost must be taken before the move below, which takes the bytes away. An absent slot's
      // input is released and erased too, just not sent.
      Release(slot, QueuedCost(it->second.bytes));
      if (!out.absent) (kind == 0 ? out.command : out.player_data) = std::move(it->second);
      by_tick.erase(it);
    }
  }
  // Encoded once: every peer gets the same bytes.
  EncodeMessage(std::move(message), encoded_);
  for (Peer& peer : peers_) {
    if (peer.open && peer.link->IsOpen()) peer.link->Send(encoded_);
  }
}

void Relay::EndLongGaps() {
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    const bool absent = closed_tick_ + 1 >= absent_from_[static_cast<size_t>(slot)];
    for (SlotQueue& queue : queues_[static_cast<size_t>(slot)]) {
      if (absent) {
        // What an absent slot holds back can never enter a tick.
        for (const auto& [sequence, held] : queue.held) Release(slot, QueuedCost(held.bytes));
        queue.held.clear();
      }
      // The wait is measured on the relay's clock: with a limit of 120 and a gap since tick 1000,
      // the peer is still kept at 1120 and dropped at 1121.
      if (queue.held.empty() || clock_tick_ - queue.gap_since <= options_.max_gap_ticks) continue;
      const int32_t owner = OwnerOf(slot);
      if (owner < 0) continue;
      Drop(owner, "input " + std::to_string(queue.next_sequence) + " of slot " + std::to_string(slot) +
                      " did not arrive within " + std::to_string(options_.max_gap_ticks) + " ticks of a later one");
    }
  }
}

void Relay::Drop(int32_t peer_index, const std::string& why) {
  Peer& peer = peers_[static_cast<size_t>(peer_index)];
  core::log::Warning(kChannel, "relay: peer " + std::to_string(peer_index) + " " + why + "; its link is closed");
  peer.link->Close();
  // Called at once rather than at the next update, so the slots turn absent before another tick
  // closes.
  NoticeClosedLinks();
}

void Relay::NoticeClosedLinks() {
  for (size_t i = 0; i < peers_.size(); ++i) {
    Peer& peer = peers_[i];
    // The open flag only ever goes from true to false, so each closing is handled once.
    if (!peer.open || peer.link->IsOpen()) continue;
    peer.open = false;
    core::log::Info(kChannel, "relay: the link to peer " + std::to_string(i) + " closed");
    if (!started_) continue;
    for (int32_t n = 0; n < peer.local_player_count; ++n) {
      const int32_t slot = peer.first_slot + n;
      SetPlayerAbsent(slot, closed_tick_ + 1);
      // Nothing it sent can enter a tick any more.
      for (SlotQueue& queue : queues_[static_cast<size_t>(slot)]) {
        queue.by_tick.clear();
        queue.held.clear();
      }
    }
    // Resetting the total replaces releasing the cleared inputs one by one.
    peer.queued_bytes = 0;
  }
}

void Relay::SendTo(Peer& peer, const Message& message) {
  if (!peer.open || !peer.link->IsOpen()) return;
  EncodeMessage(message, encoded_);
  peer.link->Send(encoded_);
}

// Slots stay with their peer after its link closes, so an owner may be a peer that is already
// gone.
int32_t Relay::OwnerOf(int32_t slot) const {
  for (size_t i = 0; i < peers_.size(); ++i) {
    const Peer& peer = peers_[i];
    if (peer.first_slot >= 0 && slot >= peer.first_slot && slot < peer.first_slot + peer.local_player_count) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void Relay::Release(int32_t slot, size_t bytes) {
  const int32_t owner = OwnerOf(slot);
  if (owner < 0) return;
  size_t& queued = peers_[static_cast<size_t>(owner)].queued_bytes;
  // The count is unsigned; without the minimum, releasing more than is charged would wrap to a
  // huge value and trip the byte limit.
  queued -= std::min(queued, bytes);
}

}  // namespace lockstep

#include "platform/lockstep/relay.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace lockstep {

namespace {
constexpr std::string_view kChannel = "Lockstep";
// The relay's clock may jump far when its host stalls; it closes every tick it owes.
constexpr int32_t kMaxTicksPerUpdate = 600;
}  // namespace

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
  if (!started_) return;
  clock_tick_ += clock_.Add(seconds);
  while (closed_tick_ + 1 + options_.input_delay_ticks <= clock_tick_) CloseTick();
}

void Relay::SetPlayerAbsent(int32_t slot, int32_t from_tick) {
  if (slot < 0 || slot >= kMaxPlayers) return;
  int32_t& from = absent_from_[static_cast<size_t>(slot)];
  from = std::min(from, std::max(from_tick, closed_tick_ + 1));
}

void Relay::Receive(int32_t peer_index) {
  Peer& peer = peers_[static_cast<size_t>(peer_index)];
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
  if (peer.joined || started_) return;
  peer.joined = true;
  peer.join = std::move(join);
  join_order_.push_back(peer_index);
  if (static_cast<int32_t>(join_order_.size()) == options_.peer_count) StartRun();
}

void Relay::StartRun() {
  const JoinMessage& host = peers_[static_cast<size_t>(join_order_.front())].join;
  player_count_ = std::clamp(host.player_count, 1, kMaxPlayers);
  int32_t next_slot = 0;
  uint32_t present = 0;
  for (int32_t index : join_order_) {
    Peer& peer = peers_[static_cast<size_t>(index)];
    const int32_t wanted = std::max(peer.join.local_player_count, 0);
    peer.local_player_count = std::min(wanted, player_count_ - next_slot);
    if (peer.local_player_count < wanted) {
      core::log::Warning(kChannel, "relay: peer " + std::to_string(index) + " gets " +
                                       std::to_string(peer.local_player_count) + " of the " + std::to_string(wanted) +
                                       " slots it asked for");
    }
    peer.first_slot = peer.local_player_count > 0 ? next_slot : -1;
    for (int32_t i = 0; i < peer.local_player_count; ++i) present |= 1u << (next_slot + i);
    next_slot += peer.local_player_count;
  }
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    if (((present >> slot) & 1u) == 0) absent_from_[static_cast<size_t>(slot)] = 1;
  }
  started_ = true;
  for (int32_t index : join_order_) {
    Peer& peer = peers_[static_cast<size_t>(index)];
    SendTo(peer, StartMessage{player_count_, peer.first_slot, peer.local_player_count, present, host.settings});
    // A peer's own settings are not needed any more.
    if (index != join_order_.front()) peer.join.settings = {};
  }
}

void Relay::Handle(int32_t peer_index, const InputMessage& input) {
  const Peer& peer = peers_[static_cast<size_t>(peer_index)];
  if (!started_ || input.local_index < 0 || input.local_index >= peer.local_player_count) {
    core::log::Warning(kChannel, "relay: peer " + std::to_string(peer_index) + " sent input for a slot it does not hold");
    return;
  }
  const int32_t slot = peer.first_slot + input.local_index;
  const int32_t open_tick = closed_tick_ + 1;
  if (open_tick >= absent_from_[static_cast<size_t>(slot)]) return;
  SlotQueue& queue = queues_[static_cast<size_t>(slot)][input.kind == InputKind::Command ? 0 : 1];
  if (static_cast<int32_t>(queue.by_tick.size()) >= options_.max_queued_per_slot) {
    core::log::Warning(kChannel, "relay: slot " + std::to_string(slot) + " has too many inputs waiting; one was ignored");
    return;
  }
  const int32_t meant = std::min(input.tick, open_tick + options_.max_lead_ticks);
  const int32_t tick = std::max({meant, open_tick, queue.last_tick + 1});
  queue.by_tick.emplace(tick, WireItem{input.sequence, input.bytes});
  queue.last_tick = tick;
}

void Relay::Handle(int32_t peer_index, const ChecksumMessage& checksum) {
  if (!started_) return;
  ChecksumMessage forwarded = checksum;
  forwarded.slot = peers_[static_cast<size_t>(peer_index)].first_slot;
  for (int32_t i = 0; i < static_cast<int32_t>(peers_.size()); ++i) {
    if (i != peer_index) SendTo(peers_[static_cast<size_t>(i)], forwarded);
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
      if (!out.absent) (kind == 0 ? out.command : out.player_data) = std::move(it->second);
      by_tick.erase(it);
    }
  }
  const std::vector<uint8_t> bytes = EncodeMessage(message);
  for (Peer& peer : peers_) {
    if (peer.open && peer.link->IsOpen()) peer.link->Send(bytes);
  }
}

void Relay::NoticeClosedLinks() {
  for (size_t i = 0; i < peers_.size(); ++i) {
    Peer& peer = peers_[i];
    if (!peer.open || peer.link->IsOpen()) continue;
    peer.open = false;
    core::log::Info(kChannel, "relay: the link to peer " + std::to_string(i) + " closed");
    for (int32_t n = 0; started_ && n < peer.local_player_count; ++n) SetPlayerAbsent(peer.first_slot + n, closed_tick_ + 1);
  }
}

void Relay::SendTo(Peer& peer, const Message& message) {
  if (peer.open && peer.link->IsOpen()) peer.link->Send(EncodeMessage(message));
}

}  // namespace lockstep

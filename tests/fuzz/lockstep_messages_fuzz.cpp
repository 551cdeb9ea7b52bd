// Messages between peers and the relay: reading never crashes, whatever reads writes
// again to the same bytes, and a relay fed hostile peers' messages stays whole: what
// one peer may queue stays within its byte bound, and every slot's inputs leave the relay
// in the order of their sequence numbers.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/protocol.h"
#include "platform/lockstep/relay.h"
#include "tests/fuzz/block_round_trip.h"
#include "tests/fuzz/framed_messages.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void CheckRoundTrip(std::span<const uint8_t> bytes) {
  const auto message = lockstep::DecodeMessage(bytes);
  if (!message) return;
  const auto encoded = lockstep::EncodeMessage(*message);
  if (encoded.empty()) std::abort();
  const auto again = lockstep::DecodeMessage(encoded);
  if (!again || lockstep::EncodeMessage(*again) != encoded) std::abort();
}

// The sequence numbers each slot's inputs of each kind left the relay with: rising.
struct OrderCheck {
  std::array<std::array<uint32_t, 2>, lockstep::kMaxPlayers> last{};

  void See(std::span<const uint8_t> bytes) {
    const auto message = lockstep::DecodeMessage(bytes);
    if (!message) std::abort();  // the relay sends only what reads
    const auto* tick = std::get_if<lockstep::TickMessage>(&*message);
    if (!tick) return;
    for (size_t slot = 0; slot < tick->slots.size(); ++slot) {
      const auto& wire = tick->slots[slot];
      Check(last[slot][0], wire.command);
      Check(last[slot][1], wire.player_data);
    }
  }
  static void Check(uint32_t& last, const std::optional<lockstep::WireItem>& item) {
    if (!item) return;
    if (item->sequence <= last) std::abort();
    last = item->sequence;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FramedMessages input(std::span(data, size));
  const int peers = 2 + input.Byte() % 3;
  lockstep::RelayOptions options;
  options.peer_count = peers;
  options.input_delay_ticks = 1 + input.Byte() % 8;
  // Short bounds, so that the few ticks a run closes reach every one of them: closing
  // ticks is most of what a run costs.
  options.max_lead_ticks = 24;
  options.join_deadline_seconds = 0.2;
  options.max_gap_ticks = 12;
  options.max_queued_bytes_per_peer = 8192;
  lockstep::Relay relay(options);
  lockstep::InProcessNetwork network(1, {});
  std::vector<std::unique_ptr<lockstep::Transport>> peer_ends;
  std::vector<std::unique_ptr<lockstep::Transport>> relay_ends;
  for (int i = 0; i < peers; ++i) {
    auto [peer, relay_end] = network.Connect();
    relay.AddPeer(*relay_end);
    peer_ends.push_back(std::move(peer));
    relay_ends.push_back(std::move(relay_end));
  }
  // Every peer receives the same ticks: peer 0's are checked while its link lasts, the
  // others' only drained (decoding each copy would be most of the harness's cost).
  OrderCheck order;
  const auto drain = [&] {
    while (auto bytes = peer_ends[0]->Receive()) order.See(*bytes);
    for (int i = 1; i < peers; ++i) {
      while (peer_ends[static_cast<size_t>(i)]->Receive()) {
      }
    }
  };
  // Each record: who sends (and whether a frame passes first), then one framed message.
  while (!input.Done()) {
    const uint8_t who = input.Byte();
    const auto message = input.Next();
    CheckRoundTrip(message);
    peer_ends[static_cast<size_t>(who % peers)]->Send({message.begin(), message.end()});
    if (who & 0x80) {
      relay.Update(kFrame);
      for (int i = 0; i < peers; ++i) {
        if (relay.QueuedBytes(i) > options.max_queued_bytes_per_peer) std::abort();
      }
      drain();
    }
  }
  // Past the join deadline, then past the longest gap and the furthest lead.
  relay.Update(0.25);
  relay.Update(0.5);
  drain();
  return 0;
}

// Messages between peers and the relay: reading never crashes, whatever reads writes
// again to the same bytes, and a relay fed a hostile peer's messages stays whole.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/protocol.h"
#include "platform/lockstep/relay.h"
#include "tests/fuzz/block_round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  if (const auto message = lockstep::DecodeMessage(bytes)) {
    const auto encoded = lockstep::EncodeMessage(*message);
    if (encoded.empty()) std::abort();
    const auto again = lockstep::DecodeMessage(encoded);
    if (!again || lockstep::EncodeMessage(*again) != encoded) std::abort();
  }

  // The input as a stream of messages, each led by its length byte, from the one peer
  // of a relay that has joined it already.
  lockstep::InProcessNetwork network(1, {});
  auto [peer, relay_end] = network.Connect();
  lockstep::Relay relay(lockstep::RelayOptions{1, 0});
  relay.AddPeer(*relay_end);
  peer->Send(lockstep::EncodeMessage(lockstep::JoinMessage{2, 1, {}}));
  for (size_t at = 0; at < size;) {
    const size_t length = std::min<size_t>(data[at], size - at - 1);
    peer->Send(std::vector<uint8_t>(data + at + 1, data + at + 1 + length));
    at += 1 + length;
    relay.Update(1.0 / 60.0);
  }
  relay.Update(1.0);
  while (peer->Receive()) {
  }
  return 0;
}

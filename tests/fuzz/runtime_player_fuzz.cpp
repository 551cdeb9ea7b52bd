// Player blocks from a peer.
#include "sim/runtime_player.h"
#include "tests/fuzz/block_round_trip.h"

// libFuzzer calls this once before any input, so the log stays silent throughout.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return CheckBlockRoundTrip<Sim::RuntimePlayer>(data, size);
}

// Player blocks from a peer: reading never crashes, and whatever reads writes again and
// reads back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sim/runtime_player.h"
#include "tests/fuzz/quiet_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto player = Sim::RuntimePlayer::FromByteArray(std::span(data, size));
  if (!player) return 0;
  const auto bytes = Sim::RuntimePlayer::ToByteArray(*player);
  if (!bytes) std::abort();
  const auto again = Sim::RuntimePlayer::FromByteArray(*bytes);
  if (!again || !(*again == *player)) std::abort();
  return 0;
}

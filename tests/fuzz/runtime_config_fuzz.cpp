// Settings blocks from a peer: reading never crashes, and whatever reads is a block that
// writes again and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sim/runtime_config.h"
#include "tests/fuzz/quiet_log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto config = Sim::RuntimeConfig::FromByteArray(std::span(data, size));
  if (!config) return 0;
  const auto bytes = Sim::RuntimeConfig::ToByteArray(*config);
  if (!bytes) std::abort();
  const auto again = Sim::RuntimeConfig::FromByteArray(*bytes);
  if (!again || !(*again == *config)) std::abort();
  return 0;
}

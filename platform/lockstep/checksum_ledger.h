#pragma once
// Compares this peer's checksums of verified ticks with the other peers', whichever
// arrives first. Keeps a bounded window of ticks, so a peer far behind or ahead costs
// nothing lasting.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace lockstep {

struct Desync {
  int32_t tick = 0;
  int32_t slot = -1;  // the other peer's first slot
  uint64_t local = 0;
  uint64_t remote = 0;
};

class ChecksumLedger {
 public:
  static constexpr int32_t kWindowTicks = 3600;

  // The first mismatch this entry reveals, if any.
  std::optional<Desync> AddLocal(int32_t tick, uint64_t checksum);
  std::optional<Desync> AddRemote(int32_t slot, int32_t tick, uint64_t checksum);

 private:
  void Forget();

  int32_t newest_local_ = 0;
  std::map<int32_t, uint64_t> local_;
  std::map<int32_t, std::vector<std::pair<int32_t, uint64_t>>> remote_;
};

}  // namespace lockstep

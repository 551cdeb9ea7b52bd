/*
 * Holds local checksums for a window of ticks and parks remote ones that arrive early. Whichever
 * side comes second makes the comparison, and the newest local tick decides what is kept.
 */
#include "platform/lockstep/checksum_ledger.h"

namespace lockstep {

std::optional<Desync> ChecksumLedger::AddLocal(int32_t tick, uint64_t checksum) {
  local_[tick] = checksum;
  if (tick > newest_local_) newest_local_ = tick;
  std::optional<Desync> found;
  if (auto it = remote_.find(tick); it != remote_.end()) {
    for (const auto& [slot, remote] : it->second) {
      if (remote != checksum && !found) found = Desync{tick, slot, checksum, remote};
    }
    remote_.erase(it);
  }
  Forget();
  return found;
}

std::optional<Desync> ChecksumLedger::AddRemote(int32_t slot, int32_t tick, uint64_t checksum) {
  if (auto it = local_.find(tick); it != local_.end()) {
    if (it->second != checksum) return Desync{tick, slot, it->second, checksum};
    return std::nullopt;
  }
  // Ticks this peer has passed without keeping, or too far ahead to wait for.
  if (tick <= newest_local_ || tick > newest_local_ + kWindowTicks) return std::nullopt;
  auto& waiting = remote_[tick];
  // At most 8 checksums wait per tick; further ones are dropped without comparison.
  if (waiting.size() < 8) waiting.emplace_back(slot, checksum);
  return std::nullopt;
}

void ChecksumLedger::Forget() {
  // With newest_local_ at 5000, ticks before 1400 go and 1400 itself stays.
  const int32_t oldest = newest_local_ - kWindowTicks;
  local_.erase(local_.begin(), local_.lower_bound(oldest));
  // Only ticks still ahead may wait for a local checksum.
  remote_.erase(remote_.begin(), remote_.lower_bound(newest_local_ + 1));
}

}  // namespace lockstep

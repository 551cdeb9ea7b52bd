/*
 * Hands out slot indices from a stack of free ones, or by growing the parallel version and live
 * arrays, which never shrink.
 */
#include "platform/lockstep/versioned_slots.h"

namespace lockstep {

VersionedSlots::Slot VersionedSlots::Allocate() {
  uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(versions_.size());
    versions_.push_back(1);
    live_.push_back(0);
  }
  live_[index] = 1;
  return Slot{index, versions_[index]};
}

bool VersionedSlots::Release(uint32_t index, uint32_t version) {
  if (!IsLive(index, version)) return false;
  live_[index] = 0;
  // UINT32_MAX wraps to 1, since IsLive rejects version 0.
  versions_[index] = versions_[index] == UINT32_MAX ? 1 : versions_[index] + 1;
  free_.push_back(index);
  return true;
}

}  // namespace lockstep

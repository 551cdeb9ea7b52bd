#pragma once
// Numbered slots with versions, the bookkeeping behind entity and list handles. A
// released slot's version goes up (never to 0), so a handle made before the release no
// longer matches; released slots are reused last-released first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lockstep {

class VersionedSlots {
 public:
  struct Slot {
    uint32_t index = 0;
    uint32_t version = 0;
  };

  Slot Allocate();
  // False when the slot is not live at that version.
  bool Release(uint32_t index, uint32_t version);
  bool IsLive(uint32_t index, uint32_t version) const {
    return version != 0 && index < versions_.size() && live_[index] != 0 && versions_[index] == version;
  }
  // Slots ever made, live or not.
  size_t Size() const { return versions_.size(); }

  // For the checksum: the slot count, each slot's version and live flag, the free slots.
  template <class Visitor>
  void VisitState(Visitor&& visit) const {
    visit(static_cast<uint32_t>(versions_.size()));
    for (size_t i = 0; i < versions_.size(); ++i) {
      visit(versions_[i]);
      visit(live_[i] != 0);
    }
    visit(static_cast<uint32_t>(free_.size()));
    for (uint32_t index : free_) visit(index);
  }

 private:
  std::vector<uint32_t> versions_;
  std::vector<uint8_t> live_;
  std::vector<uint32_t> free_;
};

}  // namespace lockstep

#pragma once
// The lists of one element type on a frame's heap, behind versioned handles.
#include <cstdint>
#include <vector>

#include "platform/lockstep/list_ref.h"
#include "platform/lockstep/versioned_slots.h"

namespace lockstep {

template <class T>
class ListStore {
 public:
  ListRef<T> Allocate(size_t reserve) {
    const auto slot = slots_.Allocate();
    if (slot.index >= items_.size()) items_.resize(slot.index + 1);
    items_[slot.index].clear();
    items_[slot.index].reserve(reserve);
    return ListRef<T>{slot.index, slot.version};
  }
  bool Free(ListRef<T> ref) {
    if (!slots_.Release(ref.Index, ref.Version)) return false;
    items_[ref.Index] = {};
    return true;
  }
  std::vector<T>* Resolve(ListRef<T> ref) { return slots_.IsLive(ref.Index, ref.Version) ? &items_[ref.Index] : nullptr; }
  const std::vector<T>* Resolve(ListRef<T> ref) const {
    return slots_.IsLive(ref.Index, ref.Version) ? &items_[ref.Index] : nullptr;
  }

  // For the checksum: the slots, then every slot's length and items.
  template <class Visitor>
  void VisitState(Visitor&& visit) const {
    slots_.VisitState(visit);
    for (const auto& items : items_) {
      visit(static_cast<uint32_t>(items.size()));
      for (const T& item : items) visit(item);
    }
  }

 private:
  VersionedSlots slots_;
  std::vector<std::vector<T>> items_;  // by slot index; freed slots hold none
};

}  // namespace lockstep

#pragma once
// The lists of one element type on a frame's heap. A freed list's slot is reused
// last-freed first, with its version raised, so stale handles stop resolving.
#include <cstdint>
#include <vector>

#include "platform/lockstep/list_ref.h"

namespace lockstep {

template <class T>
class ListStore {
 public:
  ListRef<T> Allocate(size_t reserve) {
    uint32_t index = 0;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.alive = true;
    slot.items.clear();
    slot.items.reserve(reserve);
    return ListRef<T>{index, slot.version};
  }
  bool Free(ListRef<T> ref) {
    Slot* slot = Find(ref);
    if (!slot) return false;
    slot->alive = false;
    slot->items = {};
    slot->version = slot->version == UINT32_MAX ? 1 : slot->version + 1;
    free_.push_back(ref.Index);
    return true;
  }
  std::vector<T>* Resolve(ListRef<T> ref) {
    Slot* slot = Find(ref);
    return slot ? &slot->items : nullptr;
  }
  const std::vector<T>* Resolve(ListRef<T> ref) const {
    const Slot* slot = Find(ref);
    return slot ? &slot->items : nullptr;
  }

  // For the checksum: every slot's version, live flag and items, then the free slots.
  template <class Visitor>
  void VisitState(Visitor&& visit) const {
    visit(static_cast<uint32_t>(slots_.size()));
    for (const Slot& slot : slots_) {
      visit(slot.version);
      visit(slot.alive);
      visit(static_cast<uint32_t>(slot.items.size()));
      for (const T& item : slot.items) visit(item);
    }
    visit(static_cast<uint32_t>(free_.size()));
    for (uint32_t index : free_) visit(index);
  }

 private:
  struct Slot {
    uint32_t version = 1;
    bool alive = false;
    std::vector<T> items;
  };

  Slot* Find(ListRef<T> ref) { return FindIn(*this, ref); }
  const Slot* Find(ListRef<T> ref) const { return FindIn(*this, ref); }
  template <class Self>
  static auto FindIn(Self& self, ListRef<T> ref) -> decltype(&self.slots_[0]) {
    if (ref.Version == 0 || ref.Index >= self.slots_.size()) return nullptr;
    auto& slot = self.slots_[ref.Index];
    return slot.alive && slot.version == ref.Version ? &slot : nullptr;
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace lockstep

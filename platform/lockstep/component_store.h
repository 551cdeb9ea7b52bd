/*
 * Stores values in a vector indexed by slot, growing when Set reaches a new slot, with an empty
 * optional for a slot without the component. Entity versions are not checked here.
 */
#pragma once
// One component type's values for every entity slot of a frame.
#include <cstdint>
#include <optional>
#include <vector>

namespace lockstep {

template <class T>
class ComponentStore {
 public:
  T* Get(uint32_t slot) {
    return slot < values_.size() && values_[slot] ? &*values_[slot] : nullptr;
  }
  const T* Get(uint32_t slot) const {
    return slot < values_.size() && values_[slot] ? &*values_[slot] : nullptr;
  }
  // Growing may move the storage, so pointers and references from earlier Get or Set calls must
  // not be kept across this call.
  T& Set(uint32_t slot, T value) {
    if (slot >= values_.size()) values_.resize(slot + 1);
    values_[slot] = std::move(value);
    return *values_[slot];
  }
  bool Remove(uint32_t slot) {
    if (slot >= values_.size() || !values_[slot]) return false;
    values_[slot].reset();
    return true;
  }

 private:
  std::vector<std::optional<T>> values_;
};

}  // namespace lockstep

#pragma once
// The dice values of a roll command: at most six, held in place so that a payload, and
// every event that carries one, is a plain value that copies with the frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace Sim {

class DiceList {
 public:
  static constexpr int32_t kCapacity = 6;

  constexpr DiceList() = default;
  // Values past the sixth are dropped.
  constexpr DiceList(std::initializer_list<int32_t> values) {
    for (int32_t v : values) push_back(v);
  }

  constexpr int32_t size() const { return count_; }
  constexpr bool empty() const { return count_ == 0; }
  constexpr void clear() {
    values_.fill(0);
    count_ = 0;
  }
  // False, and nothing stored, when the list already holds six values.
  constexpr bool push_back(int32_t value) {
    if (count_ == kCapacity) return false;
    values_[static_cast<size_t>(count_++)] = value;
    return true;
  }
  // Only for i in 0..size()-1.
  constexpr int32_t operator[](int32_t i) const { return values_[static_cast<size_t>(i)]; }
  constexpr int32_t& operator[](int32_t i) { return values_[static_cast<size_t>(i)]; }
  constexpr const int32_t* begin() const { return values_.data(); }
  constexpr const int32_t* end() const { return values_.data() + count_; }
  constexpr int32_t* begin() { return values_.data(); }
  constexpr int32_t* end() { return values_.data() + count_; }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.count_);
    visit(self.values_);
  }
  // Entries past size() are always 0, so comparing everything compares the lists.
  friend constexpr bool operator==(const DiceList&, const DiceList&) = default;

 private:
  std::array<int32_t, kCapacity> values_{};
  int32_t count_ = 0;
};

}  // namespace Sim

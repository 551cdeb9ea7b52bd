#pragma once
// The dice of a turn. A kept die holds its face negated; only the first diceCount
// dice (5 or 6) count. diceCount is clamped to 0..6, so no operation leaves the arrays.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Sim {

struct Roll {
  static constexpr int32_t kMaxDice = 6;

  int32_t sample = 0;
  std::array<int32_t, 6> dice{};
  int32_t category = 0;
  int32_t points = 0;
  int32_t diceSum = 0;
  std::array<int32_t, 7> valCount{};  // valCount[f]: counted dice showing face f

  static constexpr int32_t ClampCount(int32_t diceCount) {
    return diceCount < 0 ? 0 : (diceCount > kMaxDice ? kMaxDice : diceCount);
  }
  static constexpr int32_t Face(int32_t value) { return value < 0 ? -value : value; }

  // diceSum and valCount from the counted dice; a face outside 1..6 adds to the sum only.
  void Calc(int32_t diceCount) {
    diceSum = 0;
    valCount.fill(0);
    for (int32_t i = 0; i < ClampCount(diceCount); ++i) {
      const int32_t face = Face(dice[static_cast<size_t>(i)]);
      diceSum += face;
      if (face >= 1 && face <= 6) ++valCount[static_cast<size_t>(face)];
    }
  }
  int32_t GetDiceValue(int32_t i) const { return i >= 0 && i < kMaxDice ? Face(dice[static_cast<size_t>(i)]) : 0; }
  // The dice the next roll will draw: counted dice with a positive value.
  int32_t GetRolledDiceCount(int32_t diceCount) const {
    int32_t n = 0;
    for (int32_t i = 0; i < ClampCount(diceCount); ++i) n += dice[static_cast<size_t>(i)] > 0 ? 1 : 0;
    return n;
  }
  // keep[i] == 1 keeps die i (negative), anything else releases it (positive).
  void UpdateKeep(int32_t diceCount, const std::array<int32_t, 6>& keep) {
    for (int32_t i = 0; i < ClampCount(diceCount); ++i) {
      int32_t& die = dice[static_cast<size_t>(i)];
      die = keep[static_cast<size_t>(i)] == 1 ? -Face(die) : Face(die);
    }
  }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.category);
    visit(self.dice);
    visit(self.diceSum);
    visit(self.points);
    visit(self.sample);
    visit(self.valCount);
  }
  friend bool operator==(const Roll&, const Roll&) = default;
};

}  // namespace Sim

#pragma once
// The score rules of one score-card row over its per-seat scores: 0 open, 1 or more the
// points, -1 struck. Free functions so the simulation's row and the client's row apply
// the same rules to their own storage, without building one from the other.
#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/enums.h"

namespace Sim::row_score {

inline constexpr int32_t kSeats = 4;
inline constexpr int32_t kStruck = -1;
using Scores = std::array<int32_t, kSeats>;

constexpr bool ValidSeat(int32_t seat) { return seat >= 0 && seat < kSeats; }

// The computed rows (bonus, totals): never chosen, and 0 points there mean 0.
constexpr bool IsNonSelectable(CategoryType type) {
  return type == CategoryType::Bonus || type == CategoryType::Total || type == CategoryType::SubTotal;
}

// The raw score (-1 for struck); a seat outside 0..3 reads 0.
constexpr int32_t Raw(const Scores& scores, int32_t seat) {
  return ValidSeat(seat) ? scores[static_cast<size_t>(seat)] : 0;
}

// The score with a struck row as 0.
constexpr int32_t Points(const Scores& scores, int32_t seat) {
  const int32_t raw = Raw(scores, seat);
  return raw < 0 ? 0 : raw;
}

constexpr bool Finished(const Scores& scores, int32_t seat) {
  const int32_t raw = Raw(scores, seat);
  return raw >= 1 || raw == kStruck;
}

// Stores the value as it is; a seat outside 0..3 writes nothing.
constexpr void Init(Scores& scores, int32_t seat, int32_t value) {
  if (ValidSeat(seat)) scores[static_cast<size_t>(seat)] = value;
}

// 0 points strike a selectable row; the computed rows store 0 as 0.
constexpr void Set(Scores& scores, CategoryType type, int32_t seat, int32_t points) {
  Init(scores, seat, points == 0 && !IsNonSelectable(type) ? kStruck : points);
}

}  // namespace Sim::row_score

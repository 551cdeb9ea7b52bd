#pragma once
// One score-card row inside the simulation. Row scores: 0 open, 1 or more the points,
// -1 struck. An actor id outside 0..3 reads 0 and writes nothing.
#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/enums.h"
#include "sim/rating.h"

namespace Sim {

struct Category {
  static constexpr int32_t CATEGORY_CANCELED = -1;
  static constexpr int32_t POINTS_ALL_DICES = -2;
  static constexpr int32_t POINTS_DICE_SELECTED = -3;
  static constexpr int32_t BONUS = -4;
  static constexpr int32_t TOTAL = -5;
  static constexpr int32_t SUBTOTAL = -6;
  static constexpr int32_t kActorCount = 4;

  CategoryType Type = CategoryType::None;
  std::array<int32_t, 4> CurrentScore{};
  int32_t PossibleScore = 0;
  Sim::Section Section = Sim::Section::Upper;
  Sim::Rating Rating;

  static constexpr bool ValidActor(int32_t id) { return id >= 0 && id < kActorCount; }

  // The row score with a struck row as 0.
  int32_t GetScore(int32_t id) const {
    const int32_t raw = GetScoreRTC(id);
    return raw < 0 ? 0 : raw;
  }
  // The raw row score (-1 for struck).
  int32_t GetScoreRTC(int32_t id) const { return ValidActor(id) ? CurrentScore[static_cast<size_t>(id)] : 0; }
  // 0 points strike a selectable row; the computed rows store 0 as 0.
  void SetScore(int32_t id, int32_t points) {
    InitScore(id, points == 0 && !IsNonSelectable() ? CATEGORY_CANCELED : points);
  }
  void InitScore(int32_t id, int32_t value) {
    if (ValidActor(id)) CurrentScore[static_cast<size_t>(id)] = value;
  }
  void CancelScore(int32_t id) { InitScore(id, CATEGORY_CANCELED); }
  bool Finished(int32_t id) const {
    const int32_t raw = GetScoreRTC(id);
    return raw >= 1 || raw == CATEGORY_CANCELED;
  }
  bool IsNonSelectable() const {
    return Type == CategoryType::Bonus || Type == CategoryType::Total || Type == CategoryType::SubTotal;
  }
  void ResetRating() { Rating.score = core::FP::Zero(); }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Type);
    visit(self.CurrentScore);
    visit(self.PossibleScore);
    visit(self.Section);
    visit(self.Rating);
  }
  friend bool operator==(const Category&, const Category&) = default;
};

}  // namespace Sim

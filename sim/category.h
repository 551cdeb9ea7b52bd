#pragma once
// One score-card row inside the simulation. Row scores: 0 open, 1 or more the points,
// -1 struck. An actor id outside 0..3 reads 0 and writes nothing.
#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/enums.h"
#include "sim/rating.h"
#include "sim/row_score.h"

namespace Sim {

struct Category {
  static constexpr int32_t CATEGORY_CANCELED = row_score::kStruck;
  static constexpr int32_t POINTS_ALL_DICES = -2;
  static constexpr int32_t POINTS_DICE_SELECTED = -3;
  static constexpr int32_t BONUS = -4;
  static constexpr int32_t TOTAL = -5;
  static constexpr int32_t SUBTOTAL = -6;
  static constexpr int32_t kActorCount = row_score::kSeats;

  CategoryType Type = CategoryType::None;
  row_score::Scores CurrentScore{};
  int32_t PossibleScore = 0;
  Sim::Section Section = Sim::Section::Upper;
  Sim::Rating Rating;

  static constexpr bool ValidActor(int32_t id) { return row_score::ValidSeat(id); }

  // The row score with a struck row as 0.
  int32_t GetScore(int32_t id) const { return row_score::Points(CurrentScore, id); }
  // The raw row score (-1 for struck).
  int32_t GetScoreRTC(int32_t id) const { return row_score::Raw(CurrentScore, id); }
  void SetScore(int32_t id, int32_t points) { row_score::Set(CurrentScore, Type, id, points); }
  void InitScore(int32_t id, int32_t value) { row_score::Init(CurrentScore, id, value); }
  void CancelScore(int32_t id) { InitScore(id, CATEGORY_CANCELED); }
  bool Finished(int32_t id) const { return row_score::Finished(CurrentScore, id); }
  bool IsNonSelectable() const { return row_score::IsNonSelectable(Type); }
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

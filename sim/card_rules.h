#pragma once
// The score card's rules over any list of rows, so the simulation's card and the client's
// card run the same code. A row type tells its kind, half and fixed points through
// CardRowAccess<Row> and has the score operations of Sim::Category.
#include <cstdint>
#include <limits>
#include <ranges>

#include "sim/category.h"
#include "sim/enums.h"

namespace Sim {

template <class Row>
struct CardRowAccess;

template <>
struct CardRowAccess<Category> {
  static CategoryType Type(const Category& r) { return r.Type; }
  static Sim::Section SectionOf(const Category& r) { return r.Section; }
  static int32_t PossibleScore(const Category& r) { return r.PossibleScore; }
};

namespace card_detail {

template <class Rows>
using RowOf = std::remove_cvref_t<std::ranges::range_value_t<Rows>>;

// Scores arrive unchecked from commits; a sum saturates instead of wrapping.
inline int32_t Saturate(int64_t v) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return v > kMax ? static_cast<int32_t>(kMax) : static_cast<int32_t>(v);
}

}  // namespace card_detail

// The first row of that kind, or nullptr.
template <class Rows>
auto* FindRow(Rows& rows, CategoryType type) {
  using Row = card_detail::RowOf<Rows>;
  decltype(&*std::ranges::begin(rows)) found = nullptr;
  for (auto& row : rows) {
    if (CardRowAccess<Row>::Type(row) == type) {
      found = &row;
      break;
    }
  }
  return found;
}

// The first selectable row the actor has not finished: the only row it may fill when the
// rows go from the top. nullptr when every row is finished.
template <class Rows>
auto* FindForcedRow(Rows& rows, int32_t actorId) {
  decltype(&*std::ranges::begin(rows)) found = nullptr;
  for (auto& row : rows) {
    if (!row.IsNonSelectable() && !row.Finished(actorId)) {
      found = &row;
      break;
    }
  }
  return found;
}

// Selectable rows the actor has filled or struck.
template <class Rows>
int32_t CountFinished(const Rows& rows, int32_t actorId) {
  int32_t n = 0;
  for (const auto& row : rows) n += !row.IsNonSelectable() && row.Finished(actorId) ? 1 : 0;
  return n;
}

// Rows, the Bonus included, the actor has struck.
template <class Rows>
int32_t CountCanceled(const Rows& rows, int32_t actorId) {
  int32_t n = 0;
  for (const auto& row : rows) n += row.GetScoreRTC(actorId) == Category::CATEGORY_CANCELED ? 1 : 0;
  return n;
}

// Recomputes the actor's Bonus, SubTotal and Total. The bonus is granted once the upper sum
// reaches the threshold and struck when all six upper rows are done below it; a granted
// bonus is kept even if a later overwrite lowers the upper sum.
template <class Rows>
void UpdateScores(Rows& rows, int32_t actorId, int32_t bonusThreshold) {
  using Access = CardRowAccess<card_detail::RowOf<Rows>>;
  decltype(&*std::ranges::begin(rows)) bonus = nullptr;
  decltype(bonus) subTotal = nullptr;
  decltype(bonus) total = nullptr;
  int64_t upper = 0;
  int64_t lower = 0;
  int32_t upperFinished = 0;
  for (auto& row : rows) {
    switch (Access::Type(row)) {
      case CategoryType::Bonus: bonus = &row; continue;
      case CategoryType::SubTotal: subTotal = &row; continue;
      case CategoryType::Total: total = &row; continue;
      default: break;
    }
    if (Access::SectionOf(row) == Section::Upper) {
      upper += row.GetScore(actorId);
      upperFinished += row.Finished(actorId) ? 1 : 0;
    } else {
      lower += row.GetScore(actorId);
    }
  }
  int64_t bonusPoints = 0;
  if (bonus != nullptr) {
    if (bonus->GetScoreRTC(actorId) <= 0) {
      if (upper >= bonusThreshold)
        bonus->InitScore(actorId, Access::PossibleScore(*bonus));
      else if (upperFinished >= 6)
        bonus->InitScore(actorId, Category::CATEGORY_CANCELED);
    }
    bonusPoints = bonus->GetScore(actorId);
  }
  if (subTotal != nullptr) subTotal->InitScore(actorId, card_detail::Saturate(upper));
  if (total != nullptr) total->InitScore(actorId, card_detail::Saturate(upper + lower + bonusPoints));
}

}  // namespace Sim

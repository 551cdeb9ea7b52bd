#pragma once
// The seat's standing that every rating and decision reads, gathered from the card before
// anything is rated. It holds only whole numbers, so both evaluator instances share it.
#include <array>
#include <cstdint>
#include <span>

#include "sim/card_rules.h"
#include "sim/enums.h"
#include "sim/roll.h"
#include "sim/rule_options.h"
#include "sim/rule_values.h"

namespace Sim::eva {

inline constexpr bool IsUpperFace(CategoryType t) {
  return static_cast<int32_t>(t) >= 1 && static_cast<int32_t>(t) <= 6;
}

struct SeatSituation {
  int32_t diceCount = 0;
  int32_t par = 0;
  int32_t bonusValue = 0;
  // Over the finished upper rows: the sum of (points - face x par), struck as 0 points.
  int32_t bonusDiff = 0;
  // Upper sum reachable: finished points plus face x D (or D - 2) for each open face.
  int32_t upperMaxPossible5 = 0;
  int32_t upperMaxPossible3 = 0;
  std::array<bool, 7> upperFinished{};  // by face 1..6
  int32_t upperFinishedCount = 0;
  int32_t lowerCount = 0;               // selectable lower rows on the card
  int32_t lowerFinishedCount = 0;
  bool Three_Of_A_Kind_done = false;
  bool Four_Of_A_Kind_done = false;
  bool Quintra_done = false;
  bool Chance_done = false;
  int32_t currentRoll = 0;
  int32_t turnsLeft = 0;
  int32_t subTotalScore = 0;            // the raw SubTotal score

  template <class Row>
  static SeatSituation Of(std::span<const Row> rows, int32_t seat, int32_t numRoll, const RuleOptions& options) {
    SeatSituation s;
    s.diceCount = Roll::ClampCount(options.settings_diceCount);
    s.par = GetParMul_Int(options);
    s.bonusValue = GetBonusValue(options);
    s.CalcBonusDiff(rows, seat);
    s.currentRoll = numRoll;
    s.turnsLeft = 3 - numRoll;
    if (const Row* subTotal = FindRow(rows, CategoryType::SubTotal)) s.subTotalScore = subTotal->GetScoreRTC(seat);
    s.CalcDoneUnten(rows, seat);
    return s;
  }

  bool BonusOK() const { return subTotalScore >= bonusValue; }
  bool BonusPossible5() const { return upperMaxPossible5 >= bonusValue; }
  bool BonusPossible3() const { return upperMaxPossible3 >= bonusValue; }
  bool UpperFinished(int32_t face) const { return face >= 1 && face <= 6 && upperFinished[static_cast<size_t>(face)]; }

 private:
  template <class Row>
  void CalcBonusDiff(std::span<const Row> rows, int32_t seat) {
    using Access = CardRowAccess<Row>;
    for (const Row& row : rows) {
      const CategoryType type = Access::Type(row);
      if (Access::SectionOf(row) != Section::Upper || row.IsNonSelectable() || !IsUpperFace(type)) continue;
      const int32_t face = static_cast<int32_t>(type);
      if (row.Finished(seat)) {
        const int32_t points = row.GetScore(seat);
        upperFinished[static_cast<size_t>(face)] = true;
        ++upperFinishedCount;
        upperMaxPossible5 += points;
        upperMaxPossible3 += points;
        bonusDiff += points - face * par;
      } else {
        upperFinished[static_cast<size_t>(face)] = false;
        upperMaxPossible5 += face * diceCount;
        upperMaxPossible3 += face * (diceCount - 2);
      }
    }
  }

  template <class Row>
  void CalcDoneUnten(std::span<const Row> rows, int32_t seat) {
    using Access = CardRowAccess<Row>;
    for (const Row& row : rows) {
      if (Access::SectionOf(row) != Section::Lower || row.IsNonSelectable()) continue;
      ++lowerCount;
      if (!row.Finished(seat)) continue;
      ++lowerFinishedCount;
      switch (Access::Type(row)) {
        case CategoryType::Three_Of_A_Kind: Three_Of_A_Kind_done = true; break;
        case CategoryType::Four_Of_A_Kind: Four_Of_A_Kind_done = true; break;
        case CategoryType::Quintra: Quintra_done = true; break;
        case CategoryType::Chance: Chance_done = true; break;
        default: break;
      }
    }
  }
};

}  // namespace Sim::eva

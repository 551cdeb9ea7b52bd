/*
 * Turns ratings and points into one row. SelectCategory compares the scores that RateRows wrote,
 * so the rating pass must come first, while FinalChain goes by the points of the dice and tries
 * rows in a fixed order of preference. When no row scores, CancelCategory weighs the open lower
 * rows against the bonus and names a row to give up. The card and the seat's situation are read
 * here and left unchanged, and a null result means that no row fits.
 */
#pragma once
// What the evaluator does with its ratings: the row to aim at before the last roll, and
// the row to write after it.
#include <string>

#include "sim/eva/eva_evaluator.h"

namespace Sim::eva {

template <class Traits>
typename Evaluator<Traits>::Row* Evaluator<Traits>::SelectCategory() const {
  Row* best = nullptr;
  Row* second = nullptr;
  // Starting below zero lets a row rated 0 still be chosen.
  Num bestScore = Int(-1);
  Num secondScore = Int(-1);
  for (Row& row : in_.rows) {
    if (row.IsNonSelectable() || !Open(row)) continue;
    const Num score = Traits::Score(row);
    if (score >= bestScore) {  // a tie goes to the later row
      // The old best moves down to second place: ratings 5, 8, 8 leave the third row best and the
      // second row second.
      second = best;
      secondScore = bestScore;
      best = &row;
      bestScore = score;
    } else if (score > secondScore) {
      second = &row;
      secondScore = score;
    }
  }
  Row* alternative = second;
  // The worse aim is only offered when it is a real alternative.
  if (best != nullptr && Access::SectionOf(*best) == Section::Lower && Points(*best) > 0) alternative = best;
  if (second == nullptr) alternative = best;
  // A second row with less than half the best score is dropped: 12 against 30 offers the best row
  // again, 15 against 30 keeps the second.
  if (secondScore * 2 < bestScore) alternative = best;
  if constexpr (Traits::kWritesLog) {
    if (core::log::ChannelEnabled(Traits::kChannelKI)) {
      const auto kind = [](const Row* r) { return std::string(CategoryTypeName(r ? Access::Type(*r) : CategoryType::None)); };
      core::log::Info(Traits::kChannelKI, "## Best: " + kind(best));
      core::log::Info(Traits::kChannelKI, "## Bad : " + kind(alternative));
    }
  }
  if (in_.level <= 0) return alternative;
  if (in_.level == 1) return in_.draw && in_.draw(1, 100) > 50 ? best : alternative;
  return best;
}

// The minimum itself is not enough: with 20 passed in, a row needs at least 21 points.
template <class Traits>
typename Evaluator<Traits>::Row* Evaluator<Traits>::FinalDecide(CategoryType type, int32_t minimum) const {
  Row* row = Find(type);
  return row != nullptr && Open(*row) && Points(*row) > minimum ? row : nullptr;
}

template <class Traits>
typename Evaluator<Traits>::Row* Evaluator<Traits>::FinalUpperDecide(int32_t minCount) const {
  if (!s_.BonusPossible5() || s_.BonusOK()) return nullptr;
  Row* chosen = nullptr;
  int32_t bestCount = -9999;
  for (int32_t face = 6; face >= 1; --face) {
    Row* row = Find(static_cast<CategoryType>(face));
    if (row == nullptr || !Open(*row)) continue;
    const int32_t count = Points(*row) / face;
    // The scan runs from 6 down and an equal count is refused, so with both rows open three 6s win
    // over three 5s.
    if (count < minCount || count <= bestCount) continue;
    // Ahead of par, four alike are worth more in Four_Of_A_Kind.
    if (s_.bonusDiff >= 6 && minCount == 4 && !s_.Four_Of_A_Kind_done) continue;
    bestCount = count;
    chosen = row;
  }
  return chosen;
}

template <class Traits>
typename Evaluator<Traits>::Row* Evaluator<Traits>::FinalChain() const {
  const RuleOptions& o = in_.options;
  const int32_t d = s_.diceCount;
  const bool six = d == 6;
  Row* row = nullptr;
  // Stores the candidate even when it is null, so each test below both tries a row and keeps the
  // one that ends the chain.
  const auto take = [&row](Row* candidate) { return (row = candidate) != nullptr; };
  if (six && take(FinalDecide(CategoryType::Poker, 0))) return row;
  if (take(FinalDecide(CategoryType::Quintra, 0))) return row;
  if (take(FinalDecide(CategoryType::Large_Street, 0))) return row;
  if (o.street_is_1to5 == 1 && take(FinalDecide(CategoryType::Small_Street, 0))) return row;
  if (take(FinalUpperDecide(six ? 5 : 4))) return row;
  // The bar is 20 points with five dice and 24 with six; weaker fours are tried again further down
  // with a minimum of 0.
  if (take(FinalDecide(CategoryType::Four_Of_A_Kind, 4 * d))) return row;
  if (take(FinalDecide(CategoryType::Full_House, 0))) return row;
  if (take(FinalDecide(CategoryType::Three_Of_A_Kind, 4 * d))) return row;
  if (o.street_is_1to5 == 0 && take(FinalDecide(CategoryType::Small_Street, 0))) return row;
  if (six && o.twotripple == 1 && take(FinalDecide(CategoryType::TwoTripples, 0))) return row;
  if (take(FinalDecide(CategoryType::Four_Of_A_Kind, 0))) return row;
  if (six && o.threepair == 1 && take(FinalDecide(CategoryType::Three_Pairs, 0))) return row;
  if (take(FinalUpperDecide(s_.par))) return row;
  if (take(FinalDecide(CategoryType::Three_Of_A_Kind, 0))) return row;
  if (o.twopair == 1 && take(FinalDecide(CategoryType::Two_Pairs, 0))) return row;
  if (o.onepair == 1 && take(FinalDecide(CategoryType::One_Pair, 0))) return row;
  if (take(FinalDecide(CategoryType::Chance, 0))) return row;
  if (take(CancelCategory())) return row;
  if constexpr (Traits::kWritesLog) core::log::Info(Traits::kChannelKI, "## FINAL DECIDE FAILED !!!!!");
  return nullptr;
}

template <class Traits>
typename Evaluator<Traits>::Row* Evaluator<Traits>::CancelCategory() const {
  const Num bonusChance = CalcBonusChance();
  Row* lowest = nullptr;
  Num smallest = Int(9999);
  for (Row& row : in_.rows) {
    if (Access::SectionOf(row) != Section::Lower || row.IsNonSelectable() || !Open(row)) continue;
    const Num chance = CalcLowerChance(row);
    if constexpr (Traits::kWritesLog) {
      if (core::log::ChannelEnabled(Traits::kChannelFlow))
        core::log::Info(Traits::kChannelFlow, std::string("## Chance for ") + CategoryTypeName(Access::Type(row)) +
                                                  " : " + Traits::Text(chance));
    }
    if (chance < smallest) {
      smallest = chance;
      lowest = &row;
    }
  }
  // With no open lower row, smallest is still 9999 and an open upper row is given up. Otherwise a
  // tie cancels the lower row, so a bonus chance of 0 spends an upper row only if the smallest
  // lower chance is above 0.
  if (bonusChance < smallest && s_.upperFinishedCount < 6) {
    const int32_t face = GetBestRemainingUpperForRoll();
    return face == 0 ? nullptr : Find(static_cast<CategoryType>(face));
  }
  return lowest;
}

template <class Traits>
typename Evaluator<Traits>::Num Evaluator<Traits>::CalcLowerChance(const Row& row) const {
  Num perTurn{};
  switch (Access::Type(row)) {
    case CategoryType::Four_Of_A_Kind: perTurn = Traits::kPerTurnFour_Of_A_Kind; break;
    case CategoryType::Full_House: perTurn = Traits::kPerTurnFull_House; break;
    case CategoryType::Large_Street: perTurn = Traits::kPerTurnLarge_Street; break;
    case CategoryType::Quintra: perTurn = Traits::kPerTurnQuintra; break;
    default: return Traits::kOtherLowerChance;
  }
  // The seat's open rows besides this one are the turns left to complete it.
  const int32_t turns = (6 - s_.upperFinishedCount) + (s_.lowerCount - s_.lowerFinishedCount) - 1;
  // With 4 upper rows and 5 of 7 lower rows finished, turns is 2 + 2 - 1 = 3. For the seat's last
  // open row it is 0, and so is the chance.
  return Chance::CalcChance(perTurn, turns);
}

// Yields just 0 or 1: 1 steers CancelCategory towards a lower row, 0 lets it spend an upper one.
template <class Traits>
typename Evaluator<Traits>::Num Evaluator<Traits>::CalcBonusChance() const {
  if (in_.level <= 0 || s_.BonusOK()) return Int(0);
  const int32_t face = GetBestRemainingUpperForRoll();
  const int32_t points = face * N(face);
  if (s_.subTotalScore + points >= s_.bonusValue) return Int(0);
  // The lead covers what this face falls short of par: with par 3, a single 2 is short by 6 - 2 =
  // 4, so a bonusDiff of 4 is enough.
  if (s_.bonusDiff >= s_.par * face - points) return Int(0);
  const int32_t open = 6 - s_.upperFinishedCount;
  if (open > 4) return Int(0);
  if (open < 2) return Int(s_.BonusPossible3() ? 1 : 0);
  int32_t reachable = 0;
  bool first = true;
  for (int32_t f = 6; f >= 1; --f) {
    if (s_.UpperFinished(f)) continue;
    // The highest open face counts all dice but one, the others all but two: five dice with 6 and
    // 3 open give 24 + 9 = 33.
    reachable += f * (s_.diceCount - (first ? 1 : 2));
    first = false;
  }
  const bool worthIt = s_.bonusValue < s_.subTotalScore + reachable && CountCanceled(in_.rows, in_.actorId) < 2;
  return Int(worthIt ? 1 : 0);
}

template <class Traits>
int32_t Evaluator<Traits>::GetBestRemainingUpperForRoll() const {
  int32_t bestFace = 0;
  int32_t smallestLoss = 9999;
  for (int32_t f = 1; f <= 6; ++f) {
    if (s_.UpperFinished(f)) continue;
    // Points short of par if the face is written now, negative above par. With par 3, no 1s lose 3
    // and two 5s lose 5, so face 1 is picked; a tie keeps the lower face, and 0 is returned when
    // all six are finished.
    const int32_t loss = (s_.par - N(f)) * f;
    if (loss < smallestLoss) {
      smallestLoss = loss;
      bestFace = f;
    }
  }
  return bestFace;
}

}  // namespace Sim::eva

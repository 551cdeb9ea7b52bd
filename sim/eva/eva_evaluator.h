#pragma once
// The move evaluator, written once over its number type. An Evaluator is one evaluation:
// it holds every scratch value of that call, so two instances (or two calls) never share
// state. Traits give the number type, the power function, the constant tables, the row
// type's rating fields and whether the instance writes log lines.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "sim/card_rules.h"
#include "sim/enums.h"
#include "sim/eva/eva_chance.h"
#include "sim/eva/eva_input.h"
#include "sim/eva/eva_keep.h"
#include "sim/eva/eva_situation.h"
#include "sim/scoring.h"

namespace Sim::eva {

// Small-street weights.
inline constexpr int32_t GOOD_STREET = 30;
inline constexpr int32_t BAD_STREET = 25;
inline constexpr int32_t GOOD_STREET_TRY = 30;
inline constexpr int32_t BAD_STREET_TRY = 20;
inline constexpr int32_t VERY_BAD_STREET_TRY = 5;

// "2 3 4 5 ": each face followed by one blank.
inline std::string GetStreetString(const FaceList& list) {
  std::string text;
  for (int32_t i = 0; i < list.size; ++i) text += std::to_string(list[i]) + " ";
  return text;
}

namespace detail {

// The first candidate in scan order, replaced only by a strictly higher rating.
template <class Num, class Candidate>
struct BestOf {
  bool found = false;
  Num rating{};
  Num chance{};
  Candidate candidate{};

  void Offer(Num r, Num c, const Candidate& k) {
    if (found && !(r > rating)) return;
    found = true;
    rating = r;
    chance = c;
    candidate = k;
  }
};

}  // namespace detail

using FacePair = std::array<int32_t, 2>;

template <class Traits>
class Evaluator {
 public:
  using Num = typename Traits::Num;
  using Row = typename Traits::Row;
  using Chance = EvaChance<Traits>;

  explicit Evaluator(const EvaInput<Row>& input);

  // Rates the seat's open rows (each row's rating is overwritten) and returns the row to
  // aim at after roll 1 or 2, or the row to write after roll 3; nullptr when there is none
  // (any other roll number, or nothing left to write).
  Row* Evaluate();

  const SeatSituation& Situation() const { return s_; }

 private:
  using Access = CardRowAccess<Row>;

  static Num Int(int64_t v) { return Traits::FromInt(v); }
  int32_t N(int32_t face) const { return in_.dice.Count(face); }
  // Dice of the face still missing for a group of `want`.
  int32_t Missing(int32_t face, int32_t want) const { return want > N(face) ? want - N(face) : 0; }
  // Throws left when `held` dice stay.
  int32_t GetN(int32_t held) const { return s_.turnsLeft * (s_.diceCount - held); }
  int32_t Points(const Row& row) const {
    return GetPointsForCategory(Access::Type(row), Access::PossibleScore(row), in_.dice.Faces(), in_.options);
  }
  Row* Find(CategoryType type) const { return FindRow(in_.rows, type); }
  bool Open(const Row& row) const { return !row.Finished(in_.actorId); }

  // Ratings.
  void RateRows();
  void Rate(Row& row);
  void Write(Row& row, Num score, const KeepMask& keep) const;
  void Log(std::string_view operation, const std::string& args, Num score, Num chance) const;
  // The best candidate's rating, and its dice held.
  void WriteBestFace(Row& row, std::string_view operation, const detail::BestOf<Num, int32_t>& best) const;
  void WriteBestPair(Row& row, std::string_view operation, const detail::BestOf<Num, FacePair>& best) const;
  void Evaluate_Upper(Row& row, int32_t face);
  void Evaluate_One_Pair(Row& row);
  void Evaluate_Two_Pairs(Row& row);
  void Evaluate_Three_Pairs(Row& row);
  void Evaluate_Three_Of_A_Kind(Row& row);
  void Evaluate_Four_Of_A_Kind(Row& row);
  void Evaluate_Two_Tripples(Row& row);
  void Evaluate_Full_House(Row& row);
  void RateFaceRange(Row& row, int32_t from, int32_t to, std::string_view operation);
  void Evaluate_Street_xTox(Row& row, int32_t from, int32_t to);
  void Evaluate_Small_Street(Row& row);
  void Evaluate_Large_Street(Row& row);
  void Evaluate_Quintra(Row& row);
  void Evaluate_Chance(Row& row);
  void Evaluate_Poker(Row& row);

  // Decisions.
  Row* SelectCategory() const;
  Row* FinalChain() const;
  Row* FinalDecide(CategoryType type, int32_t minimum) const;
  Row* FinalUpperDecide(int32_t minCount) const;
  Row* CancelCategory() const;
  Num CalcBonusChance() const;
  Num CalcLowerChance(const Row& row) const;
  int32_t GetBestRemainingUpperForRoll() const;

  const EvaInput<Row>& in_;
  SeatSituation s_;
};

}  // namespace Sim::eva

/*
 * RateRows clears the old scores and hands the open rows to Rate, which picks a method by row
 * type. Such a method counts the dice still missing, gets a chance for them from Chance,
 * multiplies it by a weight and stores score and hold mask through Write. Where several faces
 * could serve, BestOf keeps the first highest rating, so the scan order settles ties.
 * SelectCategory later compares the scores across rows, so changing one weight shifts the choice
 * between all of them.
 */
#pragma once
// How the evaluator rates each open row for the current roll: a score (the row's worth,
// weighted by the chance to complete it in the throws left) and the dice to hold for it.
#include <algorithm>
#include <array>
#include <string>

#include "sim/eva/eva_evaluator.h"

namespace Sim::eva {
namespace detail {

// Every ordered pair of different faces, the first face in the outer loop.
template <class F>
void ForEachOrderedPair(F&& visit) {
  // Both orders of a pair are visited because Full_House gives the two faces different roles.
  // Where the roles are equal, the reversed pair only ties and the one with the smaller face first
  // stays.
  for (int32_t a = 1; a <= 6; ++a)
    for (int32_t b = 1; b <= 6; ++b)
      if (a != b) visit(a, b);
}

inline std::string FacesText(std::initializer_list<int32_t> faces) {
  std::string text;
  for (int32_t f : faces) text += (text.empty() ? "" : ", ") + std::to_string(f);
  return text;
}

}  // namespace detail

template <class Traits>
void Evaluator<Traits>::RateRows() {
  bool rated = false;
  for (Row& row : in_.rows) {
    // Finished rows are cleared too, so no score from an earlier roll survives. A method that
    // returns without calling Write leaves this 0 in place, and the row's hold mask is not touched
    // here.
    Traits::Score(row) = Int(0);
    if (!Open(row) || row.IsNonSelectable()) continue;
    // From the top only the forced row is worth anything.
    if (rated && IsWaterfall(in_.options)) continue;
    // Set before rating, so the first open row counts as the forced one even if its score comes
    // out as 0.
    rated = true;
    Rate(row);
  }
}

template <class Traits>
void Evaluator<Traits>::Rate(Row& row) {
  const bool fixedStreets = in_.options.street_is_1to5 == 1;
  const CategoryType type = Access::Type(row);
  switch (type) {
    case CategoryType::Aces:
    case CategoryType::Twos:
    case CategoryType::Threes:
    case CategoryType::Fours:
    case CategoryType::Fives:
    // The cast works because Aces to Sixes are numbered 1 to 6, the same as their faces.
    case CategoryType::Sixes: Evaluate_Upper(row, static_cast<int32_t>(type)); break;
    case CategoryType::One_Pair: Evaluate_One_Pair(row); break;
    case CategoryType::Two_Pairs: Evaluate_Two_Pairs(row); break;
    case CategoryType::Three_Pairs: Evaluate_Three_Pairs(row); break;
    case CategoryType::Three_Of_A_Kind: Evaluate_Three_Of_A_Kind(row); break;
    case CategoryType::Four_Of_A_Kind: Evaluate_Four_Of_A_Kind(row); break;
    case CategoryType::TwoTripples: Evaluate_Two_Tripples(row); break;
    case CategoryType::Full_House: Evaluate_Full_House(row); break;
    // With fixed streets the small one is exactly 1 to 5 and the large one 2 to 6; otherwise they
    // are a run of four and a run of five.
    case CategoryType::Small_Street:
      fixedStreets ? Evaluate_Street_xTox(row, 1, 5) : Evaluate_Small_Street(row);
      break;
    case CategoryType::Large_Street:
      fixedStreets ? Evaluate_Street_xTox(row, 2, 6) : Evaluate_Large_Street(row);
      break;
    case CategoryType::Quintra: Evaluate_Quintra(row); break;
    case CategoryType::Chance: Evaluate_Chance(row); break;
    case CategoryType::Poker: Evaluate_Poker(row); break;
    // These keep the score of 0. With no default label, a compiler that checks enum switches can
    // report a newly added type.
    case CategoryType::None:
    case CategoryType::Bonus:
    case CategoryType::Total:
    case CategoryType::SubTotal: break;
  }
}

// Score and mask are stored together, so the dice held belong to the rating they were computed
// for.
template <class Traits>
void Evaluator<Traits>::Write(Row& row, Num score, const KeepMask& keep) const {
  Traits::Score(row) = score;
  Traits::SetKeep(row, keep, s_.diceCount);
}

template <class Traits>
void Evaluator<Traits>::Log(std::string_view operation, const std::string& args, Num score, Num chance) const {
  // Discarded at compile time for an instance that writes no log, so its Traits need no text
  // functions or channel for this method.
  if constexpr (Traits::kWritesLog) {
    if (!core::log::ChannelEnabled(Traits::kChannelKI)) return;
    core::log::Info(Traits::kChannelKI, "### " + std::string(operation) + "(" + args + ") " + Traits::Text(score) +
                                            " Chance: " + Traits::ChanceText(chance));
  }
}

// If nothing was offered, the candidate is still face 0, which holds no die, and the rating is its
// initial value.
template <class Traits>
void Evaluator<Traits>::WriteBestFace(Row& row, std::string_view operation, const detail::BestOf<Num, int32_t>& best) const {
  Write(row, best.rating, KeepMask::WithValue(in_.dice, best.candidate));
  Log(operation, std::to_string(best.candidate), best.rating, best.chance);
}

template <class Traits>
void Evaluator<Traits>::WriteBestPair(Row& row, std::string_view operation, const detail::BestOf<Num, FacePair>& best) const {
  const auto [a, b] = best.candidate;
  // Holds all dice of both faces without a limit, so a third die of a pair stays on the table as
  // well.
  Write(row, best.rating, KeepMask::WithValues(in_.dice, a, b));
  Log(operation, detail::FacesText({a, b}), best.rating, best.chance);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Upper(Row& row, int32_t face) {
  const int32_t n = N(face);
  // The aim is three alike with five dice and four with six. Once that is reached the score is
  // twice the face sum, so three 5s give 30.
  const int32_t need = (s_.diceCount == 6 ? 4 : 3) - n;
  Num chance = Int(1);
  Num score = Int(2 * face * n);
  if (need > 0) {
    static constexpr std::array<int32_t, 6> kExtra{0, 10, 16, 20, 20, 20};
    // Needing two leaves four dice to throw in either game: five dice with one held or six with
    // two held. That is why the table is asked for 4.
    if (need == 1)
      chance = Chance::GetChance(GetN(n));
    else if (need == 2)
      chance = Chance::GetChanceFor2Identical(4, s_.turnsLeft);
    else if (need == 3)
      chance = s_.turnsLeft == 1 ? Traits::kUpperNeed3OneRollLeft : Traits::kUpperNeed3;
    else
      chance = Traits::kUpperNeed4;
    // Five dice with two 4s and turnsLeft 1: three throws give 1 - (5/6)^3, about 0.42, times 16 +
    // 4, so about 8.4. With no die of the face the extra is 0 and only the face itself counts.
    score = chance * (kExtra[static_cast<size_t>(std::min(n, 5))] + face);
  }
  Write(row, score, KeepMask::WithValue(in_.dice, face));
  Log("Evaluate_Upper", std::to_string(face), score, chance);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_One_Pair(Row& row) {
  detail::BestOf<Num, int32_t> best;
  const int32_t diffPairs = in_.options.settings_diffPairs;
  for (int32_t f = 1; f <= 6; ++f) {
    const int32_t n = N(f);
    // With settings_diffPairs at 1 three alike are no pair, at 0 they are, and with another value
    // no face qualifies. Only pairs already thrown are rated, hence the chance of 1: a pair of 6s
    // gives 3 once Sixes is finished and 1.2 before.
    const bool candidate = diffPairs == 1 ? n == 2 : (diffPairs == 0 && n >= 2);
    if (!candidate) continue;
    // A pair is worth more where it cannot help the upper row any longer.
    best.Offer(s_.UpperFinished(f) ? Int(f) / 2 : Int(f) / 5, Int(1), f);
  }
  WriteBestFace(row, "Evaluate_One_Pair", best);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Two_Pairs(Row& row) {
  detail::BestOf<Num, FacePair> best;
  detail::ForEachOrderedPair([&](int32_t a, int32_t b) {
    // Two 2s and one 5 among five dice, turnsLeft 1: one die is missing and two are thrown, so the
    // chance is 11/36 and the rating about 3.7.
    const Num chance = Chance::ChanceForMissing(GetN(N(a) + N(b)), Missing(a, 2) + Missing(b, 2));
    best.Offer(chance * 12, chance, {a, b});
  });
  WriteBestPair(row, "Evaluate_Two_Pairs", best);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Three_Pairs(Row& row) {
  detail::BestOf<Num, std::array<int32_t, 3>> best;
  for (int32_t a = 1; a <= 6; ++a) {
    for (int32_t b = 1; b <= 6; ++b) {
      for (int32_t c = 1; c <= 6; ++c) {
        if (a == b || a == c || b == c) continue;
        // Throws are counted from the capped mask, not from the raw counts, since a third die of a
        // face is thrown again. Six dice 2 2 2 4 4 6 hold five for faces 2, 4 and 6; with
        // turnsLeft 1 the single throw gives 1/6 of 40, about 6.7.
        const int32_t missing = Missing(a, 2) + Missing(b, 2) + Missing(c, 2);
        const Num chance =
            Chance::ChanceForMissing(GetN(KeepMask::With3Values(in_.dice, a, b, c, 2).Held()), missing);
        best.Offer(chance * 40, chance, {a, b, c});
      }
    }
  }
  const auto [a, b, c] = best.candidate;
  Write(row, best.rating, KeepMask::With3Values(in_.dice, a, b, c, 2));
  Log("Evaluate_Three_Pairs", detail::FacesText({a, b, c}), best.rating, best.chance);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Three_Of_A_Kind(Row& row) {
  const Row* smallStreet = Find(CategoryType::Small_Street);
  // A roll that already scores as a small street makes three alike less attractive further down.
  const bool streetScores = smallStreet != nullptr && Points(*smallStreet) > 0;
  detail::BestOf<Num, int32_t> best;
  for (int32_t f = 1; f <= 6; ++f) {
    const int32_t n = N(f);
    if (n < 1) continue;
    // Leave all alike to Quintra and four alike to Four_Of_A_Kind while those are open.
    if (n == s_.diceCount && !s_.Quintra_done) continue;
    if (n == 4 && !s_.Four_Of_A_Kind_done) continue;
    // Three 4s start at 4 + 15 = 19; the count's share stops at 25. The factors below multiply, so
    // several of them compound.
    Num value = Int(f + std::min(5 * n, 25));
    if (s_.UpperFinished(f)) value = value * (f <= 3 ? Traits::kFactor0_6 : Traits::kFactor0_9);
    if (!s_.Four_Of_A_Kind_done) value = value * Traits::kFactor1_1;
    if (!s_.Quintra_done) value = value * Traits::kFactor1_03;
    if (!s_.Chance_done) value = value * Traits::kFactor1_05;
    if (streetScores) value = value * Traits::kFactor0_9;
    const Num chance =
        n >= 3 ? Int(1) : (n == 2 ? Chance::GetChance(GetN(2)) : Chance::GetChanceFor2Identical(4, s_.turnsLeft));
    best.Offer(value * chance, chance, f);
  }
  WriteBestFace(row, "Evaluate_Three_Of_A_Kind", best);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Four_Of_A_Kind(Row& row) {
  detail::BestOf<Num, int32_t> best;
  for (int32_t f = 1; f <= 6; ++f) {
    const int32_t n = N(f);
    if (n < 1) continue;
    // The sum grows with the rows still open for this face. Three 5s with Fives, Quintra and
    // Chance open give 20 + 10 + 3 + 5 + 10 = 48, and 51.5 after the next step.
    int32_t whole = 4 * f;
    if (!s_.UpperFinished(f)) whole += 10;
    if (!s_.Quintra_done) whole += 3;
    if (!s_.Chance_done) whole += 5;
    if (n == 3) whole += 10;
    // The division happens in Num and adds 3.5; plain integers would add 3.
    const Num value = Int(whole) + Int(7) / 2;
    Num chance = Int(1);
    // Four or more alike match no branch and keep the chance of 1.
    if (n == 3)
      chance = Chance::GetChance(GetN(3));
    else if (n == 2)
      chance = Chance::GetChanceFor2Identical(s_.diceCount - 2, s_.turnsLeft);
    else if (n == 1)
      chance = Chance::GetChance(GetN(1), 3);
    best.Offer(value * chance, chance, f);
  }
  WriteBestFace(row, "Evaluate_Four_Of_A_Kind", best);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Two_Tripples(Row& row) {
  detail::BestOf<Num, FacePair> best;
  detail::ForEachOrderedPair([&](int32_t a, int32_t b) {
    const int32_t missing = Missing(a, 3) + Missing(b, 3);
    // Only the missing dice count as thrown, not all the free ones. Three 6s and two 5s with
    // turnsLeft 2 miss one die, so two throws give 11/36 of 33, about 10.1.
    const Num chance = Chance::ChanceForMissing(s_.turnsLeft * missing, missing);
    best.Offer(chance * (3 * (a + b)), chance, {a, b});
  });
  WriteBestPair(row, "Evaluate_Two_Tripples", best);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Full_House(Row& row) {
  const int32_t big = s_.diceCount == 6 ? 4 : 3;
  detail::BestOf<Num, FacePair> best;
  // t makes the larger group, p the pair.
  detail::ForEachOrderedPair([&](int32_t t, int32_t p) {
    const int32_t missing = Missing(t, big) + Missing(p, 2);
    // Two pairs among five dice can be completed by either face, so turnsLeft 1 gives 1/3 of 25,
    // about 8.3. Three alike and a single die wait for one face: 1/6 of 25, about 4.2.
    Num chance = Int(1);
    if (missing == 1)
      chance = N(t) >= 3 || N(p) >= 3 ? Chance::GetChance(s_.turnsLeft) : Chance::GetChance2(s_.turnsLeft);
    else if (missing >= 2)
      chance = Chance::GetChance(s_.turnsLeft * missing, missing);
    best.Offer(chance * 25, chance, {t, p});
  });
  WriteBestPair(row, "Evaluate_Full_House", best);
}

// Every face from..to once: the row's fixed points, weighted by the chance to throw the
// faces still missing.
template <class Traits>
void Evaluator<Traits>::RateFaceRange(Row& row, int32_t from, int32_t to, std::string_view operation) {
  const FaceList list = FacesShown(in_.dice, from, to);
  // No face of the range is shown: the score stays at the 0 set by RateRows and the hold mask is
  // left as it was.
  if (list.size == 0) return;
  const KeepMask keep = KeepMask::WithValueList(in_.dice, list);
  // Dice 1 2 3 4 4 for the range 1 to 5 hold one 4 and throw the other. One face is missing, so
  // with turnsLeft 1 a PossibleScore of 30 is weighted to 5.
  const Num chance = Chance::ChanceForMissing(GetN(keep.Held()), to - from + 1 - list.size);
  const Num score = chance * Access::PossibleScore(row);
  Write(row, score, keep);
  Log(operation, GetStreetString(list), score, chance);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Street_xTox(Row& row, int32_t from, int32_t to) {
  RateFaceRange(row, from, to, "Evaluate_Street_xTox");
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Small_Street(Row& row) {
  FaceList chosen;
  // Tries the runs 1-4, 2-5 and 3-6, and only a longer list replaces the choice. Dice 1 1 3 4 4
  // refuse 1 3 4 because of the end face and settle on 3 4 from the second run.
  for (int32_t low = 1; low <= 3; ++low) {
    const FaceList list = FacesShown(in_.dice, low, low + 3);
    // A street that is not complete yet is not built on its end faces.
    const bool usable = list.size == 4 || (!list.Contains(1) && !list.Contains(6));
    if (list.size > chosen.size && usable) chosen = list;
  }
  // Happens when only 1s and 6s are shown, for example; the row then keeps its score of 0.
  if (chosen.size == 0) return;
  const KeepMask keep = KeepMask::WithValueList(in_.dice, chosen);
  const int32_t n = GetN(keep.Held());
  Num chance = Int(1);
  Num score{};
  if (chosen.size == 4) {
    // The run 2-3-4-5 is worth more because it can still grow at both ends into a large street.
    score = Int(chosen[0] == 2 ? GOOD_STREET : BAD_STREET);
  } else if (chosen.size == 1) {
    chance = Chance::GetChance(n, 3);
    score = chance * VERY_BAD_STREET_TRY;
  } else if (chosen.size == 3 && chosen[1] == chosen[0] + 1 && chosen[2] == chosen[1] + 1) {
    // 2-3-4 or 3-4-5: open at both ends.
    chance = Chance::GetChance2(n);
    score = chance * GOOD_STREET_TRY;
  } else {
    // Three faces with a gap, such as 2 3 5, wait for one face; two faces wait for two dice. With
    // five dice and turnsLeft 1, 2 3 5 gives 11/36 of 20, about 6.1, while 2 3 4 gives 5/9 of 30,
    // about 16.7.
    chance = chosen.size == 3 ? Chance::GetChance(n) : Chance::GetChance(n, 2);
    score = chance * BAD_STREET_TRY;
  }
  Write(row, score, keep);
  Log("Evaluate_Small_Street", GetStreetString(chosen), score, chance);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Large_Street(Row& row) {
  FaceList list = FacesShown(in_.dice, 1, 5);
  const FaceList high = FacesShown(in_.dice, 2, 6);
  // Equal lengths keep the run 1 to 5.
  if (high.size > list.size) list = high;
  if (list.size == 0) return;
  bool consecutive = true;
  // Stays true for a single face, but lists shorter than three are worth 10 whatever this says.
  for (int32_t i = 1; i < list.size; ++i) consecutive = consecutive && list[i] == list[i - 1] + 1;
  const int32_t value = list.size < 3 ? 10 : (consecutive ? 40 : 20);
  const KeepMask keep = KeepMask::WithValueList(in_.dice, list);
  const int32_t n = GetN(keep.Held());
  Num chance = Int(1);
  // Only 2-3-4-5 can be completed by two faces, 1 or 6. With five dice and turnsLeft 1 it gives
  // 1/3 of 40, about 13.3, while 1 2 4 5 gives 1/6 of 20, about 3.3. Five faces skip both branches
  // and stay certain.
  if (list.size == 4)
    chance = consecutive && list[0] == 2 ? Chance::GetChance2(n) : Chance::GetChance(n);
  else if (list.size < 4)
    chance = Chance::GetChance(n, 5 - list.size);
  const Num score = chance * value;
  Write(row, score, keep);
  Log("Evaluate_Large_Street", GetStreetString(list), score, chance);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Quintra(Row& row) {
  detail::BestOf<Num, int32_t> best;
  // From the high face down, so a tie keeps the higher face.
  for (int32_t f = 6; f >= 1; --f) {
    const int32_t n = N(f);
    if (n < 1) continue;
    // All dice must match, six in the six-dice game. Four alike among five with turnsLeft 1 give
    // 1/6 of 50, about 8.3.
    const Num chance = Chance::ChanceForMissing(GetN(n), s_.diceCount - n);
    best.Offer(chance * 50, chance, f);
  }
  WriteBestFace(row, "Evaluate_Quintra", best);
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Chance(Row& row) {
  const int32_t high = N(4) + N(5) + N(6);
  // Each die showing 3 or less, which is thrown again, adds the average throw of 3.5; the held
  // high dice add nothing. Two high dice among five give 10.5.
  const Num value = Int(7) / 2 * (s_.diceCount - high);
  int32_t runningMax = 1;
  bool upperStillOpen = false;
  for (int32_t f = 1; f <= 6; ++f) {
    // Looks at faces shown at least as often as each smaller face. For 2 2 5 5 6 these are 2 and
    // 5, so an open Sixes row does not matter, but an open Twos or Fives row cuts the score to a
    // hundredth.
    if (N(f) < runningMax) continue;
    runningMax = N(f);
    upperStillOpen = upperStillOpen || !s_.UpperFinished(f);
  }
  // Chance is the last resort while the roll still serves another row.
  const Num score = !s_.Three_Of_A_Kind_done || upperStillOpen ? value / 100 : value;
  Write(row, score, KeepMask::WithValueGreaterThan(in_.dice, 3));
  Log("Evaluate_Chance", "", score, Int(1));
}

template <class Traits>
void Evaluator<Traits>::Evaluate_Poker(Row& row) {
  // Rated like a street over the whole range: one die per face is held, duplicates are thrown
  // again, and each absent face counts as missing.
  RateFaceRange(row, 1, 6, "Evaluate_Poker");
}

}  // namespace Sim::eva

/*
 * Works out what a roll is worth in a given row under the match's rule options. The dice are first
 * reduced to a count per face and a sum, and the rules read those counts, so apart from the first
 * die's face the order of the dice does not matter. GetPointsForCategory picks the rule by row
 * kind; a pattern that is not met scores 0. Several rules choose by option between the row's fixed
 * points and a value taken from the dice.
 */
#include "sim/scoring.h"

#include <algorithm>
#include <array>

namespace Sim {
namespace {

constexpr int32_t kFaces = 6;

// What every rule reads: dice per face and the sum of the counted dice.
struct DiceCounts {
  int32_t diceCount = 0;            // dice the rules expect (0..6)
  std::array<int32_t, 7> n{};       // n[f]: counted dice showing face f
  int32_t sum = 0;
  int32_t firstFace = 0;            // face of the first counted die, 0 when not a face
};

DiceCounts Count(std::span<const int32_t> dice, int32_t settingsDiceCount) {
  DiceCounts c;
  c.diceCount = Roll::ClampCount(settingsDiceCount);
  // Entries beyond the rule's dice are ignored: with five dice the sixth entry of a roll adds
  // nothing. A shorter span is counted as far as it goes.
  const size_t counted = std::min(dice.size(), static_cast<size_t>(c.diceCount));
  for (size_t i = 0; i < counted; ++i) {
    const int32_t face = Roll::Face(dice[i]);
    // An entry without a face adds nothing, but it still uses up one of the counted positions.
    if (face < 1 || face > kFaces) continue;
    if (i == 0) c.firstFace = face;
    ++c.n[static_cast<size_t>(face)];
    c.sum += face;
  }
  return c;
}

// Searches downwards, so with 3,3,6,6 and atLeast 2 the result is 6. 0 means no face qualifies.
int32_t HighestFaceWithAtLeast(const DiceCounts& c, int32_t atLeast) {
  for (int32_t f = kFaces; f >= 1; --f)
    if (c.n[static_cast<size_t>(f)] >= atLeast) return f;
  return 0;
}

// Searches upwards and returns 0 for none; an exceptFace of 0 excludes nothing.
int32_t FaceWithExactly(const DiceCounts& c, int32_t exactly, int32_t exceptFace) {
  for (int32_t f = 1; f <= kFaces; ++f)
    if (f != exceptFace && c.n[static_cast<size_t>(f)] == exactly) return f;
  return 0;
}

// How many groups of `size` alike a face gives: with diffPairs each face at most one
// (of exactly `size` dice, or of at least that many when `atLeast`), else n / size.
int32_t GroupsOfFace(int32_t n, int32_t size, bool diffPairs, bool atLeast) {
  // Four alike with size 2 make two groups here. With diffPairs they make one when atLeast is set
  // and none when exactly two are asked for.
  if (!diffPairs) return n / size;
  return (atLeast ? n >= size : n == size) ? 1 : 0;
}

int32_t TwoPairs(const DiceCounts& c, int32_t fixed, const RuleOptions& o) {
  // Pairs come in ascending face order, so the last two held are the two largest.
  int32_t pairs = 0;
  // For 2,2,3,3,5,5 the values 4, 6 and 10 pass through, leaving larger 10 and smaller 6, so 16
  // points. Without diffPairs four fives fill both and give 20.
  int32_t larger = 0;
  int32_t smaller = 0;
  for (int32_t f = 1; f <= kFaces; ++f) {
    const int32_t k = GroupsOfFace(c.n[static_cast<size_t>(f)], 2, o.settings_diffPairs != 0, true);
    for (int32_t i = 0; i < k; ++i) {
      smaller = larger;
      larger = 2 * f;
      ++pairs;
    }
  }
  if (pairs < 2) return 0;
  return o.settings_2pair == 1 ? fixed : larger + smaller;
}

int32_t ThreePairs(const DiceCounts& c, int32_t fixed, const RuleOptions& o) {
  int32_t pairs = 0;
  int32_t value = 0;
  for (int32_t f = 1; f <= kFaces; ++f) {
    // With diffPairs a face must show exactly twice. Without it 2,2,4,4,4,4 holds three pairs,
    // worth 4 + 16 = 20. Five dice never reach three pairs.
    const int32_t k = GroupsOfFace(c.n[static_cast<size_t>(f)], 2, o.settings_diffPairs != 0, false);
    pairs += k;
    value += k * 2 * f;
  }
  if (pairs < 3) return 0;
  return o.settings_3pair == 1 ? fixed : value;
}

int32_t TwoTriples(const DiceCounts& c, const RuleOptions& o) {
  int32_t triples = 0;
  for (int32_t f = 1; f <= kFaces; ++f)
    triples += GroupsOfFace(c.n[static_cast<size_t>(f)], 3, o.settings_diffPairs != 0, false);
  return triples >= 2 ? c.sum : 0;
}

int32_t OfAKind(const DiceCounts& c, int32_t x, bool scoresSum) {
  const int32_t face = HighestFaceWithAtLeast(c, x);
  if (face == 0) return 0;
  // For 4,4,4,2,6 and x 3 this is 20 as a sum, otherwise 12. Dice of the face beyond x count only
  // in the sum.
  return scoresSum ? c.sum : x * face;
}

int32_t FullHouse(const DiceCounts& c, int32_t fixed, const RuleOptions& o) {
  // Six dice need four and two alike, so three and three is no full house. Counts are exact: five
  // alike score 0 with five dice.
  const int32_t big = c.diceCount == 6 ? 4 : 3;
  const int32_t bigFace = FaceWithExactly(c, big, 0);
  if (bigFace == 0 || FaceWithExactly(c, 2, bigFace) == 0) return 0;
  return o.settings_fullhouse == 1 ? fixed : c.sum;
}

int32_t LongestRun(const DiceCounts& c) {
  int32_t longest = 0;
  int32_t run = 0;
  for (int32_t f = 1; f <= kFaces; ++f) {
    // A missing face restarts the run: 1,2,3,5,6 has runs of three and two, so the longest is 3.
    run = c.n[static_cast<size_t>(f)] > 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

bool AllFacesPresent(const DiceCounts& c, int32_t from, int32_t to) {
  for (int32_t f = from; f <= to; ++f)
    if (c.n[static_cast<size_t>(f)] < 1) return false;
  return true;
}

int32_t Street(const DiceCounts& c, int32_t fixed, const RuleOptions& o, bool large) {
  // With street_is_1to5 the small street is 1 to 5 and the large one 2 to 6. Otherwise any run of
  // four or five faces will do, so 1,2,3,4,6 is a small street only in this second mode.
  const bool fits = o.street_is_1to5 == 1 ? (large ? AllFacesPresent(c, 2, 6) : AllFacesPresent(c, 1, 5))
                                          : LongestRun(c) >= (large ? 5 : 4);
  return fits ? fixed : 0;
}

int32_t Quintra(const DiceCounts& c, const RuleOptions& o) {
  // The first die's face must fill the full expected count, so a missing or faceless die rules the
  // row out.
  if (c.firstFace == 0 || c.n[static_cast<size_t>(c.firstFace)] != c.diceCount) return 0;
  // Five fours give 4 x 5 + 50 = 70. Neither this nor the flat value below uses the row's own
  // possible score.
  if (o.settings_quintra == 1) return c.firstFace * c.diceCount + 50;
  return c.diceCount == 6 ? 100 : 50;
}

int32_t Poker(const DiceCounts& c, int32_t fixed) {
  // Six faces once each take six dice, so with five the row scores 0.
  for (int32_t f = 1; f <= kFaces; ++f)
    if (c.n[static_cast<size_t>(f)] != 1) return 0;
  return fixed;
}

}  // namespace

int32_t GetPointsForCategory(CategoryType type, int32_t possibleScore, std::span<const int32_t> dice,
                             const RuleOptions& options) {
  const DiceCounts c = Count(dice, options.settings_diceCount);
  // A marker where fixed points belong must not write a negative score.
  const int32_t fixed = std::max(possibleScore, 0);
  const auto t = static_cast<int32_t>(type);
  switch (type) {
    case CategoryType::Aces:
    case CategoryType::Twos:
    case CategoryType::Threes:
    case CategoryType::Fours:
    case CategoryType::Fives:
    // The kind's number doubles as the face: three fours in Fours give 4 x 3 = 12.
    case CategoryType::Sixes: return t * c.n[static_cast<size_t>(t)];
    case CategoryType::One_Pair: {
      const int32_t face = HighestFaceWithAtLeast(c, 2);
      if (face == 0) return 0;
      return options.settings_1pair == 1 ? fixed : 2 * face;
    }
    case CategoryType::Two_Pairs: return TwoPairs(c, fixed, options);
    case CategoryType::Three_Of_A_Kind: return OfAKind(c, 3, options.settings_drilling == 1);
    case CategoryType::Four_Of_A_Kind: return OfAKind(c, 4, options.settings_vierling == 1);
    case CategoryType::Full_House: return FullHouse(c, fixed, options);
    case CategoryType::Small_Street: return Street(c, fixed, options, false);
    case CategoryType::Large_Street: return Street(c, fixed, options, true);
    case CategoryType::Quintra: return Quintra(c, options);
    case CategoryType::Chance: return c.sum;
    case CategoryType::Three_Pairs: return ThreePairs(c, fixed, options);
    case CategoryType::TwoTripples: return TwoTriples(c, options);
    case CategoryType::Poker: return Poker(c, fixed);
    // These rows take no points from dice. They are listed instead of using a default, so a
    // compiler that checks enum switches can point out a new kind.
    case CategoryType::None:
    case CategoryType::Bonus:
    case CategoryType::Total:
    case CategoryType::SubTotal: return 0;
  }
  // Reached for a number cast to CategoryType that matches none of the cases.
  return 0;
}

int32_t GetPointsForCategory(const Category& row, const Roll& roll, const RuleOptions& options) {
  return GetPointsForCategory(row.Type, row.PossibleScore, roll.dice, options);
}

}  // namespace Sim

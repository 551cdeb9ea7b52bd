/*
 * Maps enum values to fixed text and gives an empty string, not a null pointer, for a number that
 * has no name.
 */
#include "sim/enums.h"

namespace Sim {

const char* CategoryTypeName(CategoryType type) {
  // Indexed by the enum's number, so the order must match CategoryType: Poker is 19 and sits at
  // index 19.
  static constexpr const char* kNames[kCategoryTypeCount] = {
      "None",     "Aces",          "Twos",          "Threes",          "Fours",           "Fives",
      "Sixes",    "Bonus",         "One_Pair",      "Two_Pairs",       "Three_Of_A_Kind", "Four_Of_A_Kind",
      "Full_House", "Small_Street", "Large_Street", "Quintra",         "Chance",          "Three_Pairs",
      "TwoTripples", "Poker",       "Total",         "SubTotal",
  };
  const auto i = static_cast<int32_t>(type);
  return IsValidCategoryType(i) ? kNames[i] : "";
}

const char* EndStateName(EndState state) {
  switch (state) {
    case EndState::None: return "None";
    case EndState::Win: return "Win";
    case EndState::Lost: return "Lost";
    case EndState::Draw: return "Draw";
  }
  return "";
}

}  // namespace Sim

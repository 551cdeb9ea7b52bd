#pragma once
// Which icon the play screen draws for a row; the pictures themselves are scene values.
#include <cstdint>

enum class RowPicture : int32_t {
  None,
  Aces,
  Twos,
  Threes,
  Fours,
  Fives,
  Sixes,
  One_Pair,
  Two_Pairs,
  Three_Of_A_Kind,
  Four_Of_A_Kind,
  Full_House,
  Fuller_House,  // the six-dice full house
  Small_Street,
  Large_Street,
  Quintra,
  Chance,
  Three_Pairs,
  TwoTripples,
  Poker,
};

#pragma once
// The enumerations every part of the game shares; their numbers travel in commands,
// settings blocks and saved games, so they never change.
#include <cstdint>

namespace Sim {

enum class CategoryType : int32_t {
  None = 0,
  Aces = 1,
  Twos = 2,
  Threes = 3,
  Fours = 4,
  Fives = 5,
  Sixes = 6,
  Bonus = 7,
  One_Pair = 8,
  Two_Pairs = 9,
  Three_Of_A_Kind = 10,
  Four_Of_A_Kind = 11,
  Full_House = 12,
  Small_Street = 13,
  Large_Street = 14,
  Quintra = 15,
  Chance = 16,
  Three_Pairs = 17,
  TwoTripples = 18,
  Poker = 19,
  Total = 20,
  SubTotal = 21,
};
inline constexpr int32_t kCategoryTypeCount = 22;
constexpr bool IsValidCategoryType(int32_t v) { return v >= 0 && v < kCategoryTypeCount; }
// The CategoryType name ("Aces", "SubTotal"); "" for a number outside the enumeration.
const char* CategoryTypeName(CategoryType type);

enum class Section : int32_t { Upper = 0, Lower = 1 };
constexpr bool IsValidSection(int32_t v) { return v == 0 || v == 1; }

enum class EndState : int32_t { None = 0, Win = 1, Lost = 2, Draw = 3 };
const char* EndStateName(EndState state);

enum class EndReason : int32_t { Normal = 0, Timeout = 1, Quit = 2 };

enum class TurnStatus : int32_t { Inactive = 0, Active = 1, Rolling = 2, Resolving = 3 };

enum class TurnType : int32_t { Play = 0, Countdown = 1 };

enum class TurnEndReason : int32_t { Time = 0, Skip = 1, Play = 2, Resolved = 3, Disconnect = 4 };

// Flags of the computer opponent's planner world state.
enum class GOAPWorldState : int64_t { Root = 1, Rolling = 2, Rolled = 4, Committing = 8, Committed = 16 };

}  // namespace Sim

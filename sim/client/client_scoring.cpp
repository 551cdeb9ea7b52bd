/*
 * Copies the faces of a client roll, without their kept flags, into a fixed array for the shared
 * scoring; dice past kMaxDice are dropped.
 */
#include "sim/client/client_scoring.h"

#include <array>

#include "sim/scoring.h"

int32_t GetPointsForCategory(const Category& row, const Roll& roll, const Sim::RuleOptions& options) {
  std::array<int32_t, Sim::Roll::kMaxDice> faces{};
  size_t n = 0;
  for (const RollDice& die : roll.dice) {
    if (n == faces.size()) break;
    faces[n++] = die.value;
  }
  return Sim::GetPointsForCategory(row.type, row.possibleScore, std::span<const int32_t>(faces.data(), n), options);
}

/*
 * Checks a roll given as plain integers against the dice count of the rules and copies it, signs
 * intact, into a six-slot array.
 */
#include "app/quintra_sim/dice_input.h"

#include <string>

#include "app/quintra_sim/usage_error.h"

namespace quintra_sim {

std::array<int32_t, 6> CheckedDice(std::span<const int32_t> dice, int32_t diceCount) {
  if (dice.size() != static_cast<size_t>(diceCount)) {
    throw UsageError("the rules use " + std::to_string(diceCount) + " dice, not " + std::to_string(dice.size()));
  }
  // With five dice the sixth slot stays 0, a value no checked die can have.
  std::array<int32_t, 6> values{};
  for (size_t i = 0; i < dice.size(); ++i) {
    const int32_t face = dice[i] < 0 ? -dice[i] : dice[i];
    if (face < 1 || face > 6) throw UsageError("die " + std::to_string(dice[i]) + " is not a face 1..6");
    values[i] = dice[i];
  }
  return values;
}

}  // namespace quintra_sim

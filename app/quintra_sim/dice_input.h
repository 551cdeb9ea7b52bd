#pragma once
// Dice as the tool reads them: one value per die of the cup, a face 1..6, or a kept
// face negated.
#include <array>
#include <cstdint>
#include <span>

namespace quintra_sim {

// Throws UsageError unless there is one valid value per die.
std::array<int32_t, 6> CheckedDice(std::span<const int32_t> dice, int32_t diceCount);

}  // namespace quintra_sim

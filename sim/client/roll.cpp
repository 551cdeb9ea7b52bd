/*
 * Turns signed values into dice and derives their totals. Both constructors pass through the span
 * one, which ends in Calc; code that changes dice later must call Calc again.
 */
#include "sim/client/roll.h"

#include <algorithm>

namespace {

// Any count other than 6 means five dice.
size_t DiceOf(int32_t diceCount) { return diceCount == 6 ? 6 : 5; }

}  // namespace

Roll::Roll(const Sim::Roll& simulationRoll, int32_t diceCount) : Roll(simulationRoll.dice, diceCount) {
  // Set after the delegated constructor, which leaves sample at 0.
  sample = simulationRoll.sample;
}

Roll::Roll(std::span<const int32_t> signedValues, int32_t diceCount) {
  const size_t n = std::min(DiceOf(diceCount), signedValues.size());
  for (size_t i = 0; i < n; ++i) dice.emplace_back(signedValues[i]);
  Calc();
}

void Roll::Calc() {
  diceSum = 0;
  valCount.fill(0);
  for (const RollDice& die : dice) {
    if (die.value < 1 || die.value > 6) continue;
    diceSum += die.value;
    ++valCount[static_cast<size_t>(die.value)];
  }
}

std::string Roll::ToString() const {
  std::string text = "Dices: ";
  for (const RollDice& die : dice) text += std::to_string(die.value) + " / ";
  return text;
}

#pragma once
// The roll the client shows: five or six dice with their counts, built from the
// simulation's roll or from the dice cup.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sim/client/client_rules.h"
#include "sim/client/roll_dice.h"
#include "sim/roll.h"

class Roll {
 public:
  int32_t sample = 0;  // the recorded throw to replay
  std::vector<RollDice> dice;
  int32_t diceSum = 0;
  std::array<int32_t, 7> valCount{};  // valCount[f]: dice showing face f

  // The first diceCount (5, or 6 when it is 6) values, a kept die negated.
  explicit Roll(const Sim::Roll& simulationRoll, int32_t diceCount = ClientRules::Current().settings_diceCount);
  explicit Roll(std::span<const int32_t> signedValues, int32_t diceCount = ClientRules::Current().settings_diceCount);

  // diceSum and valCount from the dice; a face outside 1..6 adds to neither.
  void Calc();
  const std::vector<RollDice>& GetDices() const { return dice; }
  std::string ToString() const;
};

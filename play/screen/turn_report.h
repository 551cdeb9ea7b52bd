#pragma once
// Whose turn the running match is in and what the play screen offers in it, for a
// driver that plays by taps: it rolls by the roll button and writes by a bubble's name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace play {

struct TurnReport {
  enum class Who { Me, Person, Computer };
  int32_t seat = 0;  // the card's column, from 1
  Who who = Who::Person;
  int32_t rollsLeft = 0;
  // Node names of the bubbles shown ("Bubble_Aces_R"), top row first.
  std::vector<std::string> bubbles;
};

// Nothing while no play turn runs (no match, its start, its end).
std::optional<TurnReport> ReportTurn();

// "SEAT WHO ROLLS_LEFT [BUBBLE ...]", WHO one of me, person, computer.
std::string FormatTurnReport(const TurnReport& report);

// The seats of the running match as the card names them, one line each by column:
// "SEAT WHO NAME". Empty without a match.
std::string ReportSeats();

}  // namespace play

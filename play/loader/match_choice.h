#pragma once
// A local match chosen without the setup screen (the program's --match and --mode): the
// choice is stored in the settings as the game setup stores it, and the match starts
// through the setup's own call.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/headless/match_spec.h"

struct MatchChoice {
  Sim::Headless::MatchSpec seats;  // seats and computer level
  int32_t mode = 0;                // rule mode 0..3

  // Reads seat words and a mode; the fault, or "" when they read. At least one seat is a person's.
  static std::string Parse(const std::vector<std::string>& words, int32_t mode, MatchChoice& out);
  // Seat kinds, level, rule mode and a fresh saved-game slot into the settings.
  void Store() const;
};

// The main menu steps aside and the loader starts the stored match (new or continued).
void StartLocalMatch(bool cont);

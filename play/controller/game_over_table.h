#pragma once
// What the game-over popup says for how the match ended and how the own seat did.
#include <cstdint>
#include <string_view>

#include "shell/sounds.h"
#include "sim/enums.h"

struct GameOverEntry {
  std::string_view headline;  // text keys; "" for none
  std::string_view text;
  Sounds sound = Sounds::Win;
  Sim::EndState result = Sim::EndState::None;  // for the statistics: Win, Lost or Draw
  bool successHaptic = false;
};

GameOverEntry GameOverTableEntry(Sim::EndReason reason, Sim::EndState own, int32_t playerCount);

#pragma once
// The computer seats' use of the move evaluator, for the seat of the current turn at the
// match's level.
#include <cstdint>

#include "sim/category.h"
#include "sim/frame_fwd.h"
#include "sim/roll.h"

namespace Sim {

struct AI {
  // The evaluator's row for the current turn's roll after roll number numRoll: the row to
  // aim at after roll 1 or 2, the row to write after roll 3. Brings the roll's counts up
  // to date and leaves the ratings in the card's rows.
  static Category Evaluate(Frame& frame, int32_t numRoll);
  // Holds the dice the evaluator advises for the turn's roll count (kept dice become
  // negative in the frame, all others positive) and returns a copy of the turn's roll.
  static Sim::Roll Start(Frame& frame);
};

}  // namespace Sim

#pragma once
// The simulation's move evaluator: plays the computer seats, identically on every peer.
#include <cstdint>
#include <span>

#include "platform/lockstep/player_ref.h"
#include "sim/category.h"
#include "sim/eva/eva_input.h"
#include "sim/frame_fwd.h"
#include "sim/roll.h"
#include "sim/rule_options.h"

namespace Sim {

class Eva {
 public:
  // Rates the actor's open rows (each row's Rating is overwritten) and returns a copy of
  // the row to aim at after roll 1 or 2 (hold the dice of its Rating.keep) or the row to
  // write after roll 3; an all-zero row of kind None when there is none. kiLevel 0 always
  // aims at the alternative, 1 tosses draw(1, 100), 2 always aims at the best row.
  static Category Evaluate(std::span<Category> rows, int32_t actorId, int32_t numRoll, const Roll& roll,
                           const RuleOptions& options, int32_t kiLevel, const eva::RandomDraw& draw);

  // The same on the frame: the card's rows, the actor of the player slot, the match
  // settings' options and KILevel, and the level-1 coin from the frame's random source.
  // A slot without a seat gets kind None and leaves the rows alone.
  static Category Evaluate(Frame& frame, int32_t numRoll, const Roll& roll, lockstep::PlayerRef player);
};

}  // namespace Sim

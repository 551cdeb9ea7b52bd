#pragma once
// The driver of the computer seats. It plays inside the simulation, the same on every
// peer, through the same events and signals as a human's commands, and never sends a
// command. A turn: roll at once; then, each time every view has shown the last roll and
// the think time has passed, roll again keeping the dice the evaluator advises, and after
// the third roll write the evaluator's row with the points the roll scores there.
#include <cstdint>

#include "platform/core/fixed_point.h"
#include "platform/lockstep/entity_ref.h"
#include "sim/category.h"
#include "sim/frame_fwd.h"
#include "sim/roll.h"

namespace Sim {

struct BotHelper {
  // A draw low..high inclusive from the frame's random source.
  static int32_t random2(Frame& frame, int32_t low, int32_t high);
  // The think time after a roll that drew that many dice: a third of a second locally;
  // online one second when nothing was drawn, else one or two seconds plus half a second
  // per die.
  static core::FP GetBotWait(Frame& frame, int32_t diceCount);
  // One step for a computer seat whose turn is active; acts at most once per verified step.
  static void UpdateBot(Frame& frame, lockstep::EntityRef seat);
  // The turn's first roll: every die drawn.
  static void Roll(Frame& frame);
  // A later roll: the dice negative in keep stay, the others are drawn.
  static void Roll(Frame& frame, const Sim::Roll& keep);
  static void Commit(Frame& frame, const Category& row, int32_t points);
};

}  // namespace Sim

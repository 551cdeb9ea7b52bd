#pragma once
// How a scripted person plays a turn of their seat, the same for a phone without a
// screen and for the game's self-play: roll three times keeping the dice the best-move
// hint advises, then write the hint's row with the points the client computes.
#include <variant>

#include "platform/core/random.h"
#include "sim/commands.h"
#include "sim/game.h"
#include "sim/rule_options.h"

namespace Sim::Headless {

using HumanMove = std::variant<std::monostate, PlayCommand, CommitCommand>;

// The seat's actor id of a human player slot; -1 when it has none (or is a computer's).
int32_t HumanActorId(const Frame& frame, lockstep::PlayerRef player);
// The move for the current turn, which must be a human seat's at rest (Play, Active, not
// working). The random source gives the recorded throw's number and the free dice's values.
HumanMove NextHumanMove(const Frame& frame, const RuleOptions& options, core::Random& random);

}  // namespace Sim::Headless

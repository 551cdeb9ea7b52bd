#pragma once
// What the simulation checks before it takes the current player's roll or commit, the
// same on every peer: a modified phone can neither roll a fourth time, keep dice it was
// not shown, nor write points the roll does not score or into a row that is closed.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/lockstep/player_ref.h"
#include "sim/command_data.h"
#include "sim/frame_fwd.h"

namespace Sim {

inline constexpr int32_t kMaxRolls = 3;

// Nothing when the roll may be taken, else why not. A roll needs fewer than three rolls
// made in the turn and a value for every die; a kept die must show the face the turn's
// roll shows there, so nothing can be kept before the turn's first roll.
std::optional<std::string> CheckRoll(const Frame& frame, const PlayCommandData& data);

// Nothing when the commit may be taken, else why not. A commit needs a roll made in the
// turn; its row must be a selectable row of the card that the seat has not finished (the
// forced row when rows go from the top), and its points what the roll scores there.
std::optional<std::string> CheckCommit(const Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data);

}  // namespace Sim

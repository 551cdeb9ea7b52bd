#pragma once
// A roll or a commit the turn flow takes, from a command or from the computer driver:
// the view's event first, then the signal that carries it out, so every source yields the
// same event order.
#include "platform/lockstep/player_ref.h"
#include "sim/command_data.h"
#include "sim/frame_fwd.h"

namespace Sim {

void AcceptRoll(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data);
void AcceptCommit(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data);

}  // namespace Sim

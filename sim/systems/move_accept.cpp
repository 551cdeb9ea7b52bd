/*
 * Raises the view event and then the signal for one move; nothing is checked here, so
 * CommandSystem runs CheckRoll or CheckCommit before it calls in.
 */
#include "sim/systems/move_accept.h"

#include "sim/events.h"
#include "sim/signals.h"

namespace Sim {

void AcceptRoll(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data) {
  FrameEvents::PlayCommandReceived(frame, player, data);
  FrameSignals::OnPlayCommandReceived(frame, player, data);
}

void AcceptCommit(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data) {
  FrameEvents::CommitCommandReceived(frame, player, data);
  FrameSignals::OnCommitCommandReceived(frame, player, data);
}

}  // namespace Sim

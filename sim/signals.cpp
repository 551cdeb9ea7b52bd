/*
 * Each raiser hands the frame a pointer to one interface method, through which the frame calls the
 * systems that implement that interface, with the raiser's arguments passed on.
 */
#include "sim/signals.h"

#include "sim/game.h"

namespace Sim::FrameSignals {

void OnPlayCommandReceived(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data) {
  frame.Signal(&ISignalOnPlayCommandReceived::OnPlayCommandReceived, player, data);
}

void OnCommitCommandReceived(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data) {
  frame.Signal(&ISignalOnCommitCommandReceived::OnCommitCommandReceived, player, data);
}

void OnDiceRolled(Frame& frame, lockstep::EntityRef seat, const PlayCommandData& data) {
  frame.Signal(&ISignalOnDiceRolled::OnDiceRolled, seat, data);
}

void OnCommit(Frame& frame, lockstep::EntityRef seat, const CommitCommandData& data) {
  frame.Signal(&ISignalOnCommit::OnCommit, seat, data);
}

// turn may refer to the frame's own current turn, as in PlaySystem::EndPlay; the by-value
// parameter gives the handler a copy that survives a reset.
void OnTurnEnded(Frame& frame, const TurnData& turn, TurnEndReason reason) {
  frame.Signal(&ISignalOnTurnEnded::OnTurnEnded, turn, reason);
}

void OnPlayerDisconnected(Frame& frame) { frame.Signal(&ISignalOnPlayerDisconnected::OnPlayerDisconnected); }

}  // namespace Sim::FrameSignals

#include "sim/systems/command_system.h"

#include <string>

#include "sim/commands.h"
#include "sim/systems/flow_log.h"
#include "sim/systems/move_accept.h"
#include "sim/systems/move_checks.h"

namespace Sim {
namespace {

void Ignore(const Frame& frame, std::string_view what, lockstep::PlayerRef player, const std::string& why) {
  FlowLog::Warning(frame, std::string(what) + " of slot " + std::to_string(player.Slot()) + " ignored: " + why);
}

}  // namespace

void CommandSystem::Update(Frame& frame) {
  const Globals& g = frame.Global();
  const TurnData& turn = g.CurrentTurn;
  // A decided match takes no more moves.
  if (g.GameOver || turn.Status != TurnStatus::Active || turn.Type != TurnType::Play) return;
  const lockstep::PlayerRef player = turn.Player;
  // A computer seat shares its slot with whichever phone holds that slot; only a human
  // seat's turn takes the slot's commands.
  const Actor* seat = frame.Get<Actor>(turn.Entity);
  const bool human = seat && !seat->IsBot && seat->Player == player;
  if (!human) {
    if (frame.GetCommandAs<PlayCommand>(player) || frame.GetCommandAs<CommitCommand>(player)) Ignore(frame, "move", player, "the turn is not a human seat's of that slot");
    return;
  }
  if (const auto* roll = frame.GetCommandAs<PlayCommand>(player)) {
    if (const auto why = CheckRoll(frame, roll->Data)) return Ignore(frame, "roll", player, *why);
    AcceptRoll(frame, player, roll->Data);
  } else if (const auto* commit = frame.GetCommandAs<CommitCommand>(player)) {
    if (const auto why = CheckCommit(frame, player, commit->Data)) return Ignore(frame, "commit", player, *why);
    AcceptCommit(frame, player, commit->Data);
  }
}

}  // namespace Sim

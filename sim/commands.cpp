#include "sim/commands.h"

#include "sim/components.h"
#include "sim/events.h"
#include "sim/game.h"

namespace Sim {

bool StatusCommand::Execute(Frame& frame, lockstep::PlayerRef sender) const {
  Actor* actor = frame.Get<Actor>(Data.entityRef);
  // A computer seat of the sender's slot is not the sender's to report for.
  if (!actor || sender.IsNone() || actor->Player != sender || actor->IsBot) return false;
  actor->Working = Data.working;
  FrameEvents::OnPlayerWorkingDone(frame, actor->id);
  return true;
}

namespace CommandSetup {

std::vector<std::unique_ptr<lockstep::CommandBase>> CreateCommands(const RuntimeConfig& /*config*/) {
  std::vector<std::unique_ptr<lockstep::CommandBase>> table;
  table.push_back(std::make_unique<PlayCommand>());
  table.push_back(std::make_unique<CommitCommand>());
  table.push_back(std::make_unique<StatusCommand>());
  return table;
}

}  // namespace CommandSetup
}  // namespace Sim

// The developer's self-play: this device's human seats play as the scripted player does,
// through the controller's sends, and the game-over popup confirms itself.
#include <type_traits>
#include <variant>

#include "platform/engine/engine.h"
#include "play/controller/game.h"
#include "shell/prefs.h"
#include "sim/headless/human_policy.h"

void Game::SelfPlay(const Sim::Frame& frame) {
  const Sim::TurnData& turn = frame.Global().CurrentTurn;
  if (working || pending || turn.Type != Sim::TurnType::Play || turn.Status != Sim::TurnStatus::Active ||
      turn.Working || !IsLocalSlot(turn.Player)) {
    return;
  }
  const Sim::Headless::HumanMove move = Sim::Headless::NextHumanMove(frame, Prefs::GetRuleOptions(), selfPlayRandom_);
  if (const auto* rollCommand = std::get_if<Sim::PlayCommand>(&move)) {
    ActivateZZZ();
    SendCommand(turn.Player, *rollCommand);
  } else if (const auto* commit = std::get_if<Sim::CommitCommand>(&move)) {
    SendCommit(static_cast<Sim::CategoryType>(commit->Data.category), commit->Data.points);
  }
}

#pragma once
// Carries out rolls and commits for the seat whose slot sent them, holds each step until
// every seat's view has shown it (the working handshake), hands seats whose player left
// to the computer and ends a resolved play.
#include <string_view>

#include "platform/lockstep/entity_ref.h"
#include "sim/game.h"
#include "sim/signals.h"

namespace Sim {

class PlaySystem final : public System, public ISignalOnPlayCommandReceived, public ISignalOnCommitCommandReceived {
 public:
  // Acts on verified frames only.
  void Update(Frame& frame) override;
  std::string_view Name() const override { return "PlaySystem"; }

  void OnPlayCommandReceived(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data) override;
  void OnCommitCommandReceived(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data) override;

  static void RollDice(Frame& frame, lockstep::EntityRef seat, const PlayCommandData& data);
  static void Commit(Frame& frame, lockstep::EntityRef seat, const CommitCommandData& data);
  // First hands every human seat whose player is no longer present to the computer; then
  // true while the room is not filled yet or some seat's view is still presenting.
  static bool CheckWorking(Frame& frame);
  static void EndPlay(Frame& frame);
};

}  // namespace Sim

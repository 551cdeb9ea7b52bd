#pragma once
// The turn state machine: opens the countdown before each turn, chooses the next seat,
// draws the dice of a roll, stores a commit and ends turns.
#include <cstdint>
#include <string_view>

#include "platform/lockstep/entity_ref.h"
#include "sim/game.h"
#include "sim/signals.h"

namespace Sim {

class TurnSystem final : public System,
                         public ISignalOnDiceRolled,
                         public ISignalOnCommit,
                         public ISignalOnTurnEnded {
 public:
  void OnInit(Frame& frame) override;
  std::string_view Name() const override { return "TurnSystem"; }

  void OnDiceRolled(Frame& frame, lockstep::EntityRef seat, const PlayCommandData& data) override;
  void OnCommit(Frame& frame, lockstep::EntityRef seat, const CommitCommandData& data) override;
  void OnTurnEnded(Frame& frame, TurnData turn, TurnEndReason reason) override;

  // The seat with the fewest finished rows, the lowest actor id on ties; offline seats
  // are skipped. False when some actor id below MaxPlayer has no seat yet.
  static bool HasNextTurn(Frame& frame, lockstep::EntityRef& next);
  static void ActivateTurn(Frame& frame, lockstep::EntityRef seat);
  // The first seat whose actor has the id, or none.
  static lockstep::EntityRef GetEntityByActorID(const Frame& frame, int32_t id);
};

}  // namespace Sim

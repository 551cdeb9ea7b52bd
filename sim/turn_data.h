#pragma once
// The record of one turn: the match's current turn, each seat's own record, and the copy
// every turn event carries. The operations that move a turn along belong to the turn flow.
#include <cstdint>

#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/player_ref.h"
#include "sim/assets.h"
#include "sim/enums.h"
#include "sim/frame_bool.h"
#include "sim/roll.h"

namespace Sim {

struct TurnData {
  lockstep::PlayerRef Player;
  lockstep::EntityRef Entity;
  AssetRefTurnConfig ConfigRef;
  TurnType Type = TurnType::Play;
  TurnStatus Status = TurnStatus::Inactive;
  int32_t Number = 0;     // seat record: completed turns
  int32_t Ticks = 0;      // timer ticks of this turn; seat record: sum over completed turns
  int32_t RollCount = 0;  // current turn: rolls made in this turn
  Sim::Roll Roll;
  FrameBool Working;      // current turn: some seat's view is still presenting

  // Layout order, which frames hash and serialize in.
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Number);
    visit(self.RollCount);
    visit(self.Ticks);
    visit(self.Player);
    visit(self.Working);
    visit(self.Status);
    visit(self.Type);
    visit(self.ConfigRef);
    visit(self.Entity);
    visit(self.Roll);
  }
  friend bool operator==(const TurnData&, const TurnData&) = default;
};

}  // namespace Sim

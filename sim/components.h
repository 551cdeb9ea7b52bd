#pragma once
// The two components every seat entity carries, human or computer.
#include <cstdint>

#include "platform/core/fixed_point.h"
#include "platform/lockstep/player_ref.h"
#include "sim/assets.h"
#include "sim/enums.h"
#include "sim/frame_bool.h"
#include "sim/turn_data.h"

namespace Sim {

struct Actor {
  int32_t id = 0;          // actor id 0..3: the seat's score column
  FrameBool Offline;       // the seat's player left; the computer finishes its turn in progress
  FrameBool Active;
  lockstep::PlayerRef Player;  // the slot that drives the seat (a computer seat: the slot it fills)
  FrameBool Working;       // this seat's view is still presenting (human seats only)
  Sim::EndState EndState = Sim::EndState::None;
  FrameBool IsBot;
  core::FP BotWait;        // computer seats: think time left, in seconds

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.EndState);
    visit(self.id);
    visit(self.Player);
    visit(self.Active);
    visit(self.IsBot);
    visit(self.Offline);
    visit(self.Working);
    visit(self.BotWait);
  }
  friend bool operator==(const Actor&, const Actor&) = default;
};

struct RollFields {
  AssetRefPlayerSpec spec;  // never read
  TurnData Turn;            // the seat's own turn record

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.spec);
    visit(self.Turn);
  }
  friend bool operator==(const RollFields&, const RollFields&) = default;
};

}  // namespace Sim

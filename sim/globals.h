#pragma once
// The game's part of the frame's global block (_globals_). The engine keeps its own
// members (tick, tick length, random state, enabled systems) in the frame beside it.
#include "platform/core/fixed_point.h"
#include "sim/enums.h"
#include "sim/frame_bool.h"
#include "sim/score_card.h"
#include "sim/turn_data.h"

namespace Sim {

struct Globals {
  Sim::EndReason EndReason = Sim::EndReason::Normal;
  FrameBool ContinueGame;   // the first activated turn keeps the settings' roll count
  FrameBool FilledRoom;     // the fill-room delay passed and empty seats are filled
  FrameBool GameOver;
  FrameBool SetupComplete;  // every seat's view reported its set-up once
  Sim::ScoreCard ScoreCard;
  core::FP FillRoomTimer;   // seconds since the start, until FilledRoom
  TurnData CurrentTurn;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.EndReason);
    visit(self.ContinueGame);
    visit(self.FilledRoom);
    visit(self.GameOver);
    visit(self.SetupComplete);
    visit(self.ScoreCard);
    visit(self.FillRoomTimer);
    visit(self.CurrentTurn);
  }
  friend bool operator==(const Globals&, const Globals&) = default;
};

}  // namespace Sim

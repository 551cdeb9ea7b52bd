#pragma once
// The operations that move a turn along: status changes, resets and the timer. Every
// event is raised only when a frame is passed; without one the change is silent (used for
// the seats' own records where the view needs no news).
#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/player_ref.h"
#include "sim/assets.h"
#include "sim/enums.h"
#include "sim/frame_fwd.h"
#include "sim/turn_data.h"

namespace Sim {

// Nothing when unchanged; else EventTurnStatusChanged and, when now Active, EventTurnActivated.
void SetStatus(TurnData& turn, TurnStatus status, Frame* frame);

// Entity, owner and timer are kept when passed as none (none / none / 0). Ticks restart at 0.
// Events in this order: type changed, status changed (and activated), always timer reset.
void ResetData(TurnData& turn, TurnType type, TurnStatus status, lockstep::EntityRef entity,
               lockstep::PlayerRef owner, AssetRefTurnConfig timer, Frame* frame);

// The three reset forms: new settings and state for the same seat; a new seat with the
// same state; everything new.
void Reset(TurnData& turn, AssetRefTurnConfig settings, TurnType type, TurnStatus status, Frame& frame);
void Reset(TurnData& turn, lockstep::EntityRef entity, lockstep::PlayerRef owner, Frame* frame);
void Reset(TurnData& turn, AssetRefTurnConfig settings, TurnType type, TurnStatus status,
           lockstep::EntityRef entity, lockstep::PlayerRef owner, Frame& frame);

// A seat's record takes in a turn it finished.
void AccumulateStats(TurnData& record, const TurnData& ended);

// One counted tick of the turn's timer: while the turn is Active and its settings have the
// timer on, Ticks go up; from the turn's duration on, every counted tick raises OnTurnEnded
// (reason Time) with a copy of the turn until the turn is reset.
void Update(TurnData& turn, Frame& frame);

}  // namespace Sim

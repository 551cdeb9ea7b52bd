/*
 * Changes turn records in place and reports the changes as frame events. The Reset forms all go
 * through ResetData, which writes every new value before raising the first event, so listeners see
 * the finished state. Update only counts and signals an expiry; moving the turn on is left to the
 * signal's receiver.
 */
#include "sim/systems/turn_data_ops.h"

#include "sim/events.h"
#include "sim/game.h"
#include "sim/signals.h"

namespace Sim {

void SetStatus(TurnData& turn, TurnStatus status, Frame* frame) {
  if (turn.Status == status) return;
  const TurnStatus previous = turn.Status;
  turn.Status = status;
  if (!frame) return;
  FrameEvents::TurnStatusChanged(*frame, turn, previous);
  if (status == TurnStatus::Active) FrameEvents::TurnActivated(*frame, turn);
}

// Number, RollCount, Roll and Working are left alone, so a caller that opens a fresh turn must
// clear the roll count itself.
void ResetData(TurnData& turn, TurnType type, TurnStatus status, lockstep::EntityRef entity,
               lockstep::PlayerRef owner, AssetRefTurnConfig timer, Frame* frame) {
  if (!entity.IsNone()) turn.Entity = entity;
  if (!owner.IsNone()) turn.Player = owner;
  if (!timer.IsNone()) turn.ConfigRef = timer;
  // The old values are saved because the events carry them and depend on a difference. Going from
  // Countdown/Active to Play/Active raises the type change and the timer reset, but no activation,
  // since the status stayed Active.
  const TurnType previousType = turn.Type;
  const TurnStatus previousStatus = turn.Status;
  turn.Status = status;
  turn.Type = type;
  turn.Ticks = 0;
  if (!frame) return;
  if (type != previousType) FrameEvents::TurnTypeChanged(*frame, turn, previousType);
  if (status != previousStatus) {
    FrameEvents::TurnStatusChanged(*frame, turn, previousStatus);
    if (status == TurnStatus::Active) FrameEvents::TurnActivated(*frame, turn);
  }
  FrameEvents::TurnTimerReset(*frame, turn);
}

void Reset(TurnData& turn, AssetRefTurnConfig settings, TurnType type, TurnStatus status, Frame& frame) {
  ResetData(turn, type, status, lockstep::EntityRef::None(), lockstep::PlayerRef::None(), settings, &frame);
}

void Reset(TurnData& turn, lockstep::EntityRef entity, lockstep::PlayerRef owner, Frame* frame) {
  // Passing the turn's own type and status back means that the timer reset is the only event
  // possible here.
  ResetData(turn, turn.Type, turn.Status, entity, owner, AssetRefTurnConfig{}, frame);
}

void Reset(TurnData& turn, AssetRefTurnConfig settings, TurnType type, TurnStatus status,
           lockstep::EntityRef entity, lockstep::PlayerRef owner, Frame& frame) {
  ResetData(turn, type, status, entity, owner, settings, &frame);
}

void AccumulateStats(TurnData& record, const TurnData& ended) {
  record.Ticks += ended.Ticks;
  record.Number += 1;
}

void Update(TurnData& turn, Frame& frame) {
  const TurnConfig* settings = frame.FindAsset(turn.ConfigRef);
  if (!settings || !settings->UsesTimer || turn.Status != TurnStatus::Active) return;
  turn.Ticks += 1;
  // With a duration of 3, the third counted tick brings Ticks to 3 and signals.
  if (turn.Ticks >= settings->TurnDurationInTicks) FrameSignals::OnTurnEnded(frame, turn, TurnEndReason::Time);
}

}  // namespace Sim

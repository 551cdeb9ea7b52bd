#include "sim/systems/turn_system.h"

#include "sim/config_assets_helper.h"
#include "sim/events.h"
#include "sim/score_card.h"
#include "sim/systems/flow_log.h"
#include "sim/systems/turn_config_check.h"
#include "sim/systems/turn_data_ops.h"

namespace Sim {
namespace {

TurnData* SeatRecord(Frame& frame, lockstep::EntityRef seat) {
  RollFields* fields = frame.Get<RollFields>(seat);
  return fields ? &fields->Turn : nullptr;
}

bool AnySeatOffline(const Frame& frame) {
  bool offline = false;
  frame.ForEach<Actor>([&](lockstep::EntityRef, const Actor& actor) { offline = offline || static_cast<bool>(actor.Offline); });
  return offline;
}

}  // namespace

void TurnSystem::OnInit(Frame& frame) {
  // Only the countdown's expiry starts a turn: without its timer the match never begins.
  if (const auto problem = CheckTurnConfigs(frame.Settings(), frame.Assets())) FlowLog::Error(frame, *problem);
  Reset(frame.Global().CurrentTurn, ConfigAssetsHelper::GetStartCountdownConfig(frame), TurnType::Countdown,
        TurnStatus::Active, frame);
}

void TurnSystem::OnDiceRolled(Frame& frame, lockstep::EntityRef seat, const PlayCommandData& data) {
  TurnData& turn = frame.Global().CurrentTurn;
  if (TurnData* record = SeatRecord(frame, seat)) SetStatus(*record, TurnStatus::Rolling, &frame);
  SetStatus(turn, TurnStatus::Rolling, &frame);
  turn.RollCount += 1;
  turn.Roll.sample = data.sample;
  const int32_t diceCount = Roll::ClampCount(frame.Settings().settings_diceCount);
  for (int32_t i = 0; i < diceCount; ++i) {
    const int32_t sent = data.Die(i);
    // A kept die travels as its negated face and makes no draw.
    turn.Roll.dice[static_cast<size_t>(i)] = sent < 0 ? sent : frame.Random().Next(1, 7);
  }
}

void TurnSystem::OnCommit(Frame& frame, lockstep::EntityRef seat, const CommitCommandData& data) {
  TurnData& turn = frame.Global().CurrentTurn;
  if (TurnData* record = SeatRecord(frame, seat)) SetStatus(*record, TurnStatus::Resolving, &frame);
  SetStatus(turn, TurnStatus::Resolving, &frame);
  if (const Actor* actor = frame.Get<Actor>(seat)) ScoreCard::Commit(frame, actor->Player, data.category, data.points);
}

void TurnSystem::OnTurnEnded(Frame& frame, TurnData turn, TurnEndReason reason) {
  Globals& g = frame.Global();
  if (turn.Type == TurnType::Countdown) {
    // A decided match starts no further turn.
    if (g.GameOver) return;
    // A seat that left no longer has rows to fill: when it leaves between turns as the
    // last seat with rows open, the match ends here, or the next turn would go to a seat
    // with nothing left to write.
    if (AnySeatOffline(frame) && ScoreCard::EndWhenComplete(frame)) {
      FrameEvents::TurnEnded(frame, turn, true, g.EndReason, reason);
      return;
    }
    lockstep::EntityRef next;
    if (HasNextTurn(frame, next)) ActivateTurn(frame, next);
    return;
  }
  if (reason != TurnEndReason::Time) {
    if (TurnData* record = SeatRecord(frame, turn.Entity)) {
      AccumulateStats(*record, turn);
      SetStatus(*record, TurnStatus::Inactive, nullptr);
    }
    Reset(g.CurrentTurn, ConfigAssetsHelper::GetStartCountdownConfig(frame), TurnType::Countdown, TurnStatus::Active,
          frame);
    FrameEvents::TurnEnded(frame, turn, static_cast<bool>(g.GameOver), g.EndReason, reason);
    return;
  }
  if (g.GameOver) return;
  FlowLog::Info(frame, FlowLog::kFlowChannel, "-- ZEIT ABGELAUFEN --");
  ScoreCard::SetGameOver(frame, turn.Player, EndReason::Timeout);
  FrameEvents::TurnEnded(frame, turn, static_cast<bool>(g.GameOver), g.EndReason, TurnEndReason::Time);
}

bool TurnSystem::HasNextTurn(Frame& frame, lockstep::EntityRef& next) {
  next = lockstep::EntityRef::None();
  int32_t fewest = 0;
  for (int32_t id = 0; id < frame.Settings().MaxPlayer; ++id) {
    const lockstep::EntityRef seat = GetEntityByActorID(frame, id);
    if (seat.IsNone()) return false;
    if (frame.Get<Actor>(seat)->Offline) continue;
    const int32_t finished = ScoreCard::GetTurnNumber(frame, seat);
    if (next.IsNone() || finished < fewest) {
      next = seat;
      fewest = finished;
    }
  }
  return !next.IsNone();
}

void TurnSystem::ActivateTurn(Frame& frame, lockstep::EntityRef seat) {
  Globals& g = frame.Global();
  if (TurnData* record = SeatRecord(frame, seat)) SetStatus(*record, TurnStatus::Active, nullptr);
  Reset(g.CurrentTurn, ConfigAssetsHelper::GetPlayTurnConfig(frame), TurnType::Play, TurnStatus::Active, seat,
        frame.Get<Actor>(seat)->Player, frame);
  // The first turn of a continued game keeps the saved roll count.
  if (!g.ContinueGame) g.CurrentTurn.RollCount = 0;
  g.ContinueGame = false;
}

lockstep::EntityRef TurnSystem::GetEntityByActorID(const Frame& frame, int32_t id) {
  lockstep::EntityRef found = lockstep::EntityRef::None();
  frame.ForEach<Actor>([&](lockstep::EntityRef entity, const Actor& actor) {
    if (found.IsNone() && actor.id == id) found = entity;
  });
  return found;
}

}  // namespace Sim

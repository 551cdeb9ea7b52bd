/*
 * Carries an accepted roll or commit to the signals that do the work, and holds the turn until the
 * views have shown it. The signal handlers set the Working flags through StartStep. On verified
 * frames Update asks CheckWorking whether a seat is still busy; once none is, a rolling turn
 * becomes active again and a resolving one ends.
 */
#include "sim/systems/play_system.h"

#include <vector>

#include "sim/events.h"
#include "sim/score_card.h"
#include "sim/systems/turn_data_ops.h"

namespace Sim {
namespace {

// The seats in frame order; signals raised for one seat may change the others.
std::vector<lockstep::EntityRef> Seats(const Frame& frame) {
  std::vector<lockstep::EntityRef> seats;
  frame.ForEach<Actor>([&](lockstep::EntityRef entity, const Actor&) { seats.push_back(entity); });
  return seats;
}

// Runs the step for the slot's seat and makes every human seat's view present it.
template <class Step>
void StartStep(Frame& frame, lockstep::PlayerRef player, Step&& step) {
  for (const lockstep::EntityRef seat : Seats(frame)) {
    if (frame.Get<Actor>(seat)->Player == player) step(seat);
    // Looked up again after the step, because the handlers it ran may have changed the seats.
    Actor& actor = *frame.Get<Actor>(seat);
    // A computer seat is left out: CheckWorking counts the flag of any seat, and no view would
    // report back for this one.
    if (!actor.IsBot) actor.Working = true;
  }
  frame.Global().CurrentTurn.Working = true;
}

}  // namespace

void PlaySystem::OnPlayCommandReceived(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data) {
  StartStep(frame, player, [&](lockstep::EntityRef seat) { RollDice(frame, seat, data); });
}

void PlaySystem::OnCommitCommandReceived(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data) {
  StartStep(frame, player, [&](lockstep::EntityRef seat) { Commit(frame, seat, data); });
}

void PlaySystem::RollDice(Frame& frame, lockstep::EntityRef seat, const PlayCommandData& data) {
  FrameSignals::OnDiceRolled(frame, seat, data);
}

void PlaySystem::Commit(Frame& frame, lockstep::EntityRef seat, const CommitCommandData& data) {
  FrameSignals::OnCommit(frame, seat, data);
}

void PlaySystem::Update(Frame& frame) {
  if (!frame.IsVerified()) return;
  Globals& g = frame.Global();
  const bool working = CheckWorking(frame);
  if (!working) {
    switch (g.CurrentTurn.Status) {
      case TurnStatus::Resolving:
        FrameEvents::OnWorkingDone(frame);
        EndPlay(frame);
        break;
      case TurnStatus::Rolling:
        FrameEvents::OnWorkingDone(frame);
        // The seat's own record and the current turn are separate, so both must become Active:
        // SetupSystem picks the computer seats to step by the record, while CommandSystem reads
        // the current turn.
        if (RollFields* fields = frame.Get<RollFields>(g.CurrentTurn.Entity)) {
          SetStatus(fields->Turn, TurnStatus::Active, &frame);
        }
        SetStatus(g.CurrentTurn, TurnStatus::Active, &frame);
        break;
      case TurnStatus::Active:
        if (!g.SetupComplete) {
          // The first all-done: every human seat's view has reported its set-up.
          g.SetupComplete = true;
          FrameEvents::OnWorkingDone(frame);
        }
        break;
      case TurnStatus::Inactive:
        break;
    }
  }
  // Written last, so it replaces whatever the turn-end handlers left here; BotHelper::UpdateBot
  // does nothing while it is true.
  g.CurrentTurn.Working = working;
}

bool PlaySystem::CheckWorking(Frame& frame) {
  bool working = false;
  frame.ForEach<Actor>([&](lockstep::EntityRef, Actor& actor) {
    if (!actor.IsBot && !frame.IsPlayerPresent(actor.Player)) {
      // The computer finishes the seat's turn in progress; the seat gets no turn again.
      actor.Offline = true;
      // Without this the match would go on waiting for the view of a player who has gone.
      actor.Working = false;
      actor.IsBot = true;
      // UpdateBot subtracts the step's time and acts below zero, so a wait of zero ends at the
      // first subtraction.
      actor.BotWait = core::FP::Zero();
      FrameEvents::OnPlayerLeftGame(frame, actor.id);
    }
    working = working || static_cast<bool>(actor.Working);
  });
  return !frame.Global().FilledRoom || working;
}

void PlaySystem::EndPlay(Frame& frame) {
  // Runs before the signal, so the turn-end handlers meet a match whose end has already been
  // checked.
  ScoreCard::CheckGameOver(frame);
  FrameSignals::OnTurnEnded(frame, frame.Global().CurrentTurn, TurnEndReason::Resolved);
}

}  // namespace Sim

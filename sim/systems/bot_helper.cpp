#include "sim/systems/bot_helper.h"

#include "sim/game.h"
#include "sim/score_card.h"
#include "sim/scoring.h"
#include "sim/systems/ai.h"
#include "sim/systems/move_accept.h"

namespace Sim {
namespace {

constexpr int32_t kFinalRoll = 3;

// The dice of a roll: the kept ones unchanged, a draw for every other. The drawn values
// only advance the random source; the turn flow draws the faces itself.
void RollWith(Frame& frame, const Sim::Roll* keep) {
  PlayCommandData data;
  data.sample = BotHelper::random2(frame, 1, frame.Settings().MaxSample);
  const int32_t diceCount = Sim::Roll::ClampCount(frame.Settings().settings_diceCount);
  for (int32_t i = 0; i < diceCount; ++i) {
    const int32_t kept = keep ? keep->dice[static_cast<size_t>(i)] : 0;
    data.dice.push_back(kept < 0 ? kept : BotHelper::random2(frame, 1, 6));
  }
  AcceptRoll(frame, frame.Global().CurrentTurn.Player, data);
}

}  // namespace

int32_t BotHelper::random2(Frame& frame, int32_t low, int32_t high) { return frame.Random().Next(low, high + 1); }

core::FP BotHelper::GetBotWait(Frame& frame, int32_t diceCount) {
  if (!frame.Settings().OnlineGame) return core::FP::FromRatio(1, 3);
  if (diceCount == 0) return core::FP::One();
  return core::FP::FromInt(random2(frame, 1, 2)) + core::FP::FromRatio(diceCount, 2);
}

void BotHelper::UpdateBot(Frame& frame, lockstep::EntityRef seat) {
  Globals& g = frame.Global();
  if (g.CurrentTurn.Working || g.GameOver || !frame.Get<Actor>(seat)) return;
  // The next verified step's handshake clears this again, so the driver acts once per
  // verified step and stands still on the predicted steps after it.
  g.CurrentTurn.Working = true;
  const int32_t rollCount = g.CurrentTurn.RollCount;
  if (rollCount == 0) {
    Roll(frame);
    frame.Get<Actor>(seat)->BotWait = GetBotWait(frame, 0);
    return;
  }
  Actor& actor = *frame.Get<Actor>(seat);
  actor.BotWait -= frame.DeltaTime();
  if (actor.BotWait >= core::FP::Zero()) return;
  if (rollCount >= kFinalRoll) {
    const Category row = AI::Evaluate(frame, kFinalRoll);
    const int32_t points = GetPointsForCategory(row, g.CurrentTurn.Roll, ScoreCard::Options(frame));
    Commit(frame, row, points);
    return;
  }
  const Sim::Roll keep = AI::Start(frame);
  Roll(frame, keep);
  frame.Get<Actor>(seat)->BotWait = GetBotWait(frame, keep.GetRolledDiceCount(frame.Settings().settings_diceCount));
}

void BotHelper::Roll(Frame& frame) { RollWith(frame, nullptr); }

void BotHelper::Roll(Frame& frame, const Sim::Roll& keep) { RollWith(frame, &keep); }

void BotHelper::Commit(Frame& frame, const Category& row, int32_t points) {
  const CommitCommandData data{static_cast<int32_t>(row.Type), points};
  AcceptCommit(frame, frame.Global().CurrentTurn.Player, data);
}

}  // namespace Sim

/*
 * Runs the evaluator on the current turn's roll and writes its advice back as kept dice.
 */
#include "sim/systems/ai.h"

#include "sim/eva/sim_eva.h"
#include "sim/game.h"

namespace Sim {

Category AI::Evaluate(Frame& frame, int32_t numRoll) {
  TurnData& turn = frame.Global().CurrentTurn;
  // Calc comes first, so the evaluator reads counts that match the dice now in the roll.
  turn.Roll.Calc(frame.Settings().settings_diceCount);
  return Eva::Evaluate(frame, numRoll, turn.Roll, turn.Player);
}

Sim::Roll AI::Start(Frame& frame) {
  const Category best = Evaluate(frame, frame.Global().CurrentTurn.RollCount);
  TurnData& turn = frame.Global().CurrentTurn;
  turn.Roll.UpdateKeep(frame.Settings().settings_diceCount, best.Rating.keep);
  return turn.Roll;
}

}  // namespace Sim

#include "sim/systems/ai.h"

#include <span>

#include "sim/eva/sim_eva.h"
#include "sim/game.h"
#include "sim/score_card.h"
#include "sim/systems/bot_helper.h"

namespace Sim {

Category AI::Evaluate(Frame& frame, int32_t numRoll) {
  TurnData& turn = frame.Global().CurrentTurn;
  turn.Roll.Calc(frame.Settings().settings_diceCount);
  std::vector<Category>* rows = frame.Global().ScoreCard.Rows(frame);
  if (!rows) return Category{};
  const eva::RandomDraw draw = [&frame](int32_t low, int32_t high) { return BotHelper::random2(frame, low, high); };
  return Eva::Evaluate(std::span<Category>(*rows), ScoreCard::GetActorIDByPlayerRef(frame, turn.Player), numRoll,
                       turn.Roll, ScoreCard::Options(frame), frame.Settings().KILevel, draw);
}

Sim::Roll AI::Start(Frame& frame) {
  const Category best = Evaluate(frame, frame.Global().CurrentTurn.RollCount);
  TurnData& turn = frame.Global().CurrentTurn;
  turn.Roll.UpdateKeep(frame.Settings().settings_diceCount, best.Rating.keep);
  return turn.Roll;
}

}  // namespace Sim

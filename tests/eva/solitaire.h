#pragma once
// Solitaire games of one computer seat: the card, the scoring function, the evaluator and
// a seeded random source, three rolls and one row per turn.
#include <cstdint>

#include "eva_fixture.h"
#include "platform/core/random.h"
#include "sim/scoring.h"

namespace evatest {

struct GameResult {
  int32_t total = 0;
  bool wroteEveryTurn = true;  // each third roll chose an open row
};

// Game g draws its dice from stream 1 of seed g and the level-1 coin from stream 2, so
// every level meets the same first throws and the levels compare on equal luck.
inline GameResult PlaySolitaire(const Sim::RuleOptions& o, int32_t level, uint64_t game) {
  core::Random random = core::Random::FromSeed(game, 1);
  core::Random coinSource = core::Random::FromSeed(game, 2);
  const int32_t d = o.settings_diceCount;
  SimCard rows = MakeSimCard(o);
  const Sim::eva::RandomDraw coin = [&coinSource](int32_t low, int32_t high) { return coinSource.Next(low, high + 1); };
  const auto rollFree = [&](Sim::Roll& roll) {
    for (int32_t i = 0; i < d; ++i)
      if (roll.dice[static_cast<size_t>(i)] >= 0) roll.dice[static_cast<size_t>(i)] = random.Next(1, 7);
    roll.Calc(d);
  };
  GameResult result;
  int32_t turns = 0;
  for (const Sim::Category& row : rows) turns += row.IsNonSelectable() ? 0 : 1;
  for (int32_t turn = 0; turn < turns; ++turn) {
    Sim::Roll roll;
    rollFree(roll);
    for (int32_t numRoll = 1; numRoll <= 2; ++numRoll) {
      const Sim::Category aim = Sim::Eva::Evaluate(rows, kSeat, numRoll, roll, o, level, coin);
      roll.UpdateKeep(d, aim.Rating.keep);
      rollFree(roll);
    }
    const Sim::Category row = Sim::Eva::Evaluate(rows, kSeat, 3, roll, o, level, coin);
    const Sim::Category* onCard = Sim::FindRow(rows, row.Type);
    if (onCard == nullptr || onCard->Finished(kSeat)) {
      result.wroteEveryTurn = false;
      break;
    }
    Sim::CommitPoints(rows, kSeat, row.Type, Sim::GetPointsForCategory(row, roll, o), o);
  }
  result.total = Sim::FindRow(rows, T::Total)->GetScore(kSeat);
  return result;
}

}  // namespace evatest

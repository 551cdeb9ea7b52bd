/*
 * Chooses the next command for the human seat whose turn it is, reading the frame without changing
 * it. Both kinds of move rebuild the client's card from the simulation's rows and ask the client's
 * evaluator for its best row. While rolls remain, that row's keep flags choose the dice;
 * afterwards its type and points become the commit. Between calls only the caller's random source
 * carries state, so the same frame, rules and random state give the same move.
 */
#include "sim/headless/human_policy.h"

#include <vector>

#include "sim/client/client_scoring.h"
#include "sim/client/eva.h"

namespace Sim::Headless {
namespace {

constexpr int32_t kHighestSample = 10;
constexpr int32_t kRolls = 3;

// The client's card as the play screen keeps it in step with the simulation.
std::vector<::Category> ClientRows(const Frame& frame) {
  std::vector<::Category> rows;
  if (const std::vector<Category>* simRows = frame.Global().ScoreCard.Rows(frame)) {
    for (const Category& row : *simRows) {
      ::Category& copy = rows.emplace_back(row.Section, row.Type, row.PossibleScore);
      // The constructor call carries no score, so it is set here; otherwise the evaluator would
      // not see which rows are already filled.
      copy.currentScore = row.CurrentScore;
    }
  }
  return rows;
}

PlayCommand Roll(const Frame& frame, const RuleOptions& options, core::Random& random) {
  const TurnData& turn = frame.Global().CurrentTurn;
  const int32_t diceCount = Sim::Roll::ClampCount(options.settings_diceCount);
  // Before the first roll there is nothing to keep, so every counted die stays free and is drawn.
  std::vector<bool> keep(static_cast<size_t>(diceCount), false);
  if (turn.RollCount > 0) {
    std::vector<::Category> rows = ClientRows(frame);
    const ::Roll roll(turn.Roll, diceCount);
    if (const ::Category* hint = ::Eva::Evaluate(rows, turn.RollCount, roll, HumanActorId(frame, turn.Player), options)) {
      for (size_t i = 0; i < keep.size() && i < hint->rating.keep.size(); ++i) keep[i] = hint->rating.keep[i];
    }
  }
  PlayCommand command;
  // The upper bound is exclusive, hence the + 1. The sample is drawn before the dice, and changing
  // that order changes every move a given seed produces.
  command.Data.sample = random.Next(1, kHighestSample + 1);
  for (int32_t i = 0; i < diceCount; ++i) {
    // Face drops the sign first, so a die already kept as -4 becomes 4 and is sent as -4 again,
    // not flipped back to free.
    const int32_t face = Sim::Roll::Face(turn.Roll.dice[static_cast<size_t>(i)]);
    // A free die's value only asks for a draw; a kept one travels as its face negated.
    command.Data.dice.push_back(keep[static_cast<size_t>(i)] ? -face : random.Next(1, 7));
  }
  return command;
}

HumanMove Commit(const Frame& frame, const RuleOptions& options) {
  const TurnData& turn = frame.Global().CurrentTurn;
  std::vector<::Category> rows = ClientRows(frame);
  const ::Roll roll(turn.Roll, options.settings_diceCount);
  const ::Category* row = ::Eva::Evaluate(rows, kRolls, roll, HumanActorId(frame, turn.Player), options);
  // Without an advised row there is no move, and the caller sends nothing.
  if (!row) return std::monostate{};
  CommitCommand command;
  command.Data = CommitCommandData{static_cast<int32_t>(row->type), GetPointsForCategory(*row, roll, options)};
  return command;
}

}  // namespace

int32_t HumanActorId(const Frame& frame, lockstep::PlayerRef player) {
  int32_t id = -1;
  frame.ForEach<Actor>([&](lockstep::EntityRef, const Actor& actor) {
    if (id < 0 && actor.Player == player && !actor.IsBot) id = actor.id;
  });
  return id;
}

HumanMove NextHumanMove(const Frame& frame, const RuleOptions& options, core::Random& random) {
  if (HumanActorId(frame, frame.Global().CurrentTurn.Player) < 0) return std::monostate{};
  // Roll counts 0, 1 and 2 lead to another roll; from 3 on the row is written.
  if (frame.Global().CurrentTurn.RollCount < kRolls) return Roll(frame, options, random);
  return Commit(frame, options);
}

}  // namespace Sim::Headless

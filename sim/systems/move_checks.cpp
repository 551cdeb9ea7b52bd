/*
 * Tests a roll or commit against the current turn and the score card, changes neither, and returns
 * the first reason found against it. CommandSystem calls these checks before it accepts a move and
 * logs the returned text. The order matters: later tests index dice or use a row that earlier ones
 * have shown to exist.
 */
#include "sim/systems/move_checks.h"

#include <span>
#include <vector>

#include "sim/card_rules.h"
#include "sim/game.h"
#include "sim/score_card.h"
#include "sim/scoring.h"

namespace Sim {
namespace {

std::string Text(int32_t value) { return std::to_string(value); }

}  // namespace

std::optional<std::string> CheckRoll(const Frame& frame, const PlayCommandData& data) {
  const TurnData& turn = frame.Global().CurrentTurn;
  if (turn.RollCount >= kMaxRolls) return "the turn has had its " + Text(kMaxRolls) + " rolls";
  const int32_t diceCount = Roll::ClampCount(frame.Settings().settings_diceCount);
  // Too few values would make the loop below index past the list; values beyond the dice count are
  // not looked at.
  if (data.dice.size() < diceCount) {
    return "the roll names " + Text(data.dice.size()) + " dice of " + Text(diceCount);
  }
  for (int32_t i = 0; i < diceCount; ++i) {
    const int32_t sent = data.dice[i];
    // Zero counts as free too, since only a negative value claims to keep a die.
    if (sent >= 0) continue;  // a free die; a kept one travels as its face negated
    if (turn.RollCount == 0) return "die " + Text(i) + " is kept before the turn's first roll";
    // A die kept earlier is negative in the turn's roll as well, so faces are compared: a sent -4
    // fits a stored 4 or -4, but not a 5.
    const int32_t shown = Roll::Face(turn.Roll.dice[static_cast<size_t>(i)]);
    if (Roll::Face(sent) != shown) {
      return "die " + Text(i) + " is kept as " + Text(Roll::Face(sent)) + " but shows " + Text(shown);
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckCommit(const Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data) {
  const TurnData& turn = frame.Global().CurrentTurn;
  if (turn.RollCount < 1) return std::string("nothing has been rolled in the turn");
  const std::vector<Category>* rows = frame.Global().ScoreCard.Rows(frame);
  if (!rows || !IsValidCategoryType(data.category)) return "the card has no row " + Text(data.category);
  const auto type = static_cast<CategoryType>(data.category);
  const Category* row = FindRow(*rows, type);
  if (!row) return "the card has no row " + Text(data.category);
  if (row->IsNonSelectable()) return std::string("row ") + CategoryTypeName(type) + " is not selectable";
  const int32_t actorId = ScoreCard::GetActorIDByPlayerRef(frame, player);
  if (row->Finished(actorId)) return std::string("row ") + CategoryTypeName(type) + " is finished already";
  // This compares addresses within the same rows, so it also refuses the commit when there is no
  // forced row.
  if (ScoreCard::IsWaterfall(frame) && FindForcedRow(*rows, actorId) != row) {
    return std::string("rows go from the top and ") + CategoryTypeName(type) + " is not the next one";
  }
  // The points are worked out again from the turn's own dice; the sent number only has to equal
  // them.
  const int32_t points = GetPointsForCategory(*row, turn.Roll, ScoreCard::Options(frame));
  if (data.points != points) {
    return std::string("row ") + CategoryTypeName(type) + " scores " + Text(points) + " with this roll, not " +
           Text(data.points);
  }
  return std::nullopt;
}

}  // namespace Sim

/*
 * Resets the match flags and copies the roll count, dice and card rows from the settings into the
 * frame.
 */
#include "sim/systems/global_system.h"

namespace Sim {

void GlobalSystem::OnInit(Frame& frame) {
  const RuntimeConfig& settings = frame.Settings();
  Globals& g = frame.Global();
  g.CurrentTurn.Working = false;
  g.GameOver = false;
  g.FilledRoom = false;
  g.EndReason = EndReason::Normal;
  g.SetupComplete = false;
  g.CurrentTurn.RollCount = settings.CurrentRoll;
  g.ContinueGame = settings.ContinueGame;
  // A continued game keeps its dice with their kept signs.
  g.CurrentTurn.Roll.dice = settings.Dice;
  std::vector<Category>& rows = g.ScoreCard.RowsOrAllocate(frame, settings.categories.size());
  // Inserting at the end adds to any rows the list already holds; it does not replace them.
  rows.insert(rows.end(), settings.categories.begin(), settings.categories.end());
}

}  // namespace Sim

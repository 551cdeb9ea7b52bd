/*
 * Maps the end reason and the own seat's state to the popup's texts, sound and statistics result,
 * as a plain lookup that keeps no state.
 */
#include "play/controller/game_over_table.h"

GameOverEntry GameOverTableEntry(Sim::EndReason reason, Sim::EndState own, int32_t playerCount) {
  using Sim::EndState;
  // After a timeout or a quit every state but Win gives the lost entry, Draw included.
  const bool won = own == EndState::Win;
  switch (reason) {
    case Sim::EndReason::Timeout:
      return won ? GameOverEntry{"Result_Won", "End_Timeout_Opponent", Sounds::Win, EndState::Win, false}
                 : GameOverEntry{"Result_Lost", "End_Timeout_Player", Sounds::Loose, EndState::Lost, false};
    case Sim::EndReason::Quit:
      return won ? GameOverEntry{"Result_Won", "End_Player_Leaves_Game", Sounds::Win, EndState::Win, false}
                 : GameOverEntry{"Result_Lost", "End_Connection_Lost", Sounds::Loose, EndState::Lost, false};
    case Sim::EndReason::Normal:
    default: break;
  }
  // Only this entry sets successHaptic; with playerCount 1 the text is Result_Spielende.
  if (won) return {"", playerCount == 1 ? "Result_Spielende" : "Result_Won", Sounds::Win, EndState::Win, true};
  if (own == EndState::Draw) return {"", "Result_Draw", Sounds::Draw, EndState::Draw, false};
  return {"", "Result_Lost2", Sounds::Loose, EndState::Lost, false};
}

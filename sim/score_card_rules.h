#pragma once
// The simulation card's rules over plain inputs: the frame's rows, the rule options and a
// view of the seats. The frame-based entry points only gather these and write back.
#include <cstdint>
#include <span>

#include "sim/category.h"
#include "sim/enums.h"
#include "sim/rule_options.h"

namespace Sim {

// One seat as the end-of-match rules see it.
struct SeatView {
  int32_t actorId = 0;
  int32_t player = 0;  // the seat's player slot, raw (slot number + 1, 0 none)
  bool offline = false;
  EndState endState = EndState::None;
};

// Stores the points in the first row of that kind (0 strikes a selectable row) and
// recomputes the actor's sums. False when the card has no such row; sums are updated anyway.
bool CommitPoints(std::span<Category> rows, int32_t actorId, CategoryType type, int32_t points,
                  const RuleOptions& options);

void UpdateActorScores(std::span<Category> rows, int32_t actorId, const RuleOptions& options);

// True when no seat that is still online has a selectable row left open.
bool IsCardComplete(std::span<const Category> rows, std::span<const SeatView> seats);

// The best Total among seats still online (struck reads 0, start 0), and how many have it.
int32_t GetBestScore(std::span<const Category> rows, std::span<const SeatView> seats);
int32_t GetBestPlayerCount(std::span<const Category> rows, std::span<const SeatView> seats);

// Offline seats and seats below the best lose; one best seat wins, several draw.
void SetEndStates(std::span<const Category> rows, std::span<SeatView> seats);

// A match ended early: the given player's seats and every offline seat lose, all others win.
void SetGameOverStates(std::span<SeatView> seats, int32_t losingPlayer);

// Copies: the first row of that kind / the actor's forced row, or an all-zero row (kind None).
Category GetCategory(std::span<const Category> rows, CategoryType type);
Category GetForcedCategory(std::span<const Category> rows, int32_t actorId);

}  // namespace Sim

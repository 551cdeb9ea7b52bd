/*
 * Applies the card's rules to plain rows and seat views, without touching a frame. Points go into
 * a row and the actor's sums are recomputed at once, so the Total row is current when the seats
 * are compared. The end of a match builds on that: the best online total and the number of seats
 * holding it decide who wins, draws or loses.
 */
#include "sim/score_card_rules.h"

#include "sim/card_rules.h"
#include "sim/rule_values.h"

namespace Sim {
namespace {

// A card without a Total row reads as 0 for all actors, which makes the online seats draw, or win
// if there is one.
int32_t TotalOf(std::span<const Category> rows, int32_t actorId) {
  const Category* total = FindRow(rows, CategoryType::Total);
  return total != nullptr ? total->GetScore(actorId) : 0;
}

}  // namespace

void UpdateActorScores(std::span<Category> rows, int32_t actorId, const RuleOptions& options) {
  UpdateScores(rows, actorId, GetBonusValue(options));
}

bool CommitPoints(std::span<Category> rows, int32_t actorId, CategoryType type, int32_t points,
                  const RuleOptions& options) {
  Category* row = FindRow(rows, type);
  // Stored before the sums are recomputed, so they include the new points.
  if (row != nullptr) row->SetScore(actorId, points);
  UpdateActorScores(rows, actorId, options);
  return row != nullptr;
}

bool IsCardComplete(std::span<const Category> rows, std::span<const SeatView> seats) {
  for (const Category& row : rows) {
    // Sum rows and the like are not the player's to fill, so they cannot keep the match open.
    if (row.IsNonSelectable()) continue;
    for (const SeatView& seat : seats)
      if (!seat.offline && !row.Finished(seat.actorId)) return false;
  }
  return true;
}

int32_t GetBestScore(std::span<const Category> rows, std::span<const SeatView> seats) {
  int32_t best = 0;
  for (const SeatView& seat : seats)
    if (!seat.offline && TotalOf(rows, seat.actorId) > best) best = TotalOf(rows, seat.actorId);
  return best;
}

int32_t GetBestPlayerCount(std::span<const Category> rows, std::span<const SeatView> seats) {
  const int32_t best = GetBestScore(rows, seats);
  int32_t count = 0;
  // Matches only online seats, so an offline seat with the same total does not turn a win into a
  // draw.
  for (const SeatView& seat : seats) count += !seat.offline && TotalOf(rows, seat.actorId) == best ? 1 : 0;
  return count;
}

void SetEndStates(std::span<const Category> rows, std::span<SeatView> seats) {
  const int32_t best = GetBestScore(rows, seats);
  const int32_t count = GetBestPlayerCount(rows, seats);
  for (SeatView& seat : seats) {
    // Offline is tested on its own because best ignores those seats: one with a higher total would
    // otherwise not count as below it. Online totals 210, 210 and 180 give best 210 and count 2,
    // so two draw and the third loses.
    if (seat.offline || TotalOf(rows, seat.actorId) < best)
      seat.endState = EndState::Lost;
    else
      seat.endState = count == 1 ? EndState::Win : EndState::Draw;
  }
}

void SetGameOverStates(std::span<SeatView> seats, int32_t losingPlayer) {
  for (SeatView& seat : seats)
    seat.endState = seat.offline || seat.player == losingPlayer ? EndState::Lost : EndState::Win;
}

Category GetCategory(std::span<const Category> rows, CategoryType type) {
  const Category* row = FindRow(rows, type);
  return row != nullptr ? *row : Category{};
}

Category GetForcedCategory(std::span<const Category> rows, int32_t actorId) {
  const Category* row = FindForcedRow(rows, actorId);
  return row != nullptr ? *row : Category{};
}

}  // namespace Sim

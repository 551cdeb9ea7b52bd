// The score card's rules on the frame: gather rows, options and seats, apply the rules
// over plain inputs, write the seats' results back.
#include <algorithm>
#include <vector>

#include "sim/card_rules.h"
#include "sim/game.h"
#include "sim/rule_values.h"
#include "sim/score_card.h"
#include "sim/score_card_rules.h"

namespace Sim {
namespace {

// The card's rows, or an empty span before the list is allocated, so callers can pass the result
// on without a null check.
std::span<Category> RowsOf(Frame& frame) {
  std::vector<Category>* rows = frame.Global().ScoreCard.Rows(frame);
  return rows != nullptr ? std::span<Category>(*rows) : std::span<Category>();
}

// Every seat, in creation order.
std::vector<SeatView> AllSeats(const Frame& frame) {
  // Copies of what the rules need: a changed endState reaches the actors only through
  // WriteEndStates.
  std::vector<SeatView> seats;
  frame.ForEach<Actor>([&seats](lockstep::EntityRef, const Actor& actor) {
    seats.push_back({actor.id, actor.Player.Raw, static_cast<bool>(actor.Offline), actor.EndState});
  });
  return seats;
}

// Matches seats to actors by position, so the list must come from AllSeats on the same frame, with
// no actor added or removed in between. The list EndWhenComplete gathers is in id order and may
// skip seats, so it does not fit here.
void WriteEndStates(Frame& frame, const std::vector<SeatView>& seats) {
  size_t i = 0;
  frame.ForEach<Actor>([&](lockstep::EntityRef, Actor& actor) {
    if (i < seats.size()) actor.EndState = seats[i++].endState;
  });
}

}  // namespace

RuleOptions ScoreCard::Options(const Frame& frame) { return RuleOptionsOf(frame.Settings()); }

void ScoreCard::Commit(Frame& frame, lockstep::PlayerRef player, int32_t category, int32_t points) {
  // Rows keep their scores by actor id, not by player slot, hence the lookup; it gives -1 when no
  // seat has the slot.
  const int32_t actorId = GetActorIDByPlayerRef(frame, player);
  CommitPoints(RowsOf(frame), actorId, static_cast<CategoryType>(category), points, Options(frame));
}

void ScoreCard::UpdateScores(Frame& frame, lockstep::PlayerRef player) {
  UpdateActorScores(RowsOf(frame), GetActorIDByPlayerRef(frame, player), Options(frame));
}

void ScoreCard::CheckGameOver(Frame& frame) {
  // The sums come first because the end states compare the Total rows, and the last points written
  // must be in them.
  UpdateScores(frame, frame.Global().CurrentTurn.Player);
  EndWhenComplete(frame);
}

bool ScoreCard::EndWhenComplete(Frame& frame) {
  // The seats of the match's actor ids; an id without a seat does not hold the match.
  std::vector<SeatView> seats;
  // Ids run from 0, so MaxPlayer 2 looks at ids 0 and 1. The cap keeps ids within the actors a row
  // has scores for.
  const int32_t maxPlayer = std::min(frame.Settings().MaxPlayer, Category::kActorCount);
  for (int32_t id = 0; id < maxPlayer; ++id)
    if (const Actor* actor = GetActorByActorID(frame, id))
      seats.push_back({actor->id, actor->Player.Raw, static_cast<bool>(actor->Offline), actor->EndState});
  const std::span<Category> rows = RowsOf(frame);
  // An open row of an online seat leaves the frame untouched here. Offline seats do not hold the
  // match, so it also ends when the last seat with open rows has gone offline.
  if (!IsCardComplete(rows, seats)) return false;
  SetEndStates(frame, rows);
  frame.Global().GameOver = true;
  frame.Global().EndReason = EndReason::Normal;
  return true;
}

void ScoreCard::SetEndStates(Frame& frame, std::span<const Category> rows) {
  // Takes all seats anew instead of the caller's selection, as the write back needs the full list
  // in creation order.
  std::vector<SeatView> seats = AllSeats(frame);
  // The qualifier is needed: inside the class the plain name finds the member functions, which
  // hide the free one.
  Sim::SetEndStates(rows, seats);
  WriteEndStates(frame, seats);
}

// Does not look at the rows: an online seat wins here even with a lower total than the losing one.
void ScoreCard::SetGameOver(Frame& frame, lockstep::PlayerRef losing, Sim::EndReason reason) {
  std::vector<SeatView> seats = AllSeats(frame);
  // Raw slots are compared, the same form AllSeats puts into SeatView.
  SetGameOverStates(seats, losing.Raw);
  WriteEndStates(frame, seats);
  frame.Global().GameOver = true;
  frame.Global().EndReason = reason;
}

int32_t ScoreCard::GetBestScore(const Frame& frame, std::span<const Category> rows) {
  return Sim::GetBestScore(rows, AllSeats(frame));
}

int32_t ScoreCard::GetBestPlayerCount(const Frame& frame, std::span<const Category> rows) {
  return Sim::GetBestPlayerCount(rows, AllSeats(frame));
}

Category* ScoreCard::GetCategoryPtr(std::span<Category> rows, CategoryType type) { return FindRow(rows, type); }

Category ScoreCard::GetCategory(std::span<const Category> rows, CategoryType type) {
  return Sim::GetCategory(rows, type);
}

Category ScoreCard::GetForcedCategory(const Frame&, std::span<const Category> rows, int32_t actorId) {
  return Sim::GetForcedCategory(rows, actorId);
}

// Also 0 while the card has no row list yet, so before the match start the seats come out equal.
int32_t ScoreCard::GetTurnNumber(const Frame& frame, lockstep::EntityRef seat) {
  const Actor* actor = frame.Get<Actor>(seat);
  const std::vector<Category>* rows = frame.Global().ScoreCard.Rows(frame);
  if (actor == nullptr || rows == nullptr) return 0;
  return CountFinished(*rows, actor->id);
}

int32_t ScoreCard::CountFinished(std::span<const Category> rows, int32_t actorId) {
  return Sim::CountFinished(rows, actorId);
}

int32_t ScoreCard::CountCanceled(std::span<const Category> rows, int32_t actorId) {
  return Sim::CountCanceled(rows, actorId);
}

int32_t ScoreCard::GetActorIDByPlayerRef(const Frame& frame, lockstep::PlayerRef player) {
  // -1 doubles as the mark for not found yet. The walk visits the remaining actors too, but the
  // test keeps the first match in creation order.
  int32_t found = -1;
  frame.ForEach<Actor>([&](lockstep::EntityRef, const Actor& actor) {
    if (found < 0 && actor.Player == player) found = actor.id;
  });
  return found;
}

// Points to the frame's own actor, not to a copy; with equal ids the first in creation order is
// taken.
const Actor* ScoreCard::GetActorByActorID(const Frame& frame, int32_t actorId) {
  const Actor* found = nullptr;
  frame.ForEach<Actor>([&](lockstep::EntityRef, const Actor& actor) {
    if (found == nullptr && actor.id == actorId) found = &actor;
  });
  return found;
}

// With five dice the par is 3 and the bonus needs 63; filling from the top lowers that to 2 and
// 42. Six dice give 4 and 84.
int32_t ScoreCard::GetBonusValue(const Frame& frame) { return Sim::GetBonusValue(Options(frame)); }
int32_t ScoreCard::GetParMul_Int(const Frame& frame) { return Sim::GetParMul_Int(Options(frame)); }
core::FP ScoreCard::GetParMul(const Frame& frame) { return core::FP::FromInt(GetParMul_Int(frame)); }
bool ScoreCard::IsWaterfall(const Frame& frame) { return Sim::IsWaterfall(Options(frame)); }

}  // namespace Sim

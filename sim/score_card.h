#pragma once
// The match's score card: its rows live in one list on the frame's heap, in the order
// the client sent them. This is the handle and its access; the rules that fill and sum
// the rows are kept with the card's rules.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/fixed_point.h"
#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/list_ref.h"
#include "platform/lockstep/player_ref.h"
#include "sim/category.h"
#include "sim/enums.h"
#include "sim/frame_fwd.h"
#include "sim/rule_options.h"

namespace Sim {

struct Actor;

struct ScoreCard {
  lockstep::ListRef<Category> Categories;

  // The rows; nullptr until the match start allocated them. Valid until the next row
  // list is allocated.
  std::vector<Category>* Rows(Frame& frame) const;
  const std::vector<Category>* Rows(const Frame& frame) const;
  // The rows, allocating an empty list first when there is none yet.
  std::vector<Category>& RowsOrAllocate(Frame& frame, size_t reserve);

  // ---- The card's rules on the frame (score_card_frame.cpp); they gather the rows, the
  // options and the seats and leave the rules to score_card_rules.h.
  static RuleOptions Options(const Frame& frame);
  // Stores the points in the first row of that kind for the slot's actor, then sums.
  static void Commit(Frame& frame, lockstep::PlayerRef player, int32_t category, int32_t points);
  static void UpdateScores(Frame& frame, lockstep::PlayerRef player);
  // Sums for the current turn's player, then ends the match when no seat still online
  // has a row open.
  static void CheckGameOver(Frame& frame);
  // Ends the match when no seat still online has a row open; true when it ended it.
  static bool EndWhenComplete(Frame& frame);
  static void SetEndStates(Frame& frame, std::span<const Category> rows);
  // Ends the match at once: that slot's seat and every offline seat lose, all others win.
  static void SetGameOver(Frame& frame, lockstep::PlayerRef losing, Sim::EndReason reason);
  static int32_t GetBestScore(const Frame& frame, std::span<const Category> rows);
  static int32_t GetBestPlayerCount(const Frame& frame, std::span<const Category> rows);
  static Category* GetCategoryPtr(std::span<Category> rows, CategoryType type);
  static Category GetCategory(std::span<const Category> rows, CategoryType type);
  static Category GetForcedCategory(const Frame& frame, std::span<const Category> rows, int32_t actorId);
  // The seat's finished rows: the turn flow gives the next turn to the seat with the fewest.
  // 0 for an entity without an Actor.
  static int32_t GetTurnNumber(const Frame& frame, lockstep::EntityRef seat);
  static int32_t CountFinished(std::span<const Category> rows, int32_t actorId);
  static int32_t CountCanceled(std::span<const Category> rows, int32_t actorId);
  // -1 / nullptr when no seat has that slot or id.
  static int32_t GetActorIDByPlayerRef(const Frame& frame, lockstep::PlayerRef player);
  static const Actor* GetActorByActorID(const Frame& frame, int32_t actorId);
  static int32_t GetBonusValue(const Frame& frame);
  static int32_t GetParMul_Int(const Frame& frame);
  static core::FP GetParMul(const Frame& frame);
  static bool IsWaterfall(const Frame& frame);

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Categories);
  }
  friend bool operator==(const ScoreCard&, const ScoreCard&) = default;
};

}  // namespace Sim

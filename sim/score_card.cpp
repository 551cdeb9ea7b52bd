/*
 * Resolves the card's list handle to its rows on the frame's heap, allocating on demand.
 */
#include "sim/score_card.h"

#include "sim/game.h"

namespace Sim {

std::vector<Category>* ScoreCard::Rows(Frame& frame) const { return frame.ResolveList(Categories); }

const std::vector<Category>* ScoreCard::Rows(const Frame& frame) const { return frame.ResolveList(Categories); }

std::vector<Category>& ScoreCard::RowsOrAllocate(Frame& frame, size_t reserve) {
  // An existing list keeps its rows; reserve then has no effect.
  if (std::vector<Category>* rows = frame.ResolveList(Categories)) return *rows;
  Categories = frame.AllocateList<Category>(reserve);
  return *frame.ResolveList(Categories);
}

}  // namespace Sim

#pragma once
// The match's score card: its rows live in one list on the frame's heap, in the order
// the client sent them. This is the handle and its access; the rules that fill and sum
// the rows are kept with the card's rules.
#include <cstddef>
#include <vector>

#include "platform/lockstep/list_ref.h"
#include "sim/category.h"
#include "sim/frame_fwd.h"

namespace Sim {

struct ScoreCard {
  lockstep::ListRef<Category> Categories;

  // The rows; nullptr until the match start allocated them. Valid until the next row
  // list is allocated.
  std::vector<Category>* Rows(Frame& frame) const;
  const std::vector<Category>* Rows(const Frame& frame) const;
  // The rows, allocating an empty list first when there is none yet.
  std::vector<Category>& RowsOrAllocate(Frame& frame, size_t reserve);

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Categories);
  }
  friend bool operator==(const ScoreCard&, const ScoreCard&) = default;
};

}  // namespace Sim

#pragma once
// The move evaluator's verdict on one row: which dice to keep for it and how good it is.
#include <array>
#include <cstdint>

#include "platform/core/fixed_point.h"

namespace Sim {

struct Rating {
  std::array<int32_t, 6> keep{};  // 1 = keep die i for this row
  core::FP score;

  // Fields in layout order, for hashing and frame serialization.
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.keep);
    visit(self.score);
  }
  friend bool operator==(const Rating&, const Rating&) = default;
};

}  // namespace Sim

#pragma once
// The client evaluator's verdict on one row: how good it is and which dice to keep.
#include <vector>

struct Rating {
  double score = 0.0;
  std::vector<bool> keep;  // one flag per die of the roll
};

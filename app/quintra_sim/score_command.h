#pragma once
// quintra-sim score: the points one roll scores in every selectable row of the card.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quintra_sim {

struct ScoreArgs {
  int32_t preset = 0;
  std::vector<std::string> sets;
  std::vector<int32_t> dice;
};

// Throws UsageError for bad arguments.
void RunScore(const ScoreArgs& args, std::ostream& out);

}  // namespace quintra_sim

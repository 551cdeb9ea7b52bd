#pragma once
// quintra-sim evaluate: the move evaluator's choice for positions read from a stream, one
// JSON object per line, with either instance of the evaluator.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace quintra_sim {

struct EvaluateArgs {
  std::string instance;  // "sim" (fixed point) or "client" (doubles)
  int32_t seed = 1;      // the level-1 coin of the sim instance
};

// Throws UsageError for bad arguments or a bad line (naming the line).
void RunEvaluate(const EvaluateArgs& args, std::istream& in, std::ostream& out);

}  // namespace quintra_sim

#pragma once
// quintra-sim play: seeded whole matches, one JSON line each.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quintra_sim {

struct PlayArgs {
  int32_t seed = 1;
  std::vector<std::string> seats;  // bot0, bot1, bot2, human, off
  int32_t preset = 0;
  std::vector<std::string> sets;   // NAME=VALUE
  int32_t games = 1;
  int32_t peers = 0;               // 0: one local runner
  std::string delayMs = "0-0";     // A-B, with peers
  std::string drop;                // PEER@STEP, with peers
  std::string stall;               // PEER@STEP+STEPS, with peers
};

// Throws UsageError for bad arguments. Returns 0, or 1 when a match did not reach its end
// or its peers ended in different frames.
int RunPlay(const PlayArgs& args, std::ostream& out, std::ostream& err);

}  // namespace quintra_sim

#pragma once
// quintra-sim soak: many seeded matches on in-process peers, each seed standing for one
// scenario (seats, peers, link delay, a dropped or stalled peer). Prints one JSON summary
// line; each failing match prints its seed, what went wrong and the play command that
// replays it alone.
#include <cstdint>
#include <ostream>
#include <string>

#include "app/quintra_sim/play_command.h"

namespace quintra_sim {

struct SoakArgs {
  int32_t seed = 1;
  int32_t matches = 200;
};

// The match a soak seed stands for, as play's arguments.
PlayArgs SoakScenario(int32_t seed);
// The play command line that replays the arguments.
std::string ReplayCommand(const PlayArgs& args);

// Throws UsageError for bad arguments. Returns 0, or 1 when any match failed.
int RunSoak(const SoakArgs& args, std::ostream& out, std::ostream& err);

}  // namespace quintra_sim

#pragma once
// A phone without a screen that plays its local human seats the way the play screen does:
// after every step it reports each local seat's view as done; in a turn of one of its
// seats it rolls three times, keeping the dice the best-move hint advises, then writes the
// hint's row with the points the client computes. It never sends before the simulation's
// all-done event, as the play screen's pending flag forbids.
#include <cstdint>

#include "platform/core/random.h"
#include "platform/lockstep/runner.h"
#include "sim/game.h"
#include "sim/rule_options.h"

namespace Sim::Headless {

class ScriptedPhone {
 public:
  // presentTicks: how many polls a view takes to present a roll or a commit.
  ScriptedPhone(lockstep::Runner<Game>& runner, const RuleOptions& options, uint64_t seed, int32_t presentTicks = 0);
  ~ScriptedPhone();
  ScriptedPhone(const ScriptedPhone&) = delete;
  ScriptedPhone& operator=(const ScriptedPhone&) = delete;

  // Once per frame loop, after the runner has advanced.
  void Poll();

 private:
  void SendWorkingDone(const Frame& frame);
  int32_t LocalIndexOf(lockstep::PlayerRef player) const;

  lockstep::Runner<Game>& runner_;
  RuleOptions options_;
  core::Random random_;
  int32_t presentTicks_;
  bool setupReport_ = false;
  bool working_ = false;
  bool pending_ = false;
  int32_t presentLeft_ = 0;
};

}  // namespace Sim::Headless

// The runs of this device: one persistent dispatcher that outlives every run, and a run
// replaced from inside its own event handler destroyed only afterwards.
#include <gtest/gtest.h>

#include "online/rooms/simulation_runners.h"
#include "sim/headless/match_spec.h"

namespace {

using Sim::Headless::SeatKind;

std::vector<uint8_t> Settings() {
  Sim::Headless::MatchSpec spec;
  spec.seats = {SeatKind::Bot, SeatKind::Bot};
  return *Sim::RuntimeConfig::ToByteArray(Sim::Headless::BuildConfig(spec));
}

lockstep::RunnerOptions Options() {
  lockstep::RunnerOptions options;
  options.player_count = 2;
  options.local_player_count = 0;
  options.assets = std::make_shared<const lockstep::AssetDatabase>(Sim::Headless::BuildAssets(false));
  return options;
}

TEST(SimulationRunners, SubscriptionsSurviveRestartsAndAReplacedRunDiesAfterItsDispatch) {
  SimulationRunners runs;
  int setups = 0;
  int turnsAfterRestart = 0;
  bool restarted = false;
  int owner = 0;
  // Subscribed before any run exists.
  runs.events().Subscribe<Sim::EventSetupComplete>(&owner, [&](const Sim::EventSetupComplete&) {
    ++setups;
    if (restarted) return;
    restarted = true;
    // Replaces the run whose event this is, from inside its dispatch.
    std::string error;
    ASSERT_NE(runs.Start("Local", Options(), {}, Settings(), error), nullptr) << error;
  });
  runs.events().Subscribe<Sim::EventTurnActivated>(&owner, [&](const auto&) { turnsAfterRestart += restarted; });
  std::string error;
  SimulationRunners::Runner* first = runs.Start("Local", Options(), {}, Settings(), error);
  ASSERT_NE(first, nullptr) << error;
  for (int frame = 0; frame < 600 && setups < 2; ++frame) runs.Update(1.0 / 60);
  EXPECT_EQ(setups, 2);
  EXPECT_GT(turnsAfterRestart, 0);
  EXPECT_NE(runs.Current(), first);
  EXPECT_EQ(runs.Find("Local"), runs.Current());
  runs.StopAll();
  EXPECT_FALSE(runs.Current()->IsRunning());
  EXPECT_NE(runs.Current()->VerifiedFrame(), nullptr);  // still readable
}

TEST(SimulationRunners, ARunThatCannotStartIsRefused) {
  SimulationRunners runs;
  std::string error;
  const std::vector<uint8_t> garbage = {1, 2, 3};
  EXPECT_EQ(runs.Start("Local", Options(), {}, garbage, error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(runs.Current(), nullptr);
  runs.Update(1.0 / 60);
}

}  // namespace

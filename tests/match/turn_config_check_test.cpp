/*
 * Checks that CheckTurnConfigs reports nothing for the shipped settings and names the faulty part
 * otherwise. Each table row gets fresh assets and a fresh configuration, damages them through its
 * spoil function and looks for a fragment of the message. The last test starts a match on damaged
 * assets and expects the problem in the log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sim/game_assets.h"
#include "sim/systems/turn_config_check.h"
#include "tests/match/match_rig.h"
#include "tests/shell/log_capture.h"

namespace match_test {
namespace {

using Sim::GameAssets::kPlayTurnConfigPath;
using Sim::GameAssets::kStartCountdownConfigPath;

struct Case {
  const char* name;
  std::function<void(lockstep::AssetDatabase&, Sim::RuntimeConfig&)> spoil;
  const char* problem;  // part of the message; nullptr: sound
};

TEST(TurnConfigCheck, TheCountdownNeedsItsTimerAndThePlayTurnItsSettings) {
  const std::vector<Case> cases = {
      {"as shipped", [](lockstep::AssetDatabase&, Sim::RuntimeConfig&) {}, nullptr},
      {"countdown timer off",
       [](lockstep::AssetDatabase& db, Sim::RuntimeConfig&) {
         db.FindMutableByPath<Sim::TurnConfig>(kStartCountdownConfigPath)->UsesTimer = false;
       },
       "timer off"},
      {"no configuration set", [](lockstep::AssetDatabase&, Sim::RuntimeConfig& c) { c.ConfigAssets = {}; },
       "configuration set"},
      {"countdown missing",
       [](lockstep::AssetDatabase& db, Sim::RuntimeConfig&) {
         // The new database holds just an empty configuration set, so the check gets past the set
         // itself and stops at the countdown.
         db = lockstep::AssetDatabase();
         db.Add(std::string(Sim::GameAssets::kConfigAssetsPath), Sim::ConfigAssets{});
       },
       "countdown"},
  };
  for (const Case& c : cases) {
    lockstep::AssetDatabase db = Sim::Headless::BuildAssets(false);
    Sim::RuntimeConfig config = Sim::Headless::BuildConfig(Solo());
    c.spoil(db, config);
    const auto problem = Sim::CheckTurnConfigs(config, db);
    if (!c.problem) {
      EXPECT_FALSE(problem) << c.name << ": " << *problem;
    } else {
      ASSERT_TRUE(problem) << c.name;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
    }
  }
}

TEST(TurnConfigCheck, APlayTurnWithoutSettingsIsReported) {
  lockstep::AssetDatabase db;
  // The countdown is present and the set refers to it, while the set's other references stay
  // empty. The check therefore passes the countdown and has to name the play turn.
  db.Add(std::string(kStartCountdownConfigPath), Sim::TurnConfig{true, 30, false});
  db.Add(std::string(Sim::GameAssets::kConfigAssetsPath),
         Sim::ConfigAssets{{}, Sim::GameAssets::RefTo<Sim::TurnConfig>(kStartCountdownConfigPath), {}, {}});
  const auto problem = Sim::CheckTurnConfigs(Sim::Headless::BuildConfig(Solo()), db);
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("play turn"), std::string::npos);
}

TEST(TurnConfigCheck, AMatchStartedWithTheCountdownTimerOffSaysSoAtOnce) {
  LogCapture log;
  lockstep::AssetDatabase db = Sim::Headless::BuildAssets(false);
  db.FindMutableByPath<Sim::TurnConfig>(kStartCountdownConfigPath)->UsesTimer = false;
  // The match starts while the rig is being built, so the error can be read without a step. The
  // assets are moved in and must not be used afterwards.
  MatchRig rig(Solo(), {}, 0, std::move(db));
  ASSERT_EQ(log.Count(core::log::Level::Error), 1u);
  EXPECT_NE(log.lines.back().text.find("no turn would ever start"), std::string::npos);
}

}  // namespace
}  // namespace match_test

#include <gtest/gtest.h>

#include "shell/prefs.h"
#include "sim/headless/match_play.h"
#include "sim/systems/move_checks.h"
#include "tests/match/match_rig.h"

namespace match_test {
namespace {

Sim::RuleOptions Preset(int32_t mode) {
  Prefs::SetModus(mode);
  return Prefs::GetRuleOptions();
}

// Every roll and commit of the computer seats, checked on the frame before its tick, is
// one the simulation would take from a phone.
TEST(MoveValidity, ComputerSeatsOnlyMakeMovesAPhoneCouldMake) {
  for (int32_t mode : {0, 1, 2}) {
    for (int32_t level : {0, 1, 2}) {
      MatchSpec spec = Solo({SeatKind::Bot, SeatKind::Bot, SeatKind::Bot});
      spec.seed = 100 + mode * 10 + level;
      spec.options = Preset(mode);
      spec.kiLevel = level;
      MatchRig rig(spec);
      int32_t moves = 0;
      for (int i = 0; i < 100000 && !rig.G().GameOver; ++i) {
        const Sim::Frame before = rig.F();
        rig.Step();
        for (const TickEvent& e : rig.EventsIn(rig.Tick(), rig.Tick())) {
          if (const auto* roll = std::get_if<Sim::EventPlayCommandReceived>(&e.event)) {
            const auto why = Sim::CheckRoll(before, roll->Data);
            EXPECT_FALSE(why) << "mode " << mode << " level " << level << ": " << *why;
            ++moves;
          } else if (const auto* commit = std::get_if<Sim::EventCommitCommandReceived>(&e.event)) {
            const auto why = Sim::CheckCommit(before, commit->Player, commit->Data);
            EXPECT_FALSE(why) << "mode " << mode << " level " << level << ": " << *why;
            ++moves;
          }
        }
      }
      EXPECT_TRUE(rig.G().GameOver) << mode << " " << level;
      EXPECT_GT(moves, 0);
    }
  }
}

// The scripted phones move as the play screen does; a move the simulation refused would
// leave them waiting for ever.
TEST(MoveValidity, HumansOnEveryPresetPlayToTheEnd) {
  for (int32_t mode : {0, 1, 2}) {
    for (int32_t waterfall : {0, 1}) {
      Sim::Headless::MatchSpec spec = Solo({SeatKind::Human, SeatKind::Human, SeatKind::Human, SeatKind::Human});
      spec.options = Preset(mode);
      spec.options.settings_waterfall = waterfall;
      const Sim::Headless::MatchResult r = Sim::Headless::PlayLocal(spec);
      EXPECT_TRUE(r.finished) << "mode " << mode << " waterfall " << waterfall;
      EXPECT_EQ(r.endReason, Sim::EndReason::Normal);
    }
  }
}

}  // namespace
}  // namespace match_test

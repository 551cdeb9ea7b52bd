// The faces on the table are the simulation's dice: every roll of a seeded local match
// (a scripted person keeping the hint's dice, and a computer seat) shown by the cup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/lockstep/runner.h"
#include "sim/events.h"
#include "sim/headless/match_spec.h"
#include "sim/headless/scripted_phone.h"
#include "sim/runtime_config.h"
#include "sim/runtime_player.h"
#include "tests/dice/dice_table.h"

namespace dice_test {
namespace {

// One roll copied out of a verified frame, so it stays valid while the simulation runs on.
struct SimRoll {
  Sim::Roll roll;
  int32_t rollCount = 0;  // 1: the turn's first roll
};

// The rolls of the match's first turns, as each verified frame holds them.
std::vector<SimRoll> MatchRolls(int diceCount, int32_t seed, size_t wanted) {
  using namespace Sim::Headless;
  MatchSpec spec;
  spec.seed = seed;
  spec.seats = {SeatKind::Human, SeatKind::Bot};
  spec.options.settings_diceCount = diceCount;
  const auto assets = std::make_shared<const lockstep::AssetDatabase>(BuildAssets(false));
  lockstep::RunnerOptions options;
  options.mode = lockstep::RunMode::Local;
  options.player_count = 2;
  options.local_player_count = 1;
  options.assets = assets;
  lockstep::Runner<Sim::Game> runner(options);
  std::vector<SimRoll> rolls;
  // Only the address is used, as the key that ties the subscription to its removal.
  int owner = 0;
  runner.Events().Subscribe<Sim::EventPlayCommandReceived>(&owner, [&](const Sim::EventPlayCommandReceived&) {
    // The turn is read inside the handler, while the verified frame still holds the roll that the
    // event announces.
    const Sim::TurnData& turn = runner.VerifiedFrame()->Global().CurrentTurn;
    rolls.push_back({turn.Roll, turn.RollCount});
  });
  const auto settings = Sim::RuntimeConfig::ToByteArray(BuildConfig(spec));
  EXPECT_TRUE(settings && runner.Start(*settings));
  if (auto player = Sim::RuntimePlayer::ToByteArray(BuildPlayer(spec, 0))) runner.SendPlayerData(0, *player);
  // The scripted player shares the match seed, so the same arguments give the same rolls.
  ScriptedPhone phone(runner, spec.options, static_cast<uint64_t>(seed));
  // The tick limit keeps a stalled match from looping forever; the list then comes back short,
  // which callers must check.
  while (rolls.size() < wanted && runner.VerifiedFrame()->Tick() < 200000) {
    runner.FastForward(1);
    phone.Poll();
  }
  // The handler refers to locals that are destroyed before the runner, so it is removed first.
  runner.Events().Unsubscribe(&owner);
  return rolls;
}

// Drops the sign that marks a kept die, leaving what the model should show; Signed below keeps it,
// as the cup needs it.
std::vector<int> Faces(const Sim::Roll& roll, int count) {
  std::vector<int> faces;
  for (int i = 0; i < count; ++i) faces.push_back(std::abs(roll.dice[static_cast<size_t>(i)]));
  return faces;
}

std::vector<int> Signed(const Sim::Roll& roll, int count) {
  return std::vector<int>(roll.dice.begin(), roll.dice.begin() + count);
}

TEST(MatchFaces, EveryRollOfASeededMatchShowsTheSimulationsDice) {
  for (const int count : {5, 6}) {
    // The seed differs by count: 12 for five dice, 13 for six.
    const std::vector<SimRoll> rolls = MatchRolls(count, 7 + count, 24);
    ASSERT_EQ(rolls.size(), 24u);
    int kept = 0;
    for (const bool animation : {true, false}) {
      // Steps of 0.1 s instead of 1/60 s keep the frame count low over two dozen rolls.
      DiceTable t({.dice = count, .animation = animation, .step_seconds = 0.1});
      for (const SimRoll& r : rolls) {
        // After a commit the controller puts every die back.
        if (r.rollCount == 1) t.cup().ResetDices(nullptr);
        // Kept dice are counted so that the check at the end can prove that the match really
        // exercised keeping.
        for (int i = 0; i < count; ++i) kept += r.roll.dice[static_cast<size_t>(i)] < 0 ? 1 : 0;
        t.Roll(Signed(r.roll, count), r.roll.sample);
        ASSERT_TRUE(t.Land());
        EXPECT_EQ(t.FacesUp(), Faces(r.roll, count)) << count << " dice, landed";
        if (animation) {
          ASSERT_TRUE(t.StackAll());
        } else {
          t.cup().SetStackPositions();
        }
        // The faces are compared again because the move into the row is a separate step that could
        // turn a model.
        EXPECT_EQ(t.FacesUp(), Faces(r.roll, count)) << count << " dice, in the row";
        for (int i = 0; i < count; ++i) EXPECT_EQ(t.die(i).kept, r.roll.dice[static_cast<size_t>(i)] < 0);
      }
    }
    EXPECT_GT(kept, 0) << "the match kept no dice: the case is not covered";
  }
}

TEST(MatchFaces, ARestoredTurnShowsItsDiceAndTheNextRollKeepsItsKeptOnes) {
  const int count = 6;
  const std::vector<SimRoll> rolls = MatchRolls(count, 3, 12);
  // Zero means not found. The search starts at index 1, so a roll always stands before the one
  // found.
  size_t second = 0;
  for (size_t i = 1; i < rolls.size() && !second; ++i) {
    if (rolls[i].rollCount == 2) second = i;
  }
  ASSERT_GT(second, 0u);
  DiceTable t({.dice = count, .step_seconds = 0.1});
  DiceCupInterface::Dice faces{};
  // Faces are restored without signs, so no die starts out kept; the negative values of the next
  // roll alone mark which ones stay.
  for (int i = 0; i < count; ++i) faces[static_cast<size_t>(i)] = std::abs(rolls[second - 1].roll.dice[static_cast<size_t>(i)]);
  t.cup().LoadDices(faces);
  t.cup().ShowDices();
  t.driver().Seconds(2.0);
  EXPECT_EQ(t.FacesUp(), Faces(rolls[second - 1].roll, count));
  // No reset comes between, so this roll has to build on the restored dice in their slots.
  t.Roll(Signed(rolls[second].roll, count), rolls[second].roll.sample);
  ASSERT_TRUE(t.Land());
  ASSERT_TRUE(t.StackAll());
  EXPECT_EQ(t.FacesUp(), Faces(rolls[second].roll, count));
}

}  // namespace
}  // namespace dice_test

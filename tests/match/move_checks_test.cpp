/*
 * Sends single moves into a prepared turn and checks whether the simulation takes or refuses them.
 * Position brings a solo human's turn to a given number of rolls, and Takes sends one command,
 * steps one tick and reports the outcome. Refused moves must leave the score rows and the roll
 * count as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/match/match_rig.h"
#include "tests/shell/log_capture.h"

namespace match_test {
namespace {

using Sim::CategoryType;

// A solo human's turn after the given number of presented rolls.
struct Position {
  // EXPECT is used because the fatal ASSERT macros cannot stand in a constructor. Each roll is
  // stepped before its report is sent, and the turn is Active again only after that report, which
  // the last check confirms.
  explicit Position(int32_t rolls, std::function<void(Sim::RuntimeConfig&)> edit = {}) : rig(Solo(), std::move(edit)) {
    EXPECT_TRUE(rig.StartPlay());
    for (int32_t i = 0; i < rolls; ++i) {
      rig.SendFreshRoll(0);
      rig.Step();
      rig.Report(0);
      rig.Step(2);
    }
    EXPECT_EQ(rig.Turn().RollCount, rolls);
    EXPECT_EQ(rig.Turn().Status, Sim::TurnStatus::Active);
  }
  // Sends the command and steps; true when the simulation took it.
  bool Takes(const std::function<void(MatchRig&)>& send) {
    // Needs an Active turn on entry, since leaving Active is what counts as acceptance. The event
    // count is a second witness: a taken move must raise an event in that tick, and a refused one
    // must raise none.
    const size_t before = rig.Events().size();
    const int32_t rollCount = rig.Turn().RollCount;
    send(rig);
    rig.Step();
    const bool accepted = rig.Turn().Status != Sim::TurnStatus::Active;
    EXPECT_EQ(accepted, rig.Events().size() > before);
    if (!accepted) {
      EXPECT_EQ(rig.Turn().RollCount, rollCount);
    }
    return accepted;
  }
  Sim::Category Row(CategoryType type) const { return Sim::ScoreCard::GetCategory(Rows(), type); }
  // Refers into the verified frame, so copy the rows before stepping if they are to be compared
  // later.
  const std::vector<Sim::Category>& Rows() const { return *rig.G().ScoreCard.Rows(rig.F()); }

  MatchRig rig;
};

// The shown face of die i, kept.
int32_t Keep(const MatchRig& rig, int32_t i) { return -Sim::Roll::Face(rig.Turn().Roll.dice[static_cast<size_t>(i)]); }

// The one face die 0 does not show.
int32_t OtherFace(const MatchRig& rig) { return Sim::Roll::Face(rig.Turn().Roll.dice[0]) % 6 + 1; }

// One refused move: the name labels failures, and rolls says how many rolls are presented before
// send runs.
struct Rejected {
  std::string name;
  int32_t rolls;
  std::function<void(MatchRig&)> send;
};

// A modified phone's moves: each is ignored and logged, and changes nothing.
TEST(MoveChecks, MovesOutsideTheRulesAreIgnoredAndLogged) {
  // Each entry should break one rule only, so that its name tells which check failed. OtherFace
  // gives a valid but wrong face: a shown 4 becomes 5, and a shown 6 wraps round to 1.
  const std::vector<Rejected> cases = {
      {"a fourth roll", 3, [](MatchRig& r) { r.SendFreshRoll(0); }},
      {"fewer dice than the cup", 0, [](MatchRig& r) { r.SendRoll(0, Sim::DiceList{1, 1, 1, 1}); }},
      {"a kept die before the first roll", 0, [](MatchRig& r) { r.SendRoll(0, Sim::DiceList{-6, 1, 1, 1, 1}); }},
      {"a kept face the die does not show", 1,
       [](MatchRig& r) { r.SendRoll(0, Sim::DiceList{-OtherFace(r), 1, 1, 1, 1}); }},
      {"a commit before any roll", 0, [](MatchRig& r) { r.SendCommit(0, CategoryType::Chance, 0); }},
      {"points the roll does not score", 1,
       [](MatchRig& r) { r.SendCommit(0, CategoryType::Chance, r.PointsFor(CategoryType::Chance) + 1); }},
      {"a computed row", 1, [](MatchRig& r) { r.SendCommit(0, CategoryType::Total, r.PointsFor(CategoryType::Total)); }},
      {"the bonus row", 1, [](MatchRig& r) { r.SendCommit(0, CategoryType::Bonus, 0); }},
      {"a row the card does not have", 1, [](MatchRig& r) { r.SendCommit(0, CategoryType::Poker, 0); }},
      {"no row at all", 1, [](MatchRig& r) { r.SendCommit(0, CategoryType::None, 0); }},
      {"a row kind out of range", 1, [](MatchRig& r) { r.SendCommit(0, static_cast<CategoryType>(99), 0); }},
  };
  for (const Rejected& c : cases) {
    // Created before the Position, so the single expected warning also proves that the set-up
    // logged none.
    LogCapture log;
    Position p(c.rolls);
    const auto rows = p.Rows();
    EXPECT_FALSE(p.Takes(c.send)) << c.name;
    EXPECT_EQ(p.Rows(), rows) << c.name;
    EXPECT_EQ(log.Count(core::log::Level::Warning), 1u) << c.name;
  }
}

TEST(MoveChecks, HonestMovesAreTaken) {
  Position p(1);
  // Dice 0 and 2 are kept with the faces they show. The entries 3, 0 and 6 ask for new draws and
  // need not match anything.
  EXPECT_TRUE(p.Takes([](MatchRig& r) { r.SendRoll(0, Sim::DiceList{Keep(r, 0), 3, Keep(r, 2), 0, 6}); }));
  // Without this report the turn would not be Active again, and the commit below could not be
  // judged.
  p.rig.Report(0);
  p.rig.Step(2);
  const int32_t points = p.rig.PointsFor(CategoryType::Chance);
  EXPECT_TRUE(p.Takes([&](MatchRig& r) { r.SendCommit(0, CategoryType::Chance, points); }));
  EXPECT_EQ(p.Row(CategoryType::Chance).CurrentScore[0], points);
}

TEST(MoveChecks, AFinishedRowCannotBeWrittenAgain) {
  Position p(1);
  const int32_t points = p.rig.PointsFor(CategoryType::Chance);
  EXPECT_TRUE(p.Takes([&](MatchRig& r) { r.SendCommit(0, CategoryType::Chance, points); }));
  p.rig.Report(0);
  // The solo seat's next turn.
  ASSERT_TRUE(p.rig.StepUntil([&] { return p.rig.Turn().Type == Sim::TurnType::Play; }));
  // Rolls again first, and the commit then carries the right points, so the finished row is the
  // only reason left for refusing it.
  p.rig.SendFreshRoll(0);
  p.rig.Step();
  p.rig.Report(0);
  p.rig.Step(2);
  LogCapture log;
  EXPECT_FALSE(p.Takes([](MatchRig& r) { r.SendCommit(0, CategoryType::Chance, r.PointsFor(CategoryType::Chance)); }));
  EXPECT_EQ(p.Row(CategoryType::Chance).CurrentScore[0], points);
}

TEST(MoveChecks, FromTheTopOnlyTheForcedRowIsTaken) {
  Position p(1, [](Sim::RuntimeConfig& c) { c.settings_waterfall = 0; });
  LogCapture log;
  EXPECT_FALSE(p.Takes([](MatchRig& r) { r.SendCommit(0, CategoryType::Chance, r.PointsFor(CategoryType::Chance)); }));
  // The refused Chance left the turn Active, so the same position can take the forced row, even if
  // the roll scores nothing there.
  EXPECT_TRUE(p.Takes([](MatchRig& r) { r.SendCommit(0, CategoryType::Aces, r.PointsFor(CategoryType::Aces)); }));
}

}  // namespace
}  // namespace match_test

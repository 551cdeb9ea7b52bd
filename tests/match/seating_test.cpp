/*
 * Starts small matches on a MatchRig, sends the humans' player blocks, steps the simulation and
 * compares the seats that result, in creation order, by slot, id and bot flag. The room is filled
 * on step 121, so counts such as 120, 121 and 125 are chosen around that step. A block has to
 * arrive before it for the phone to get its slot; some tests send blocks late, twice, with bad ids
 * or not at all to pin what happens then. The continued-game test checks instead the saved state a
 * match starts from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "sim/headless/match_play.h"
#include "tests/match/match_rig.h"
#include "tests/shell/log_capture.h"

namespace match_test {
namespace {

using Sim::Headless::BuildPlayer;

// The part of an Actor these tests compare. The slot is whose input belongs to the seat, the id is
// the index its scores are kept under, and locally the two can differ: with Human, Bot, Off, Human
// the second phone has slot 1 but id 2.
struct SeatRow {
  int32_t slot;
  int32_t id;
  bool bot;
};

// The expected lists depend on the order ForEach visits in: humans seated from their blocks come
// first, then the computers added when the room is filled.
std::vector<SeatRow> SeatsOf(const MatchRig& rig) {
  std::vector<SeatRow> seats;
  rig.F().ForEach<Sim::Actor>([&](lockstep::EntityRef, const Sim::Actor& a) {
    seats.push_back({a.Player.Slot(), a.id, static_cast<bool>(a.IsBot)});
  });
  return seats;
}

// Comparing vectors of rows needs this. It has to stay in SeatRow's own namespace, where
// argument-dependent lookup finds it from inside the standard library and gtest.
bool operator==(const SeatRow& a, const SeatRow& b) { return a.slot == b.slot && a.id == b.id && a.bot == b.bot; }

// Without this, gtest would show a mismatched row as raw bytes.
void PrintTo(const SeatRow& s, std::ostream* os) { *os << "{slot " << s.slot << ", id " << s.id << (s.bot ? ", bot}" : "}"); }

// Seats in creation order after the fill-room step.
std::vector<SeatRow> SeatedAfterSetup(const MatchSpec& spec) {
  MatchRig rig(spec);
  rig.SendHumanBlocks();
  rig.Step(121);
  return SeatsOf(rig);
}

// In the first case the Off seat is dropped, so the two phones take slots 0 and 1 with ids 0 and
// 2, and the computer gets slot 2 with the id left over, 1. In the second the only phone has slot
// 0 but id 1, which leaves 0, 2 and 3 to the computers.
TEST(Seating, LocalIdsComeFromTheBlocksAndComputerSeatsTakeTheLowestFree) {
  struct Case {
    std::vector<SeatKind> seats;
    std::vector<SeatRow> expected;
  };
  const std::vector<Case> cases = {
      {{SeatKind::Human, SeatKind::Bot, SeatKind::Off, SeatKind::Human}, {{0, 0, false}, {1, 2, false}, {2, 1, true}}},
      {{SeatKind::Bot, SeatKind::Human, SeatKind::Bot, SeatKind::Bot},
       {{0, 1, false}, {1, 0, true}, {2, 2, true}, {3, 3, true}}},
      {{SeatKind::Human, SeatKind::Human}, {{0, 0, false}, {1, 1, false}}},
  };
  for (const Case& c : cases) {
    MatchSpec spec = Solo(c.seats);
    EXPECT_EQ(SeatedAfterSetup(spec), c.expected);
  }
}

// Checking after step 120 and again after step 121 pins the exact tick on which the computers
// appear. Four create events mean one for each seat, human or computer.
TEST(Seating, OnlineIdsAreSlotsAndEmptySlotsGetComputerSeatsAfterTwoSeconds) {
  MatchSpec spec = Solo({SeatKind::Human, SeatKind::Human, SeatKind::Bot, SeatKind::Bot});
  spec.online = true;
  MatchRig rig(spec);
  rig.SendHumanBlocks();
  rig.Step(120);
  EXPECT_EQ(SeatsOf(rig), (std::vector<SeatRow>{{0, 0, false}, {1, 1, false}}));
  rig.Step();
  EXPECT_EQ(SeatsOf(rig), (std::vector<SeatRow>{{0, 0, false}, {1, 1, false}, {2, 2, true}, {3, 3, true}}));
  EXPECT_EQ(rig.EventsOf<Sim::EventOnCreatePlayer>().size(), 4u);
}

// No view report is sent here, so the human's seat is still Working after 121 steps, while the
// computer's seat is not. The record in RollFields is the seat's own, apart from the match's
// current turn, and has to point back at its seat and player before that seat has had a turn.
TEST(Seating, ANewSeatStartsWorkingUntilItsViewReportsAndItsRecordNamesIt) {
  MatchRig rig(Solo({SeatKind::Human, SeatKind::Bot}));
  rig.SendHumanBlocks();
  rig.Step(121);
  const Sim::Actor& human = rig.ActorOf(0);
  EXPECT_TRUE(human.Working);
  EXPECT_TRUE(human.Active);
  EXPECT_FALSE(rig.ActorOf(1).Working);
  const Sim::TurnData& record = rig.F().Get<Sim::RollFields>(rig.SeatOfActor(0))->Turn;
  EXPECT_EQ(record.Entity, rig.SeatOfActor(0));
  EXPECT_EQ(record.Player, human.Player);
  EXPECT_EQ(record.Status, Sim::TurnStatus::Inactive);
}

// The ASSERT makes sure the match really runs with filling turned off. The delay still has to end
// in FilledRoom and one set-up event, or a match of humans alone would stay in its countdown.
TEST(Seating, WithoutComputerSeatsSetupStillCompletesAfterTwoSeconds) {
  MatchRig rig(Solo({SeatKind::Human, SeatKind::Human}));
  ASSERT_FALSE(rig.Config().FillRoomWithBots);
  rig.SendHumanBlocks();
  rig.Step(121);
  EXPECT_TRUE(rig.G().FilledRoom);
  EXPECT_EQ(rig.EventsOf<Sim::EventSetupComplete>().size(), 1u);
  EXPECT_EQ(rig.SeatCount(), 2);
}

// A block naming a seat id that is out of range or taken: the seat takes the lowest free id.
TEST(Seating, ABlockIdOutsideTheSeatsOrTakenGivesTheLowestFreeId) {
  const MatchSpec spec = Solo({SeatKind::Human, SeatKind::Human, SeatKind::Human});
  for (const std::array<int32_t, 3>& ids :
       {std::array<int32_t, 3>{2, 2, 2}, std::array<int32_t, 3>{4, -1, 3}, std::array<int32_t, 3>{1, 7, 1}}) {
    // A new capture for each set of ids, so the warning count below starts from zero. Of {2, 2, 2}
    // one seat keeps 2 and the others take 0 and 1. Of {4, -1, 3} none fits, as three seats allow
    // only 0 to 2. Of {1, 7, 1} one seat keeps 1 and the other two fall back.
    LogCapture log;
    MatchRig rig(spec);
    for (int32_t n = 0; n < 3; ++n) {
      Sim::RuntimePlayer block = BuildPlayer(spec, n);
      block.id = ids[static_cast<size_t>(n)];
      rig.SendBlock(n, block);
    }
    rig.Step(125);
    std::vector<int32_t> seen;
    for (const SeatRow& s : SeatsOf(rig)) seen.push_back(s.id);
    // Sorted because the test is about which ids are in use, not which slot got which.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2})) << ids[0] << ids[1] << ids[2];
    EXPECT_EQ(rig.SeatCount(), 3);
    // Two blocks fall back in the first and third sets and three in the second, so two is the
    // lower bound.
    EXPECT_GE(log.Count(core::log::Level::Warning), 2u);
  }
}

// The late block finds its slot taken. It is dropped with one warning, and both the seat count and
// the number of create events stay at two.
TEST(Seating, ALateBlockForASlotAComputerSeatHoldsCreatesNoSecondSeat) {
  LogCapture log;
  MatchRig rig(Solo({SeatKind::Human, SeatKind::Bot}));
  rig.Step(121);  // the phone was late: the fill-room step seats a computer in its slot too
  EXPECT_EQ(SeatsOf(rig), (std::vector<SeatRow>{{0, 0, true}, {1, 1, true}}));
  rig.SendHumanBlocks();
  rig.Step(5);
  EXPECT_EQ(rig.SeatCount(), 2);
  EXPECT_EQ(rig.EventsOf<Sim::EventOnCreatePlayer>().size(), 2u);
  EXPECT_EQ(log.Count(core::log::Level::Warning), 1u);
}

// A phone whose block came too late holds a slot whose seat is a computer's: nothing it
// sends may act for that seat, neither a move in the computer's turn nor a status report.
TEST(Seating, APhoneWithoutASeatCannotPlayOrReportForTheComputerSeatOfItsSlot) {
  enum class Sent { Commit, Roll, Report };
  for (const Sent sent : {Sent::Commit, Sent::Roll, Sent::Report}) {
    SCOPED_TRACE(static_cast<int>(sent));
    MatchRig rig(Solo({SeatKind::Human, SeatKind::Bot}));
    ASSERT_TRUE(rig.StepUntil([&] { return static_cast<bool>(rig.G().FilledRoom); }));
    // Sent only after the room was filled, which is what leaves the phone without a seat.
    rig.SendHumanBlocks();
    // The computer seat of the phone's own slot 0 has rolled once and waits to go on.
    ASSERT_TRUE(rig.StepUntil([&] {
      return rig.Turn().Type == Sim::TurnType::Play && rig.Turn().Status == Sim::TurnStatus::Active &&
             rig.Turn().Player.Slot() == 0 && rig.Turn().RollCount == 1;
    }));
    const lockstep::EntityRef seat = rig.Turn().Entity;
    ASSERT_TRUE(rig.F().Get<Sim::Actor>(seat)->IsBot);
    if (sent == Sent::Commit) rig.SendCommit(0, Sim::CategoryType::Chance, rig.PointsFor(Sim::CategoryType::Chance));
    if (sent == Sent::Roll) rig.SendFreshRoll(0);
    if (sent == Sent::Report) {
      Sim::StatusCommand report;
      // A report names its seat by entity, so the phone can point straight at the computer's seat.
      // The flag is the opposite of the Working value expected at the end, so a report that was
      // taken would show.
      report.Data = Sim::StatusCommandData{seat, true};
      rig.Send(0, report);
    }
    // Earlier ticks are left out because the computer's own first roll raised the same kind of
    // event there. Two steps are enough for the input to arrive and too few for the computer to
    // move on by itself, which RollCount staying at 1 relies on.
    const int32_t from = rig.Tick() + 1;
    rig.Step(2);
    for (const TickEvent& e : rig.EventsIn(from, rig.Tick())) {
      EXPECT_FALSE(std::holds_alternative<Sim::EventCommitCommandReceived>(e.event)) << "tick " << e.tick;
      EXPECT_FALSE(std::holds_alternative<Sim::EventPlayCommandReceived>(e.event)) << "tick " << e.tick;
      EXPECT_FALSE(std::holds_alternative<Sim::EventOnWorkingDone>(e.event)) << "tick " << e.tick;
    }
    EXPECT_EQ(rig.Turn().RollCount, 1);
    EXPECT_FALSE(rig.F().Get<Sim::Actor>(seat)->Working);
  }
}

TEST(Seating, ARepeatedBlockOrOneFromASlotOutsideTheMatchCreatesNothing) {
  LogCapture log;
  const MatchSpec spec = Solo({SeatKind::Human, SeatKind::Bot});
  // The two extra local players let slot 2 send at all, although the match has only two seats.
  MatchRig rig(spec, {}, /*extraLocal=*/2);
  rig.SendHumanBlocks();
  rig.SendBlock(0, BuildPlayer(spec, 0));
  rig.SendBlock(2, BuildPlayer(spec, 0));  // slot 2 of a two-seat match
  rig.Step(130);
  EXPECT_EQ(SeatsOf(rig), (std::vector<SeatRow>{{0, 0, false}, {1, 1, true}}));
  EXPECT_EQ(log.Count(core::log::Level::Warning), 2u);
}

// No id can ever reach 4, whatever the blocks say.
TEST(Seating, EveryIdBelowMaxPlayerHasExactlyOneSeat) {
  LogCapture log;
  for (int32_t seats = 1; seats <= 4; ++seats) {
    MatchSpec spec = Solo(std::vector<SeatKind>(static_cast<size_t>(seats), SeatKind::Human));
    MatchRig rig(spec);
    for (int32_t n = 0; n < seats; ++n) {
      Sim::RuntimePlayer block = BuildPlayer(spec, n);
      // All blocks ask for id 3. That is in range only with four seats, where one seat gets it and
      // the others take 0 to 2; with fewer seats all of them fall back, and the ids still run from
      // 0 without a gap.
      block.id = 3;
      rig.SendBlock(n, block);
    }
    rig.Step(125);
    std::vector<int32_t> ids;
    for (const SeatRow& s : SeatsOf(rig)) ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    std::vector<int32_t> expected(static_cast<size_t>(seats));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ids, expected);
  }
}

// A human block that never arrives in a match without computer seats: a computer seat
// takes the slot when the set-up delay has passed, and the match plays to its end.
TEST(Seating, AMissingBlockWithoutComputerSeatsDoesNotHangTheMatch) {
  LogCapture log;
  const MatchSpec spec = Solo({SeatKind::Human, SeatKind::Human});
  MatchRig rig(spec);
  ASSERT_FALSE(rig.Config().FillRoomWithBots);
  rig.SendBlock(0, BuildPlayer(spec, 0));
  Sim::Headless::ScriptedPhone phone(rig.GetRunner(), spec.options, 3);
  for (int i = 0; i < 100000 && !rig.G().GameOver; ++i) {
    rig.Step();
    // Polled after each step so that it answers the state the step left. A local play turn has no
    // timer, so without the phone slot 0 would not move and the loop would run to its bound.
    phone.Poll();
  }
  EXPECT_TRUE(rig.G().GameOver);
  EXPECT_EQ(SeatsOf(rig), (std::vector<SeatRow>{{0, 0, false}, {1, 1, true}}));
  EXPECT_EQ(log.Count(core::log::Level::Warning), 1u);
}

TEST(Seating, AContinuedGameStartsWithTheSavedRollCountDiceAndScores) {
  MatchSpec spec = Solo({SeatKind::Human, SeatKind::Bot});
  // The callback edits the configuration before the match starts, so the saved values can be read
  // back below without a single step.
  MatchRig rig(spec, [](Sim::RuntimeConfig& config) {
    config.ContinueGame = true;
    config.CurrentRoll = 2;
    config.Dice = {-4, 2, -4, 5, 6, 1};
    config.categories[0].InitScore(0, 3);  // Aces
    config.categories[1].InitScore(0, -1);  // Twos struck
    // Seat 0 now has two finished rows, the struck one included, and seat 1 has one. If a struck
    // row did not count, the seats would tie and the lower id, seat 0, would go first.
    config.categories[0].InitScore(1, 2);
  });
  EXPECT_EQ(rig.Turn().RollCount, 2);
  EXPECT_EQ(rig.Turn().Roll.dice, (std::array<int32_t, 6>{-4, 2, -4, 5, 6, 1}));
  const auto& rows = *rig.G().ScoreCard.Rows(rig.F());
  ASSERT_EQ(rows.size(), rig.Config().categories.size());
  EXPECT_EQ(rows[0].CurrentScore[0], 3);
  EXPECT_EQ(rows[1].CurrentScore[0], -1);
  ASSERT_TRUE(rig.StartPlay());
  // Seat 1 has finished fewer rows, so its turn comes first, keeping the saved roll.
  EXPECT_EQ(rig.Turn().Player, rig.ActorOf(1).Player);
  EXPECT_EQ(rig.Turn().RollCount, 2);
  EXPECT_FALSE(rig.G().ContinueGame);
}

}  // namespace
}  // namespace match_test

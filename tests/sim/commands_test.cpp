/*
 * Checks the command table, the byte form of each command and the effect of a status report on a
 * frame. The registry is built on first use and shared, so encoding and decoding run against the
 * same indices. The execute tests work on a fixture instead: gtest builds a new one for each test,
 * so seats and events never carry over. They run StatusCommand on the frame directly, then read
 * the Actor's Working flag and the event list.
 */
#include "sim/commands.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sim/components.h"
#include "sim/events.h"
#include "tests/sim/test_run.h"

namespace Sim {
namespace {

const lockstep::CommandRegistry& Registry() {
  static const lockstep::CommandRegistry registry(CommandSetup::CreateCommands(RuntimeConfig{}));
  return registry;
}

TEST(CommandSetup, TableHoldsPlayCommitAndStatusAtTheirIndices) {
  EXPECT_EQ(Registry().Size(), 3u);
  EXPECT_EQ(Registry().IndexOf(PlayCommand{}), CommandSetup::kPlayCommandIndex);
  EXPECT_EQ(Registry().IndexOf(CommitCommand{}), CommandSetup::kCommitCommandIndex);
  EXPECT_EQ(Registry().IndexOf(StatusCommand{}), CommandSetup::kStatusCommandIndex);
  // Literal values pin the numbers themselves; the lines above would still pass if the table and
  // the constants moved together.
  EXPECT_EQ(CommandSetup::kPlayCommandIndex, 0);
  EXPECT_EQ(CommandSetup::kCommitCommandIndex, 1);
  EXPECT_EQ(CommandSetup::kStatusCommandIndex, 2);
}

TEST(CommandSetup, EachCommandTravelsAsItsIndexAndPayload) {
  PlayCommand play;
  play.Data = {7, {-2, 5, 5, -6, 1, 1}};
  CommitCommand commit;
  commit.Data = {15, 0};
  StatusCommand status;
  status.Data = {{5, 2}, false};

  const auto playBytes = Registry().Encode(play);
  const auto commitBytes = Registry().Encode(commit);
  const auto statusBytes = Registry().Encode(status);
  ASSERT_TRUE(playBytes && commitBytes && statusBytes);
  // The first 32 bits are the command index. Play adds eight 32-bit words (number, dice count, six
  // dice), 36 bytes in total; status adds 65 bits and needs 7 more to fill its last byte, 13 bytes
  // in total.
  EXPECT_EQ(playBytes->size(), (32u + 256u) / 8);
  EXPECT_EQ(commitBytes->size(), (32u + 64u) / 8);
  EXPECT_EQ(statusBytes->size(), (32u + 65u + 7u) / 8);

  const auto readPlay = Registry().Decode(*playBytes);
  const auto readCommit = Registry().Decode(*commitBytes);
  const auto readStatus = Registry().Decode(*statusBytes);
  ASSERT_TRUE(readPlay && readCommit && readStatus);
  // The reference form of dynamic_cast throws when the decoded command has another type, so a
  // wrong index cannot pass unnoticed.
  EXPECT_EQ(dynamic_cast<const PlayCommand&>(*readPlay->command).Data, play.Data);
  EXPECT_EQ(dynamic_cast<const CommitCommand&>(*readCommit->command).Data, commit.Data);
  EXPECT_EQ(dynamic_cast<const StatusCommand&>(*readStatus->command).Data, status.Data);
}

TEST(CommandSetup, ARollWithASeventhDieOrABadFaceIsDropped) {
  const auto bytes = [](std::vector<int32_t> words) {
    std::vector<uint8_t> out;
    for (int32_t w : words) {
      // Writes each word low byte first; the cast to unsigned keeps the sign bit out of the shift.
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    }
    return out;
  };
  EXPECT_TRUE(Registry().Decode(bytes({0, 7, 6, 1, 2, 3, 4, 5, 6})));
  // Seven dice really follow the count of 7, so the count is refused and not a short stream. The
  // next two inputs carry face 9 and index 3, one past the table.
  EXPECT_FALSE(Registry().Decode(bytes({0, 7, 7, 1, 2, 3, 4, 5, 6, 1})));
  EXPECT_FALSE(Registry().Decode(bytes({0, 7, 2, 1, 9})));
  EXPECT_FALSE(Registry().Decode(bytes({3, 0, 0})));
}

TEST(StatusCommandData, TextForm) {
  EXPECT_EQ((StatusCommandData{{4, 1}, false}).ToString(), "Entity: Entity 4:1 : false");
  EXPECT_EQ((StatusCommandData{{}, true}).ToString(), "Entity: Entity none : true");
}

class StatusCommandExecute : public ::testing::Test {
 protected:
  // The seat starts out Working, so a test can see the flag drop or stay.
  lockstep::EntityRef AddSeat(int32_t slot, int32_t id) {
    const lockstep::EntityRef seat = frame().Create();
    Actor actor;
    actor.id = id;
    actor.Player = lockstep::PlayerRef::FromSlot(slot);
    actor.Working = true;
    frame().Add(seat, actor);
    return seat;
  }
  static StatusCommand Report(lockstep::EntityRef seat) {
    StatusCommand command;
    command.Data = {seat, false};
    return command;
  }
  Frame& frame() { return run_.frame; }

 private:
  testing::TestRun run_;
};

TEST_F(StatusCommandExecute, TheSendersOwnSeatStopsWorkingAndIsReported) {
  AddSeat(0, 0);
  // Slot 2 and id 1 differ on purpose: the event must carry the actor's id, not the slot.
  const lockstep::EntityRef seat = AddSeat(2, 1);
  EXPECT_TRUE(Report(seat).Execute(frame(), lockstep::PlayerRef::FromSlot(2)));
  EXPECT_FALSE(static_cast<bool>(frame().Get<Actor>(seat)->Working));
  ASSERT_EQ(frame().Events().size(), 1u);
  EXPECT_EQ(std::get<EventOnPlayerWorkingDone>(frame().Events()[0]).id, 1);
}

TEST_F(StatusCommandExecute, AnyOtherReportChangesNothingAndRaisesNothing) {
  const lockstep::EntityRef other = AddSeat(1, 1);
  const lockstep::EntityRef bare = frame().Create();
  const lockstep::EntityRef gone = AddSeat(0, 0);
  ASSERT_TRUE(frame().Destroy(gone));
  // The sender of the destroyed seat matches its former slot, so the refusal there can only come
  // from the entity being gone.
  const struct {
    const char* what;
    lockstep::EntityRef seat;
    lockstep::PlayerRef sender;
  } cases[] = {
      {"another slot's seat", other, lockstep::PlayerRef::FromSlot(0)},
      {"no sender", other, lockstep::PlayerRef::None()},
      {"entity without an Actor", bare, lockstep::PlayerRef::FromSlot(1)},
      {"destroyed entity", gone, lockstep::PlayerRef::FromSlot(0)},
      {"null entity", lockstep::EntityRef::None(), lockstep::PlayerRef::FromSlot(1)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Report(c.seat).Execute(frame(), c.sender)) << c.what;
  }
  EXPECT_TRUE(static_cast<bool>(frame().Get<Actor>(other)->Working));
  EXPECT_TRUE(frame().Events().empty());
}

}  // namespace
}  // namespace Sim

// The frame state's layout order (which checksums and frame serialization follow) and
// the score card's list on the frame heap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/lockstep/checksum.h"
#include "sim/components.h"
#include "sim/globals.h"
#include "tests/sim/test_run.h"

namespace Sim {
namespace {

// The addresses of the fields a type's Fields visits, in order, without descending.
template <class T>
std::vector<const void*> VisitedFields(const T& value) {
  // Addresses are collected because default-built fields often hold equal values, and comparing
  // values would miss two swapped fields.
  std::vector<const void*> order;
  T::Fields(value, [&](const auto& field) { order.push_back(&field); });
  return order;
}

TEST(FrameState, FieldsFollowTheLayoutOrder) {
  const Actor a;
  EXPECT_EQ(VisitedFields(a), (std::vector<const void*>{&a.EndState, &a.id, &a.Player, &a.Active, &a.IsBot,
                                                         &a.Offline, &a.Working, &a.BotWait}));
  const TurnData t;
  // The nested Roll counts as one entry here; its inner order is checked separately below. Moving
  // a field in Fields changes checksums and serialized frames, so these lists must change with it.
  EXPECT_EQ(VisitedFields(t), (std::vector<const void*>{&t.Number, &t.RollCount, &t.Ticks, &t.Player, &t.Working,
                                                         &t.Status, &t.Type, &t.ConfigRef, &t.Entity, &t.Roll}));
  const Roll r;
  EXPECT_EQ(VisitedFields(r),
            (std::vector<const void*>{&r.category, &r.dice, &r.diceSum, &r.points, &r.sample, &r.valCount}));
  const RollFields f;
  EXPECT_EQ(VisitedFields(f), (std::vector<const void*>{&f.spec, &f.Turn}));
  const Globals g;
  EXPECT_EQ(VisitedFields(g), (std::vector<const void*>{&g.EndReason, &g.ContinueGame, &g.FilledRoom, &g.GameOver,
                                                         &g.SetupComplete, &g.ScoreCard, &g.FillRoomTimer,
                                                         &g.CurrentTurn}));
  const Category c;
  EXPECT_EQ(VisitedFields(c),
            (std::vector<const void*>{&c.Type, &c.CurrentScore, &c.PossibleScore, &c.Section, &c.Rating}));
}

TEST(FrameState, FrameBooleansHashAsInt32ZeroOrOne) {
  // A flag feeds the hash as a four-byte integer, the same as a plain int32_t 1 or 0, not as a
  // one-byte bool.
  EXPECT_EQ(lockstep::HashOf(FrameBool(true)), lockstep::HashOf(int32_t{1}));
  EXPECT_EQ(lockstep::HashOf(FrameBool(false)), lockstep::HashOf(int32_t{0}));
  FrameBool flag;
  EXPECT_FALSE(static_cast<bool>(flag));
  flag = true;
  EXPECT_EQ(flag.Value, 1);
  EXPECT_TRUE(flag == true);
}

TEST(FrameState, ChecksumSeesTheTurnTheSeatsAndTheRows) {
  testing::TestRun run;
  Frame& frame = run.frame;
  // Each later checksum is compared with the one taken just before it, so a failure points to the
  // single change made in between.
  const uint64_t empty = lockstep::Checksum(frame);

  frame.Global().CurrentTurn.Roll.dice[5] = -4;
  const uint64_t withDie = lockstep::Checksum(frame);
  EXPECT_NE(withDie, empty);

  const lockstep::EntityRef seat = frame.Create();
  frame.Add(seat, Actor{});
  const uint64_t withSeat = lockstep::Checksum(frame);
  EXPECT_NE(withSeat, withDie);
  // No entity or component is added here, so the difference must come from the contents of the
  // Actor.
  frame.Get<Actor>(seat)->Working = true;
  EXPECT_NE(lockstep::Checksum(frame), withSeat);

  std::vector<Category>& rows = frame.Global().ScoreCard.RowsOrAllocate(frame, 2);
  rows.push_back(Category{});
  // Taken after the row is added, so the next comparison depends on the score alone and shows that
  // the hash reaches into the heap list.
  const uint64_t withRow = lockstep::Checksum(frame);
  (*frame.Global().ScoreCard.Rows(frame))[0].SetScore(1, 12);
  EXPECT_NE(lockstep::Checksum(frame), withRow);
}

TEST(ScoreCard, RowsLiveInOneListOnTheFrameHeapAndCopyWithTheFrame) {
  testing::TestRun run;
  Frame& frame = run.frame;
  ScoreCard& card = frame.Global().ScoreCard;
  // Rows does not allocate: until RowsOrAllocate has run it returns null, which callers must check
  // for.
  EXPECT_EQ(card.Rows(frame), nullptr);

  std::vector<Category>& rows = card.RowsOrAllocate(frame, 3);
  rows.resize(3);
  EXPECT_EQ(&card.RowsOrAllocate(frame, 0), &rows) << "a second call must not allocate another list";

  // The list lives on the frame heap, so a frame copy must bring its own. Each card is read with
  // the frame it belongs to: the copy's row 2 gets 30 while the original still reads 0.
  Frame copy = frame;
  (*copy.Global().ScoreCard.Rows(copy))[2].SetScore(0, 30);
  EXPECT_EQ((*card.Rows(frame))[2].GetScoreRTC(0), 0);
  EXPECT_EQ((*copy.Global().ScoreCard.Rows(copy))[2].GetScoreRTC(0), 30);
}

}  // namespace
}  // namespace Sim

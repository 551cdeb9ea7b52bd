// The score card's entry points on a frame: they find the seats and rows there and
// write the results back.
#include <gtest/gtest.h>

#include <vector>

#include "sim/card_layout.h"
#include "sim/components.h"
#include "sim/game.h"
#include "sim/score_card.h"
#include "tests/sim/test_run.h"

namespace {

using Sim::CategoryType;
using Sim::EndState;
using Sim::ScoreCard;
using T = CategoryType;

// A five-dice card with free order and a 35-point bonus. Without the pair rows it has 16 rows, a
// number the tests below rely on.
Sim::RuntimeConfig Settings(int32_t maxPlayer) {
  Sim::RuntimeConfig config;
  config.settings_diceCount = 5;
  config.settings_waterfall = 1;
  config.settings_bonus = 0;
  config.onepair = 0;
  config.twopair = 0;
  config.MaxPlayer = maxPlayer;
  return config;
}

class ScoreCardOnFrame : public testing::Test {
 protected:
  // Fills the frame's card by hand from the options the frame itself reports, so the layout agrees
  // with what the entry points compute later. run is initialised before the body runs, which
  // frame() depends on.
  explicit ScoreCardOnFrame(int32_t maxPlayer = 2) : run(Settings(maxPlayer)) {
    std::vector<Sim::Category>& rows = frame().Global().ScoreCard.RowsOrAllocate(frame(), 16);
    for (const Sim::CardRowSpec& spec : Sim::CardLayout(ScoreCard::Options(frame()))) {
      Sim::Category row;
      row.Type = spec.type;
      row.Section = spec.section;
      row.PossibleScore = spec.possibleScore;
      rows.push_back(row);
    }
  }
  Sim::Frame& frame() { return run.frame; }
  // Dereferences without a check, which holds because the constructor has already allocated the
  // rows.
  std::vector<Sim::Category>& rows() { return *frame().Global().ScoreCard.Rows(frame()); }
  // The actor id picks the score column and the slot identifies the player. They are passed apart
  // because the entry points have to map one to the other. The returned reference lets a test read
  // the end state later.
  lockstep::EntityRef AddSeat(int32_t actorId, int32_t slot, bool offline = false) {
    const lockstep::EntityRef seat = frame().Create();
    Sim::Actor actor;
    actor.id = actorId;
    actor.Player = lockstep::PlayerRef::FromSlot(slot);
    actor.Offline = offline;
    frame().Add(seat, actor);
    return seat;
  }
  // Strikes each selectable row and then overwrites Chance, so the seat's Total equals chance. The
  // slot needs a seat first, otherwise the commits change nothing. The loop runs over a copy
  // because Commit writes to the rows.
  void FinishCard(int32_t slot, int32_t chance) {
    for (const Sim::Category& row : std::vector<Sim::Category>(rows()))
      if (!row.IsNonSelectable()) ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(slot), int32_t(row.Type), 0);
    ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(slot), int32_t(T::Chance), chance);
  }
  EndState StateOf(lockstep::EntityRef seat) { return frame().Get<Sim::Actor>(seat)->EndState; }
  // Takes an actor id, unlike FinishCard and Commit, which work with slots.
  int32_t Total(int32_t actorId) { return ScoreCard::GetCategory(rows(), T::Total).GetScoreRTC(actorId); }

  Sim::testing::TestRun run;
};

TEST_F(ScoreCardOnFrame, CommitWritesTheSlotsActorColumnAndSums) {
  AddSeat(0, 0);
  AddSeat(1, 1);
  ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(1), int32_t(T::Sixes), 24);
  EXPECT_EQ(ScoreCard::GetCategory(rows(), T::Sixes).GetScoreRTC(1), 24);
  EXPECT_EQ(Total(1), 24);
  // The column of the other seat must stay untouched.
  EXPECT_EQ(Total(0), 0);
  ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(1), int32_t(T::Quintra), 0);
  EXPECT_EQ(ScoreCard::GetCategory(rows(), T::Quintra).GetScoreRTC(1), -1);
}

TEST_F(ScoreCardOnFrame, CommitsWithoutASeatOrRowChangeNothing) {
  AddSeat(0, 0);
  // A full copy, so a change in any row, sums included, would show in the comparison.
  const std::vector<Sim::Category> before = rows();
  ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(3), int32_t(T::Sixes), 24);  // no seat
  ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(0), 99, 24);               // no such row kind
  ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(0), int32_t(T::Poker), 45);  // not on this card
  EXPECT_EQ(rows(), before);
}

TEST_F(ScoreCardOnFrame, GameOverWhenEveryOnlineSeatIsDone) {
  const auto a = AddSeat(0, 0);
  const auto b = AddSeat(1, 1);
  FinishCard(0, 20);
  frame().Global().CurrentTurn.Player = lockstep::PlayerRef::FromSlot(0);
  ScoreCard::CheckGameOver(frame());
  EXPECT_FALSE(static_cast<bool>(frame().Global().GameOver));
  FinishCard(1, 20);
  // The first check found seat b's rows open and left the match running. Now both cards are done
  // with 20 points each, hence the draw.
  ScoreCard::CheckGameOver(frame());
  EXPECT_TRUE(static_cast<bool>(frame().Global().GameOver));
  EXPECT_EQ(frame().Global().EndReason, Sim::EndReason::Normal);
  EXPECT_EQ(StateOf(a), EndState::Draw);
  EXPECT_EQ(StateOf(b), EndState::Draw);
}

TEST_F(ScoreCardOnFrame, OfflineSeatNeitherHoldsTheMatchNorWins) {
  const auto a = AddSeat(0, 0);
  const auto b = AddSeat(1, 1, true);
  FinishCard(0, 10);
  // Gives the offline seat the higher total but leaves its other rows open: the match still ends,
  // and the best score remains the 10 of the online seat.
  ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(1), int32_t(T::Chance), 30);
  ScoreCard::CheckGameOver(frame());
  EXPECT_TRUE(static_cast<bool>(frame().Global().GameOver));
  EXPECT_EQ(StateOf(a), EndState::Win);
  EXPECT_EQ(StateOf(b), EndState::Lost);
  EXPECT_EQ(ScoreCard::GetBestScore(frame(), rows()), 10);
  EXPECT_EQ(ScoreCard::GetBestPlayerCount(frame(), rows()), 1);
}

class ScoreCardOnFrameWithGap : public ScoreCardOnFrame {
 protected:
  // Room for three players, so that actor id 1 can stay empty between 0 and 2.
  ScoreCardOnFrameWithGap() : ScoreCardOnFrame(3) {}
};

TEST_F(ScoreCardOnFrameWithGap, ActorIdsWithoutASeatAreSkipped) {
  const auto a = AddSeat(0, 0);
  const auto c = AddSeat(2, 2);
  FinishCard(0, 25);
  FinishCard(2, 20);
  ScoreCard::CheckGameOver(frame());
  EXPECT_TRUE(static_cast<bool>(frame().Global().GameOver));
  EXPECT_EQ(StateOf(a), EndState::Win);
  EXPECT_EQ(StateOf(c), EndState::Lost);
  // A missing seat is reported as nullptr when asked by actor id and as -1 when asked by player,
  // so callers have to check before using either result.
  EXPECT_EQ(ScoreCard::GetActorByActorID(frame(), 1), nullptr);
  EXPECT_EQ(ScoreCard::GetActorIDByPlayerRef(frame(), lockstep::PlayerRef::FromSlot(1)), -1);
}

TEST_F(ScoreCardOnFrame, SetGameOverLetsTheGivenSlotAndOfflineSeatsLose) {
  const auto a = AddSeat(0, 0);
  const auto b = AddSeat(1, 1);
  const auto c = AddSeat(2, 2, true);
  // Ends the match at once although no row has been filled. Totals play no part: the given slot
  // and the offline seat lose, the remaining seat wins.
  ScoreCard::SetGameOver(frame(), lockstep::PlayerRef::FromSlot(1), Sim::EndReason::Timeout);
  EXPECT_TRUE(static_cast<bool>(frame().Global().GameOver));
  EXPECT_EQ(frame().Global().EndReason, Sim::EndReason::Timeout);
  EXPECT_EQ(StateOf(a), EndState::Win);
  EXPECT_EQ(StateOf(b), EndState::Lost);
  EXPECT_EQ(StateOf(c), EndState::Lost);
}

TEST_F(ScoreCardOnFrame, TurnNumberAndDerivedValues) {
  const auto a = AddSeat(0, 0);
  ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(0), int32_t(T::Aces), 0);
  ScoreCard::Commit(frame(), lockstep::PlayerRef::FromSlot(0), int32_t(T::Chance), 17);
  // The turn number is the count of finished rows, and the struck Aces count as well as the scored
  // Chance.
  EXPECT_EQ(ScoreCard::GetTurnNumber(frame(), a), 2);
  EXPECT_EQ(ScoreCard::GetTurnNumber(frame(), frame().Create()), 0) << "an entity without an Actor";
  EXPECT_EQ(ScoreCard::GetForcedCategory(frame(), rows(), 0).Type, T::Twos);
  EXPECT_EQ(ScoreCard::GetBonusValue(frame()), 63);
  // Par comes back as a fixed-point number here, while the threshold above is a plain integer: 3 *
  // 21 = 63.
  EXPECT_EQ(ScoreCard::GetParMul(frame()), core::FP::FromInt(3));
  EXPECT_FALSE(ScoreCard::IsWaterfall(frame()));
  // The result points at the row inside the card, not at a copy. Before Chance come 8 upper rows
  // and 6 lower ones, which gives index 14.
  EXPECT_EQ(ScoreCard::GetCategoryPtr(rows(), T::Chance), &rows()[14]);
}

}  // namespace

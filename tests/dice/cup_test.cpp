// The dice cup on the play table, driven as the match controller drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/audio/devices.h"
#include "platform/audio/silent_audio.h"
#include "platform/engine/engine.h"
#include "play/dice/dice_data_cache.h"
#include "shell/prefs.h"
#include "tests/dice/dice_table.h"

namespace dice_test {
namespace {

int Count(const std::vector<audio::PlayedClip>& played, const std::string& clip) {
  return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
}

// The cast is unchecked and holds only while the test engine plays through SilentAudio.
const std::vector<audio::PlayedClip>& Played(DiceTable& t) {
  return static_cast<audio::SilentAudio&>(*t.engine().Service<audio::Devices>().sound).Played();
}

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) { return glm::distance(a, b) < tolerance; }

// Throw numbers count from 1 while the cache lists count from 0, so sample 4 must pick entry 3 of
// the list for that dice count.
TEST(DiceCup, ReplaysTheThrowOfTheRollsNumberForItsDiceCount) {
  for (const int count : {5, 6}) {
    DiceTable t({.dice = count});
    t.Roll(std::vector<int>(static_cast<size_t>(count), 2), 4);
    DiceDataCache& cache = *DiceDataCache::DDC;
    EXPECT_EQ(t.cup().diceData, (count == 5 ? cache.cache5 : cache.cache6)[3]) << count << " dice";
  }
}

TEST(DiceCup, TheReplayStartsAtTheStartPoseAndEndsAtThreeQuartersOfTheRecordedTime) {
  DiceTable t({.dice = 6});
  const double start = t.Now();
  t.Roll({1, 2, 3, 4, 5, 6}, 7);
  const DiceData& data = *t.cup().diceData;
  // No frame has run since Roll, so this is the pose set by Roll itself; it must equal the first
  // recorded sample or the die would jump.
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(Near(t.die(i).node().WorldPosition(), t.die(i).orgPos)) << "die " << i << " jumps at the start";
    EXPECT_TRUE(Near(data.dice[static_cast<size_t>(i)][0].Position(), t.die(i).orgPos));
  }
  const double span = 0.75 * data.time;
  const double samples = static_cast<double>(data.dice[0].size());
  double landed = -1;
  // If the die does not land within five simulated seconds, landed stays -1 and the lower bound
  // below fails.
  while (landed < 0 && t.Now() - start < 5) {
    t.driver().Frames(1);
    if (!t.die(0).samplePlaying) landed = t.Now() - start;
  }
  // The last sample is reached within the frame in which the index rounds past it.
  EXPECT_GE(landed, span * (samples - 0.5) / samples - 1e-6);
  // The replay may overrun by one frame. For a 2 s recording with 100 samples the span is 1.5 s,
  // and landing is accepted from 1.4925 s to about 1.517 s.
  EXPECT_LE(landed, span + 1.0 / 60.0);
  EXPECT_TRUE(Near(t.die(0).node().WorldPosition(), data.dice[0].back().Position()));
}

TEST(DiceCup, NearestDieToTheCupStacksFirstWithGrowingDelaysAndAJumpOfADiceSpeed) {
  DiceTable t({.dice = 6, .animSpeed = 1});
  t.Roll({3, 3, 3, 3, 3, 3}, 2);
  ASSERT_TRUE(t.Land());
  const glm::vec3 cup = t.cup().node().WorldPosition();
  // The order is worked out before StackDices, since the distances change once the dice move.
  std::vector<int> by_distance{0, 1, 2, 3, 4, 5};
  std::sort(by_distance.begin(), by_distance.end(), [&](int a, int b) {
    return glm::distance(t.die(a).node().WorldPosition(), cup) < glm::distance(t.die(b).node().WorldPosition(), cup);
  });
  std::vector<glm::vec3> landed;
  for (int i = 0; i < 6; ++i) landed.push_back(t.die(i).node().WorldPosition());
  // The list already holds the sounds played so far, so only the growth past this count belongs to
  // the stacking.
  const size_t whooshes = static_cast<size_t>(Count(Played(t), "sounds/Whoosh"));
  const double start = t.Now();
  t.cup().StackDices();
  EXPECT_EQ(static_cast<size_t>(Count(Played(t), "sounds/Whoosh")), whooshes + 6) << "one Whoosh per stacked die";
  std::map<int, double> left, arrived;
  t.driver().RunUntil([&] {
    for (int i = 0; i < 6; ++i) {
      // A die counts as gone in the first frame that finds it more than 0.0001 from where it
      // landed, and as arrived once it is that close to its slot. Both times are taken from the
      // start of the stacking.
      if (!left.count(i) && !Near(t.die(i).node().WorldPosition(), landed[static_cast<size_t>(i)], 1e-4f)) left[i] = t.Now() - start;
      if (!arrived.count(i) && t.die(i).stackPosition &&
          Near(t.die(i).node().WorldPosition(), t.die(i).stackPosition->node().WorldPosition(), 1e-4f))
        arrived[i] = t.Now() - start;
    }
    return arrived.size() == 6;
  });
  const double frame = 1.0 / 60.0;
  for (size_t k = 0; k < 6; ++k) {
    const int die = by_distance[k];
    // The wait is 0.14 s plus 0.035 s for each nearer die, so the last one (k = 5) leaves at 0.315
    // s and, after its 0.28 s jump, arrives at 0.595 s.
    const double delay = 0.7 * 0.2 + 0.7 * 0.05 * static_cast<double>(k);  // 0.14, 0.175, 0.21 ...
    // Times are sampled once a frame, hence the tolerance of one frame.
    EXPECT_NEAR(left[die], delay, frame + 1e-6) << "die " << die << " is number " << k << " from the cup";
    EXPECT_NEAR(arrived[die] - delay, 0.28, frame + 1e-6) << "die " << die;
    EXPECT_EQ(t.die(die).stackPosition, &t.slot(static_cast<int>(k))) << "slots fill from the left";
  }
  EXPECT_TRUE(t.cup().StackingReady());
  EXPECT_EQ(t.FacesUp(), std::vector<int>(6, 3));
}

TEST(DiceCup, WithoutTheThrowAnimationTheDiceShakeInTheKeepRowForTheAnimationSpeedsTime) {
  // Each pair is an animation speed and the shake it must give: half a second at 1, a full second
  // at 0.
  for (const auto& [speed, seconds] : {std::pair{1, 0.5}, std::pair{0, 1.0}}) {
    DiceTable t({.dice = 5, .animation = false, .animSpeed = speed});
    t.cup().ResetDices(nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(t.die(i).node().active_self()) << "a reset die waits hidden";
    const double start = t.Now();
    t.Roll({6, 5, 4, 3, 2}, 1);
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(t.die(i).node().active_self());
      // The dice already stand in the row while they shake, though their slots are assigned only
      // by SetStackPositions below.
      EXPECT_TRUE(Near(t.die(i).node().WorldPosition(), t.cup().diceStack()->GetStackPosition(i)));
    }
    EXPECT_FALSE(t.cup().AllDiceLanded());
    ASSERT_TRUE(t.Land());
    EXPECT_NEAR(t.Now() - start, seconds, 1.0 / 60.0 + 1e-6) << "speed " << speed;
    // This takes the place of StackDices when there is no throw: die i gets slot i, with no
    // ordering by distance.
    t.cup().SetStackPositions();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.die(i).stackPosition, &t.slot(i));
    EXPECT_EQ(t.FacesUp(), (std::vector<int>{6, 5, 4, 3, 2}));
  }
}

TEST(DiceCup, KeptDiceStayInTheirSlotsWithMarkersWhileTheOthersAreThrown) {
  DiceTable t({.dice = 5});
  t.Roll({1, 2, 3, 4, 5}, 3);
  ASSERT_TRUE(t.Land());
  ASSERT_TRUE(t.StackAll());
  // The slots are remembered before the second roll to show that a kept die holds the very same
  // one, not just an equal place.
  StackPosition* slot1 = t.die(1).stackPosition;
  StackPosition* slot3 = t.die(3).stackPosition;
  ASSERT_TRUE(t.die(1).Toggle());
  ASSERT_TRUE(t.die(3).Toggle());
  const glm::vec3 at1 = t.die(1).node().WorldPosition();
  // A negative value marks a kept die, so -2 and -4 repeat the faces that dice 1 and 3 showed when
  // they were toggled.
  t.Roll({6, -2, 6, -4, 6}, 9);
  EXPECT_TRUE(t.die(0).samplePlaying);
  EXPECT_FALSE(t.die(1).samplePlaying);
  EXPECT_EQ(t.die(1).stackPosition, slot1);
  EXPECT_TRUE(slot1->MarkerShown() && slot3->MarkerShown() && slot1->occupied);
  EXPECT_EQ(t.die(0).stackPosition, nullptr) << "a released die leaves its slot";
  ASSERT_TRUE(t.Land());
  EXPECT_TRUE(Near(t.die(1).node().WorldPosition(), at1));
  ASSERT_TRUE(t.StackAll());
  EXPECT_EQ(t.FacesUp(), (std::vector<int>{6, 2, 6, 4, 6}));
  // The result has six entries even with five dice; the last is whatever value the unused die
  // holds.
  EXPECT_EQ(t.cup().GetRuntimeConfig(), (DiceCupInterface::Dice{6, -2, 6, -4, 6, t.die(5).value}));
  // The command must return kept dice negated and unchanged. The free dice and the throw number
  // are checked by range only, with 1 to 10 matching the ten recorded throws.
  const Sim::PlayCommand command = t.cup().CreatePlayCommand();
  ASSERT_EQ(command.Data.dice.size(), 5u);
  EXPECT_EQ(command.Data.dice[1], -2);
  EXPECT_EQ(command.Data.dice[3], -4);
  EXPECT_GE(command.Data.sample, 1);
  EXPECT_LE(command.Data.sample, 10);
  for (const int i : {0, 2, 4}) {
    EXPECT_GE(command.Data.dice[static_cast<size_t>(i)], 1);
    EXPECT_LE(command.Data.dice[static_cast<size_t>(i)], 6);
  }
}

TEST(DiceCup, RestoredDiceMoveIntoTheKeepRowNoneOfThemKept) {
  for (const int count : {5, 6}) {
    DiceTable t({.dice = count});
    // Six faces are passed whatever the count; with five dice the last one is left out of the
    // comparison below.
    t.cup().LoadDices({4, 4, 1, 6, 2, 5});
    t.cup().ShowDices();
    // Two simulated seconds give the dice time to reach their slots.
    t.driver().Seconds(2.0);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(t.die(i).stackPosition, &t.slot(i));
      EXPECT_TRUE(Near(t.die(i).node().WorldPosition(), t.slot(i).node().WorldPosition())) << "die " << i;
      EXPECT_FALSE(t.die(i).kept);
      EXPECT_FALSE(t.slot(i).MarkerShown());
    }
    const std::vector<int> faces{4, 4, 1, 6, 2, 5};
    EXPECT_EQ(t.FacesUp(), std::vector<int>(faces.begin(), faces.begin() + count));
  }
}

TEST(DiceCup, WithFiveDiceTheKeepRowShiftsHalfASlotAndTheSixthDieIsGone) {
  DiceTable six({.dice = 6});
  // Everything needed from the six-dice table is read before the second one is built, because the
  // DiceTable constructor overwrites the shared Prefs values.
  const float row6 = six.cup().diceStack()->node().WorldPosition().x;
  EXPECT_FALSE(six.die(5).node().ActiveInHierarchy()) << "dice in the cup are not seen";
  six.Roll({1, 2, 3, 4, 5, 6}, 1);
  EXPECT_TRUE(six.die(5).node().ActiveInHierarchy()) << "the sixth die is thrown";
  DiceTable five({.dice = 5});
  const float row5 = five.cup().diceStack()->node().WorldPosition().x;
  // Six slots span five gaps and five slots span four, so the row has to move by half a gap to
  // stay centred.
  const float slot = five.slot(1).node().WorldPosition().x - five.slot(0).node().WorldPosition().x;
  EXPECT_NEAR(row5 - row6, 0.03f * five.cup().lengthScale(), 1e-5f);
  EXPECT_NEAR(row5 - row6, slot / 2, 1e-4f) << "the five dice stand centred";
  EXPECT_FALSE(five.die(5).node().ActiveInHierarchy());
  EXPECT_FALSE(five.driver().TapOnTable("Dice5"));
  EXPECT_EQ(five.cup().CreatePlayCommand().Data.dice.size(), 5u);
}

TEST(DiceCup, AThrowThatDidNotLoadLeavesTheDiceAtTheirStartPosesShowingTheirFaces) {
  DiceTable t({.dice = 6});
  DiceDataCache& cache = *DiceDataCache::DDC;
  // The copy keeps its own handles to the throws, so emptying the cache entries does not lose them
  // and they can be put back after the roll.
  const auto saved = cache.cache6;
  for (auto& entry : cache.cache6) entry.reset();
  t.Roll({2, 3, 4, 5, 6, 1}, 5);
  cache.cache6 = saved;
  // With nothing to replay, the dice count as landed at once, without a frame being run.
  EXPECT_TRUE(t.cup().AllDiceLanded());
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(t.die(i).node().WorldPosition(), t.die(i).orgPos));
  EXPECT_EQ(t.FacesUp(), (std::vector<int>{2, 3, 4, 5, 6, 1}));
  ASSERT_TRUE(t.StackAll());
  EXPECT_EQ(t.FacesUp(), (std::vector<int>{2, 3, 4, 5, 6, 1}));
}

TEST(DiceCup, WithEverySlotTakenADieIsNotStackedAndStackingStillEnds) {
  DiceTable t({.dice = 6});
  t.Roll({1, 1, 1, 1, 1, 1}, 1);
  ASSERT_TRUE(t.Land());
  // The slots are marked taken by hand with no die in them, which leaves the stacking nowhere to
  // put any die.
  for (int i = 0; i < 6; ++i) t.slot(i).occupied = true;
  EXPECT_FALSE(t.cup().HasFreeKeepSlot());
  const glm::vec3 at = t.die(0).node().WorldPosition();
  // StackAll waits for StackingReady, so a die without a slot must not keep the stacking open.
  ASSERT_TRUE(t.StackAll());
  EXPECT_EQ(t.die(0).stackPosition, nullptr);
  EXPECT_TRUE(Near(t.die(0).node().WorldPosition(), at));
}

TEST(DiceCup, ResettingWithoutARollUnkeepsEverythingAndClearsTheRow) {
  DiceTable t({.dice = 6});
  t.Roll({1, 2, 3, 4, 5, 6}, 6);
  ASSERT_TRUE(t.Land());
  ASSERT_TRUE(t.StackAll());
  ASSERT_TRUE(t.die(2).Toggle());
  // The advice on die 4 and the keep mark on die 2 give the reset both kinds of marker to clear.
  t.cup().ShowBestAnimation(4, true);
  EXPECT_TRUE(t.die(4).stackPosition->AdviceShown());
  t.cup().ResetDices(nullptr);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(t.die(i).kept);
    EXPECT_EQ(t.die(i).stackPosition, nullptr);
    EXPECT_FALSE(t.slot(i).occupied || t.slot(i).MarkerShown() || t.slot(i).AdviceShown());
    EXPECT_TRUE(Near(t.die(i).node().WorldPosition(), t.die(i).orgPos));
    // The rotation is compared exactly, with w first, so the reset must assign the identity and
    // not merely turn close to it.
    EXPECT_EQ(t.die(i).model()->transform().rotation, glm::quat(1, 0, 0, 0));
  }
}

}  // namespace
}  // namespace dice_test

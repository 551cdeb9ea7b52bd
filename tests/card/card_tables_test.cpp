// The card's rules on a real play screen, case by case: which rows get a bubble and on
// which side, what cells show and sound, the special checks, the roll button's state
// per turn, the turn timer, and player names that look like formats.
#include <gtest/gtest.h>

#include "card_table.h"
#include "platform/lockstep/run_context.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/card/card_colors.h"
#include "play/card/timer.h"
#include "play/hints/hint_manager.h"
#include "shell/node_helpers.h"
#include "sim/components.h"
#include "tap_player.h"

namespace card_test {
namespace {

using T = Sim::CategoryType;

// The separator goes in front of every item but the first, so an empty list gives an empty string
// and a failed comparison prints the whole card on one line.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

size_t Count(const std::vector<std::string>& sounds, const std::string& clip) {
  return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), clip));
}

// Which rows show a bubble, on which side, with what points.
TEST(BubbleRules, AnyOrderAlternatesFromTheRightAndShowsZeroOnlyOnTheThirdRoll) {
  CardTable t;
  struct Case {
    const char* what;
    int32_t roll;
    std::vector<int32_t> faces;
    std::vector<T> finished;  // the person's rows written (5 points) or struck (-1) before
    std::string bubbles;
  };
  // Sides alternate over the bubbles shown, not over the rows. On roll 1 One_Pair is the fourth
  // bubble and sits left; on roll 3 the zeros of Fours, Fives and Sixes come before it, so it is
  // the seventh and sits right.
  const std::vector<Case> cases{
      {"roll 1: only rows that score", 1, {1, 1, 1, 2, 3}, {},
       "Aces R 3, Twos L 2, Threes R 3, One_Pair L 10, Three_Of_A_Kind R 8, Chance L 8"},
      {"roll 3: every open row, zeros too", 3, {1, 1, 1, 2, 3}, {},
       "Aces R 3, Twos L 2, Threes R 3, Fours L 0, Fives R 0, Sixes L 0, One_Pair R 10, Two_Pairs L 0, "
       "Three_Of_A_Kind R 8, Four_Of_A_Kind L 0, Full_House R 0, Small_Street L 0, Large_Street R 0, Quintra L 0, "
       "Chance R 8"},
      {"written and struck rows get none", 2, {1, 1, 1, 2, 3}, {T::Aces, T::Threes},
       "Twos R 2, One_Pair L 10, Three_Of_A_Kind R 8, Chance L 8"},
  };
  for (const Case& c : cases) {
    // A score of 0 means an open row. All rows are reopened for seat 0 first, or the rows finished
    // by one case would stay closed in the next.
    for (Category& row : GameData::GetCategoryList()) row.InitScore(0, 0);
    // Flips after each finished row, so the list alternates between written and struck: with
    // {Aces, Threes}, Aces gets 5 points and Threes is struck. Both kinds must lose their bubble.
    bool strike = false;
    for (const T type : c.finished) {
      t.CategoryOf(type).InitScore(0, strike ? Category::CATEGORY_CANCELED : 5);
      strike = !strike;
    }
    t.SetRoll(0, c.roll, c.faces);
    t.screen().UpdateScoreCard(true, false);
    EXPECT_EQ(Joined(t.ShownBubbles()), c.bubbles) << c.what;
  }
  // A zero shows its number on the no-points picture; points on the points picture.
  t.SetRoll(0, 3, {1, 1, 1, 2, 3});
  // Aces and Threes are still closed from the last case, so Twos takes the first bubble on the
  // right and Fours the second on the left, which is the side read below.
  t.screen().UpdateScoreCard(true, false);
  const auto part = [&](T type, bool right, const char* child) {
    return t.driver().Find(GameUI::BubbleName(type, right))->FindDescendant(child);
  };
  EXPECT_EQ(part(T::Fours, false, "Image")->Get<ui::Image>()->sprite(), "images/card/bubble_nopoints");
  EXPECT_EQ(part(T::Fours, false, "Value")->Get<ui::Text>()->text(), "0");
  EXPECT_EQ(part(T::Aces, true, "Image")->Get<ui::Image>()->sprite(), "images/card/bubble_points");
  EXPECT_EQ(part(T::Aces, true, "Value")->Get<ui::Text>()->text(), "3");
}

TEST(BubbleRules, FromTheTopOnlyTheForcedRowShowsAZeroBubbleOnTheRight) {
  CardTable t({.fromTop = true});
  // Five sixes score nothing in Aces and this is only roll 1, yet the zero is shown because Aces
  // is the one row that may be filled.
  t.SetRoll(0, 1, {6, 6, 6, 6, 6});
  t.screen().UpdateScoreCard(true, false);
  EXPECT_EQ(Joined(t.ShownBubbles()), "Aces R 0");
  // One row is struck and the next written. Both count as done, so the forced row moves down two
  // places to Threes.
  t.CategoryOf(T::Aces).InitScore(0, Category::CATEGORY_CANCELED);
  t.CategoryOf(T::Twos).InitScore(0, 4);
  t.screen().UpdateScoreCard(true, false);
  EXPECT_EQ(Joined(t.ShownBubbles()), "Threes R 0");
  // The two threes make 3 + 3 = 6. The forced row keeps its right side whether it scores or not.
  t.SetRoll(0, 2, {3, 3, 1, 2, 6});
  t.screen().UpdateScoreCard(true, false);
  EXPECT_EQ(Joined(t.ShownBubbles()), "Threes R 6");
}

TEST(BubbleRules, BubblesBesideTheOuterColumnsStayOnScreenAndAComputersTurnTakesNoTap) {
  CardTable t;
  // Seats 0 and 3 are the first and last of the four columns, where a bubble could stick out. Seat
  // 3 has to come last, since the checks after the loop need a computer as the current seat.
  for (const int32_t seat : {0, 3}) {
    // On the third roll zeros are shown too, so Aces (0) and Twos (6) both have a bubble, and as
    // neighbours they cover both sides.
    t.SetRoll(seat, 3, {2, 2, 2, 5, 5});
    t.screen().UpdateScoreCard(true, false);
    for (const T type : {T::Aces, T::Twos}) {
      for (const bool right : {false, true}) {
        const Bubble& b = t.BubbleOf(type, right);
        // A row shows its bubble on one side at a time; the hidden one has no place worth
        // measuring.
        if (!b.shown()) continue;
        const gfx::Rect box = b.node().ReferenceRect();
        EXPECT_GE(box.x, 0) << seat << " " << GameUI::BubbleName(type, right);
        EXPECT_LE(box.x + box.w, 1080) << seat << " " << GameUI::BubbleName(type, right);
      }
    }
  }
  // Seat 3 is a computer: its bubbles are a view, not an offer.
  EXPECT_FALSE(t.game().BubblesInteractable);
  t.driver().Frames(1);
  EXPECT_FALSE(t.driver().Tap(GameUI::BubbleName(T::Aces, true)));
}

// What a cell shows for a score, in which colour.
TEST(CardCells, StruckShowsDashesOpenShowsNothingUpperRowsAndTheSumTakeTheirParColour) {
  CardTable t;
  // Taken from the game's own multiplier, so the cases hold for whatever it is. With a multiplier
  // of 3, par would be 9, and the cases one Three above and below it would be 12 and 6.
  const int32_t par = GameData::GetParMul_Int() * 3;  // of the Threes
  struct Case {
    T type;
    int32_t score;
    std::string text;
    gfx::Color colour;
  };
  const std::vector<Case> cases{
      {T::Threes, Category::CATEGORY_CANCELED, "---", card::kEqual},
      {T::Threes, 0, "", card::kEqual},
      {T::Threes, par, std::to_string(par), card::kEqual},
      {T::Threes, par + 3, std::to_string(par + 3), card::kBetter},
      {T::Threes, par - 3, std::to_string(par - 3), card::kWorse},
      {T::Chance, 23, "23", card::kEqual},
  };
  for (const Case& c : cases) {
    t.CategoryOf(c.type).InitScore(1, c.score);
    t.RowOf(c.type).UpdateCurrentScore(1, false);
    const RowField& cell = t.CellOf(c.type, 1);
    EXPECT_EQ(cell.Text(), c.text) << Sim::CategoryTypeName(c.type) << " " << c.score;
    // The colour is compared for positive scores only. The colours listed for the struck and the
    // open row are not checked.
    if (c.score > 0) {
      EXPECT_EQ(cell.TextColor(), c.colour) << Sim::CategoryTypeName(c.type) << " " << c.score;
    }
  }
  // The sum is coloured by the upper rows' progress against par.
  for (const auto& [threes, colour] : {std::pair{par + 3, card::kBetter}, std::pair{par - 3, card::kWorse}}) {
    t.CategoryOf(T::Threes).InitScore(1, threes);
    // The sum has to be recomputed before its row is updated, or the cell would not follow the new
    // Threes. Chance still holds 23 from the cases above, yet the expected sum is the Threes
    // alone, because only upper rows count towards it.
    GameData::UpdateScores(1);
    t.RowOf(T::SubTotal).UpdateCurrentScore(1, false);
    EXPECT_EQ(t.CellOf(T::SubTotal, 1).Text(), std::to_string(threes));
    EXPECT_EQ(t.CellOf(T::SubTotal, 1).TextColor(), colour) << threes;
  }
}

TEST(CardCells, ACommitCountsUpWithItsSoundAndAZeroCommitShowsDashesAtOnce) {
  CardTable t;
  t.SetRoll(0, 3, {2, 2, 3, 3, 3});
  t.CategoryOf(T::Full_House).InitScore(0, 25);
  // The second argument marks this as a fresh commit, which starts the count and moves the marker.
  // With false, as in the test above, the cell takes its final text at once.
  t.RowOf(T::Full_House).UpdateCurrentScore(0, true);
  RowField& cell = t.CellOf(T::Full_House, 0);
  EXPECT_EQ(cell.Text(), "0");
  EXPECT_TRUE(t.game().countAnimPlaying);
  EXPECT_TRUE(cell.selected.Get()->active_self()) << "the last commit is marked";
  const double start = t.m.app.Now();
  ASSERT_TRUE(t.driver().RunUntil([&] { return !cell.countAnim; }, 120));
  // A non-zero animSpeed gives the shorter count. The end is only noticed on a frame, so the
  // measured time may be off by one frame at 60 per second, plus a little for rounding.
  const double duration = Prefs::animSpeed != 0 ? 0.5 : 0.8;
  EXPECT_NEAR(t.m.app.Now() - start, duration, 1.0 / 60 + 1e-6);
  EXPECT_EQ(cell.Text(), "25");
  EXPECT_FALSE(t.game().countAnimPlaying) << "the controller's wait ends with the count";
  // Taking the sounds here also empties the record, so the struck row below is judged on its own
  // sounds.
  const auto sounds = t.TakeSounds();
  EXPECT_GE(Count(sounds, "sounds/Count"), 5u) << Joined(sounds);
  EXPECT_EQ(Count(sounds, "sounds/Wow") + Count(sounds, "sounds/Sigh"), 0u) << "a full house is no surprise";

  // 0 points strike the row: "---" at once, no count, the marker moves.
  t.CategoryOf(T::Small_Street).InitScore(0, Category::CATEGORY_CANCELED);
  // This is a commit as well, but with nothing to count up to. The shared countAnimPlaying flag
  // has to stay false, since no count would come along to clear it.
  t.RowOf(T::Small_Street).UpdateCurrentScore(0, true);
  const RowField& struck = t.CellOf(T::Small_Street, 0);
  EXPECT_EQ(struck.Text(), "---");
  EXPECT_FALSE(struck.countAnim);
  EXPECT_FALSE(t.game().countAnimPlaying);
  EXPECT_FALSE(cell.selected.Get()->active_self());
  EXPECT_TRUE(struck.selected.Get()->active_self());
  t.driver().Frames(2);
  const auto sighs = t.TakeSounds();
  EXPECT_EQ(Count(sighs, "sounds/Count"), 0u);
  EXPECT_EQ(Count(sighs, "sounds/Sigh"), 1u) << "a struck street is the person's sigh";

  // A great row cheers the person, never a computer's.
  for (const auto& [seat, wows] : {std::pair{0, 1u}, std::pair{1, 0u}}) {
    // The row and the faces are the same for both seats, so only who is playing can decide whether
    // the cheer is heard.
    t.SetRoll(seat, 3, {4, 4, 4, 4, 4});
    t.CategoryOf(T::Quintra).InitScore(seat, 50);
    t.RowOf(T::Quintra).UpdateCurrentScore(seat, true);
    // The sounds are collected once the count is over, so a cheer is found whether it comes at the
    // start or at the end.
    ASSERT_TRUE(t.driver().RunUntil([&] { return !t.game().countAnimPlaying; }, 120));
    EXPECT_EQ(Count(t.TakeSounds(), "sounds/Wow"), wows) << "seat " << seat;
  }
}

// The special checks of a commit, by row and faces, for five and six dice.
TEST(SpecialChecks, RaiseTheirAchievementOnlyForTheRowAndFacesTheyName) {
  CardTable t;
  std::vector<int32_t> raised;
  // The hook notes each index in place of the usual handling, so a case can compare exactly what
  // was raised, including nothing at all.
  World::getInstance()->context().hooks.specialAchievement = [&](int32_t index) { raised.push_back(index); };
  struct Case {
    T type;
    std::vector<int32_t> faces;
    std::vector<int32_t> achievements;
    bool quintraWithOnes = false;
  };
  // Each hit stands near a miss that differs in one respect. One_Pair wants exactly two ones, so a
  // third one spoils it; Three_Of_A_Kind likewise fails with a fourth six. With six dice the extra
  // die counts too: 5,5,6,6,6,6 passes as a full house of fives and sixes, while 5,5,6,6,6,1 does
  // not.
  const std::vector<Case> cases{
      {T::One_Pair, {1, 1, 2, 3, 4}, {Globals::ERFOLG_SNAKE_EYES}},
      {T::One_Pair, {1, 1, 1, 3, 4}, {}},
      {T::Quintra, {6, 6, 6, 6, 6}, {Globals::ERFOLG_QUINTRA}},
      {T::Quintra, {6, 6, 6, 6, 6, 6}, {Globals::ERFOLG_QUINTRA}},
      {T::Quintra, {6, 6, 6, 6, 6, 1}, {}},
      {T::Sixes, {6, 6, 6, 6, 6}, {}},
      {T::Quintra, {1, 1, 1, 1, 1}, {}, true},
      {T::Chance, {1, 1, 1, 1, 1}, {Globals::ERFOLG_WASTED_CHANCE}},
      {T::Chance, {1, 1, 1, 1, 1, 2}, {}},
      {T::Three_Of_A_Kind, {6, 6, 6, 1, 2}, {Globals::ERFOLG_DEVILS_DICE}},
      {T::Three_Of_A_Kind, {6, 6, 6, 6, 2}, {}},
      {T::Full_House, {5, 5, 6, 6, 6}, {Globals::ERFOLG_FULLEST_HOUSE}},
      {T::Full_House, {5, 5, 6, 6, 6, 6}, {Globals::ERFOLG_FULLEST_HOUSE}},
      {T::Full_House, {5, 5, 6, 6, 6, 1}, {}},
      {T::Full_House, {4, 4, 6, 6, 6}, {}},
  };
  for (const Case& c : cases) {
    raised.clear();
    // Event names pile up over the whole test. The Chance case right after the Quintra of ones
    // could still find the milestone as the last name, so the list must also have grown during the
    // call.
    const size_t events = t.m.EventNames().size();
    const Roll roll(std::span<const int32_t>(c.faces), static_cast<int32_t>(c.faces.size()));
    // The check is called directly with a category made for the case, so no row has to be open and
    // nothing is written on the card.
    Bubble::CheckSpecialAchievements(Category(Sim::Section::Lower, c.type, 0), roll, static_cast<int32_t>(c.faces.size()));
    const std::string what = std::string(Sim::CategoryTypeName(c.type)) + " " + std::to_string(c.faces.size()) + " dice";
    EXPECT_EQ(raised, c.achievements) << what;
    const auto names = t.m.EventNames();
    const bool milestone = names.size() > events && names.back() == "score_a_Quintra_with_1s";
    EXPECT_EQ(milestone, c.quintraWithOnes) << what;
  }
}

TEST(SpecialChecks, ASecondPersonOnTheSamePhoneRaisesNone) {
  CardTable t({.seats = {"human", "human"}});
  std::vector<int32_t> raised;
  World::getInstance()->context().hooks.specialAchievement = [&](int32_t index) { raised.push_back(index); };
  // Both seats get the same faces and the same row. Seat 1 must raise nothing, then seat 0 shows
  // that the roll would have earned the achievement.
  for (const auto& [seat, expected] :
       {std::pair{1, std::vector<int32_t>{}}, std::pair{0, std::vector<int32_t>{Globals::ERFOLG_DEVILS_DICE}}}) {
    raised.clear();
    t.SetRoll(seat, 3, {6, 6, 6, 1, 2});
    t.screen().UpdateScoreCard(true, false);
    Bubble& right = t.BubbleOf(T::Three_Of_A_Kind, true);
    // The side depends on how many bubbles are shown above this row, so whichever of the two is
    // visible is taken.
    Bubble& bubble = right.shown() ? right : t.BubbleOf(T::Three_Of_A_Kind, false);
    ASSERT_TRUE(bubble.shown());
    // Committing directly, not by a tap, keeps the check free of whether this bubble may be tapped
    // at the moment.
    bubble.Commit();
    EXPECT_EQ(raised, expected) << "seat " << seat;
  }
}

// Whether this phone may roll, per turn.
TEST(RollButton, FollowsTheTurnTypeTheSeatTheRollsAndTheWorkingFlag) {
  CardTable t;
  const Sim::Frame& frame = *t.m.Frame();
  // A copy of the real turn serves as the base. Each case changes only the fields it names, and
  // the running match is left as it is.
  const Sim::TurnData own = frame.Global().CurrentTurn;
  lockstep::EntityRef computer;
  frame.ForEach<Sim::Actor>([&](lockstep::EntityRef e, const Sim::Actor& a) {
    // With several computers the last one found is kept. Any of them would do, as it only has to
    // be a seat that is not the person's.
    if (a.IsBot) computer = e;
  });
  struct Case {
    const char* what;
    Sim::TurnType type;
    bool mine;
    int32_t rolls;
    bool working;
    int32_t autoRoll;
    bool allowed, keeping, waiting, animButton;
  };
  // Allowed and keeping are separate. While the first roll is still being shown the button is off,
  // but dice may already be kept; after the third roll keeping stays on although no roll is left.
  // The animation button is on only when nothing is rolling: before the first roll without
  // auto-roll, and after the third.
  const std::vector<Case> cases{
      {"countdown", Sim::TurnType::Countdown, true, 0, false, 0, false, false, false, false},
      {"a computer's turn", Sim::TurnType::Play, false, 1, false, 0, false, false, true, false},
      {"before the first roll", Sim::TurnType::Play, true, 0, false, 0, true, false, false, true},
      {"before the first roll, auto-roll", Sim::TurnType::Play, true, 0, false, 1, true, false, false, false},
      {"after the first roll", Sim::TurnType::Play, true, 1, false, 0, true, true, false, false},
      {"the first roll still shown", Sim::TurnType::Play, true, 1, true, 0, false, true, false, false},
      {"after the third roll", Sim::TurnType::Play, true, 3, false, 0, false, true, false, true},
      {"the third roll still shown", Sim::TurnType::Play, true, 3, true, 0, false, true, false, false},
  };
  testkit::Driver& d = t.driver();
  for (const Case& c : cases) {
    Sim::TurnData turn = own;
    turn.Type = c.type;
    if (!c.mine) turn.Entity = computer;
    turn.RollCount = c.rolls;
    turn.Working = c.working;
    Prefs::autoRoll = c.autoRoll;
    // The answer comes back as the return value and must agree with the button's own state, which
    // is read further down.
    EXPECT_EQ(t.screen().UpdateButtonStatus(turn), c.allowed) << c.what;
    EXPECT_EQ(t.game().keepingAllowed, c.keeping) << c.what;
    EXPECT_EQ(d.IsActive("WaitingText"), c.waiting) << c.what;
    EXPECT_EQ(d.Find("DiceAnimButton")->Get<ui::Button>()->interactable(), c.animButton) << c.what;
    EXPECT_EQ(d.Find("RollButton")->Get<ui::Button>()->interactable(), c.allowed) << c.what;
    // The caption stays, dimmed when the roll is not allowed.
    EXPECT_TRUE(d.IsActive("RollCaption")) << c.what;
    // Full opacity, 255, has to go together with an allowed roll; anything lower counts as dimmed.
    EXPECT_EQ(d.Find("RollCaption")->Get<ui::Text>()->tint().a == 255, c.allowed) << c.what;
  }
  // Prefs is shared by all tests in the process, so auto-roll is left off whatever the last case
  // set.
  Prefs::autoRoll = 0;
}

TEST(RollButton, ARollThatKeepsEveryDieMakesNoDiceSound) {
  CardTable t({.seats = {"human", "bot1"}});
  // Has to exist before the first tap, because it counts the rolls as they come in.
  TapPlayer player(t.m);
  testkit::Driver& d = t.driver();
  ASSERT_TRUE(t.m.app.TapWhenReady("RollButton"));
  ASSERT_TRUE(d.RunUntil([&] { return player.rollsReceived == 1 && t.game().PersonMayAct(); }, 600));
  // The first roll must be heard. Otherwise the silence expected from the second one would prove
  // nothing.
  EXPECT_GE(t.TakeSounds().size(), 1u);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(d.TapOnTable("Dice" + std::to_string(i))) << i;
  // Drops whatever the five taps sounded like, leaving only the second roll to be judged.
  t.TakeSounds();
  ASSERT_TRUE(t.m.app.TapWhenReady("RollButton"));
  ASSERT_TRUE(d.RunUntil([&] { return player.rollsReceived == 2; }, 600));
  d.Frames(2);
  for (const std::string& clip : t.TakeSounds()) EXPECT_EQ(clip.find("sounds/Dice"), std::string::npos) << clip;
  const auto dice = t.game().diceCup->GetRuntimeConfig();
  // A kept die is stored as its negated face, so a kept 4 reads -4. All five must still be
  // negative after the roll.
  for (int i = 0; i < 5; ++i) EXPECT_LT(dice[static_cast<size_t>(i)], 0) << "die " << i << " stays kept";
}

// The turn timer on frames of our own: ticks shown as they are, at most three warnings.
TEST(TurnTimer, CountsDownInTicksAndWarnsThreeTimesOverTheScreensLife) {
  CardTable t;
  Timer& timer = *t.driver().Find("Timer")->Get<Timer>();
  // The frame has its own context, so the elapsed ticks can be set freely without the running
  // match moving them.
  lockstep::RunContext<Sim::Game> context;
  Sim::Frame frame(context);
  t.SetRoll(0, 0, {1, 2, 3, 4, 5});
  // Starts the timer and fills in maxTime, so it has to come before the read below.
  timer.update(true);
  const int32_t max = timer.maxTime;
  ASSERT_GT(max, 0);
  Prefs::vibrationen = 1;
  const int vibrations = t.m.app.vibrator().Count();
  struct Step {
    double part;  // of the turn elapsed
    int32_t warned;
  };
  // The first three shares above one half each bring one more warning, and 0.99 shows there is no
  // fourth. With a maximum of 1000 ticks, 0.75 would mean 750 elapsed and "250" on screen.
  for (const Step& s : {Step{0.5, 0}, Step{0.75, 1}, Step{0.85, 2}, Step{0.95, 3}, Step{0.99, 3}}) {
    // The cast drops any fraction. The expected text is worked out from the stored ticks, not from
    // the share, so rounding cannot make the two differ.
    frame.Global().CurrentTurn.Ticks = static_cast<int32_t>(max * s.part);
    timer.Follow(frame);
    EXPECT_EQ(t.driver().Text("TimerText").value_or(""), std::to_string(max - frame.Global().CurrentTurn.Ticks));
    EXPECT_EQ(timer.warned, s.warned) << s.part;
  }
  EXPECT_EQ(Count(t.TakeSounds(), "sounds/Warn"), 3u);
  EXPECT_EQ(t.m.app.vibrator().Count() - vibrations, 3);
  // A later turn of the same screen gives no more, and the end stops the timer.
  timer.update(true);
  frame.Global().CurrentTurn.Ticks = max;
  timer.Follow(frame);
  EXPECT_EQ(timer.warned, 3);
  EXPECT_FALSE(timer.active);
  EXPECT_FALSE(t.driver().IsActive("TimerText"));
}

// Names are shown as they are: never a format, whatever they hold.
TEST(OddNames, ShowLiterallyInTheHeaderAndTheLeftToast) {
  CardTable t;
  // Not valid UTF-8: C3 announces a second byte that 28 cannot be, and FF never occurs in UTF-8.
  // The name must still come out byte for byte.
  const std::string invalid = std::string("Ab\xC3\x28\xFF") + "z";
  const std::string longName(300, 'W');
  for (const std::string& name : {std::string("{0}"), std::string("%s%n%d"), longName, invalid}) {
    GameData::player[1].playername = name;
    t.SetRoll(1, 0, {1, 2, 3, 4, 5});
    // No seat has the number -1, so the header cannot pass for already showing seat 1 and keep the
    // previous name.
    t.screen().playernr = -1;
    t.screen().UpdateScoreCard(false, true);
    EXPECT_EQ(t.driver().Text("PlayerName").value_or(""), name);
    // Leaving sets this flag, so it is cleared for each name; otherwise the check below would be
    // met by the round before.
    GameData::player[1].removed = false;
    t.screen().OnPlayerLeftGame(1);
    std::string expected = shell::UiText("ALERT_PLAYER_LEFT_ROOM");
    // One replacement at the place found, three characters long. A player named "{0}" therefore
    // appears as such and is not filled in a second time.
    expected.replace(expected.find("{0}"), 3, name);
    t.driver().Frames(1);
    EXPECT_EQ(t.driver().Text("ToastText").value_or(""), expected);
    EXPECT_TRUE(GameData::player[1].removed);
    EXPECT_TRUE(t.CellOf(T::Aces, 1).disconnected.Get()->active_self()) << "the seat's column is greyed";
    // Removes the toast so that the next name is not read from, or held up by, this one.
    HintManager::Instance()->Kill();
  }
}

}  // namespace
}  // namespace card_test

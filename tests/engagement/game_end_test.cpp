// The achievement rules at a match's end, on the running program with a platform that
// records every report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engage_app.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/prefs.h"

namespace engage_test {
namespace {

using Facts = AchievementsQuintraManager::MatchFacts;
using Strings = std::vector<std::string>;

// Every report list in the table holds these six at least once, for a win, a draw or a loss. U
// marks a plain unlock and S an incremental one, with its step as the last word. The lists are
// compared in order, so the unlock has to stay ahead of its five rungs.
const Strings kApprentice = {"U achievement_apprentice_of_quintra",        "S achievement_apprentice_of_quintra_bronze 1",
                             "S achievement_apprentice_of_quintra_silver 1", "S achievement_apprentice_of_quintra_gold 1",
                             "S achievement_apprentice_of_quintra_platinum 1", "S achievement_apprentice_of_quintra_diamond 1"};

// An empty rung means the achievement that has no suffix. Ladder("straight_roller", {"", "gold"})
// gives "S achievement_straight_roller 1" and then "S achievement_straight_roller_gold 1".
Strings Ladder(const std::string& stem, const Strings& rungs) {
  Strings out;
  for (const auto& rung : rungs) out.push_back("S achievement_" + stem + (rung.empty() ? "" : "_" + rung) + " 1");
  return out;
}

// The full ladder, base first. Not all ladders follow it: straight_roller has no bronze or silver,
// and multiplayer_roller gets its base as a plain unlock, so those cases spell out their own
// rungs.
const Strings kRungs = {"", "bronze", "silver", "gold", "platinum", "diamond"};

// Keeps order and duplicates. The online cases depend on that, as they expect the apprentice
// reports twice.
Strings Join(std::initializer_list<Strings> parts) {
  Strings out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One GameEnd call: the streak stored before it, the facts passed in, and the reports, events and
// stored streak that must come out.
struct Case {
  const char* name;
  Facts facts;
  int32_t streakBefore;  // -1: never stored
  Strings reports;
  Strings events;
  int32_t streakAfter;
};

// A fresh program runs for each test, so stored unlocks and streaks do not pass from one test to
// another. Within one test they stay until they are deleted.
class GameEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is fetched only after the menu is up and the achievements list has arrived. A
    // failed ASSERT in SetUp makes gtest skip the test body, so no test runs with a null manager.
    ASSERT_TRUE(app.WaitForMainMenu());
    ASSERT_TRUE(WaitForAchievementsList(app));
    manager = AchievementsQuintraManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  // Empties what the platform recorded but leaves the settings store alone, so the marks of
  // confirmed unlocks survive it.
  void Clear() {
    app.services.achievements.reports.clear();
    app.services.attribution.events.clear();
  }

  shell_test::ShellApp app;
  // Borrowed from the running program; the fixture does not delete it.
  AchievementsQuintraManager* manager = nullptr;
};

TEST_F(GameEnd, LaddersStreaksAndEventsInTheirOrder) {
  // The baseline is an offline win at a table of two, at level 0, with nothing special scored. The
  // other facts are copies with a few fields changed, so a different result can be traced to those
  // fields.
  const Facts local{.quintras = 0, .smallStreet = false, .quintraRow = false, .won = true, .playerCount = 2, .online = false, .level = 0};
  Facts streetAndRow = local;
  streetAndRow.smallStreet = streetAndRow.quintraRow = true;
  streetAndRow.won = false;
  Facts legend = local;
  legend.quintraRow = true;
  legend.level = 1;
  Facts lost = local;
  lost.won = false;
  // Still marked as won, but with one seat. The win must not count: no first win is reported, and
  // a streak of 3 stays 3 instead of growing or being reset.
  Facts oneSeat = local;
  oneSeat.playerCount = 1;
  // Level 2 offline would bring the master ladder. Online it must not: the apprentice set comes
  // again, followed by the multiplayer ladder.
  Facts online = local;
  online.online = true;
  online.level = 2;
  Facts onlineLost = online;
  onlineLost.won = false;
  Facts guest = onlineLost;
  guest.smallStreet = true;
  // Two rolls are enough for the double unlock. The next facts use four, which must report the
  // quad unlock as well as the double, not in its place.
  Facts five = lost;
  five.quintras = 2;
  Facts four = lost;
  four.quintras = 4;
  Facts level2 = local;
  level2.level = 2;
  // Levels 0, 1 and 2 lead to the fellow, graduate and master ladders. Level 3 has none, and the
  // win is still counted.
  Facts level3 = local;
  level3.level = 3;

  const Strings first = {"U achievement_first_win"};
  const Strings fellow = Ladder("fellow_of_quintra", kRungs);
  // Leaves out the level's ladder because the streak unlocks are reported between the first win
  // and that ladder.
  const Strings win = Join({kApprentice, first});
  // A ladder sends one event, not one per rung: the six apprentice reports give a single
  // achieve_apprentice_of_quintra.
  const Strings winEvents = {"achieve_apprentice_of_quintra", "achieve_first_win", "achieve_fellow_of_quintra"};
  // Streak unlocks come only on the exact count after the win: 2, 3, 5 and 10. A stored 3 becomes
  // 4 and adds nothing, a stored 4 becomes 5 and reports master_winner. A streak that was never
  // stored counts as 0, so the first win stores 1.
  const std::vector<Case> cases = {
      {"first win", local, -1, Join({win, fellow}), winEvents, 1},
      {"second win in a row", local, 1, Join({win, {"U achievement_double_winner"}, fellow}),
       {"achieve_apprentice_of_quintra", "achieve_first_win", "achieve_double_winner", "achieve_fellow_of_quintra"}, 2},
      {"third", local, 2, Join({win, {"U achievement_triple_winner"}, fellow}),
       {"achieve_apprentice_of_quintra", "achieve_first_win", "achieve_triple_winner", "achieve_fellow_of_quintra"}, 3},
      {"fourth: nothing more", local, 3, Join({win, fellow}), winEvents, 4},
      {"fifth", local, 4, Join({win, {"U achievement_master_winner"}, fellow}),
       {"achieve_apprentice_of_quintra", "achieve_first_win", "achieve_master_winner", "achieve_fellow_of_quintra"}, 5},
      {"tenth", local, 9, Join({win, {"U achievement_grand_master_winner"}, fellow}),
       {"achieve_apprentice_of_quintra", "achieve_first_win", "achieve_grand_master_winner", "achieve_fellow_of_quintra"}, 10},
      {"a draw or a loss ends the streak", lost, 5, kApprentice, {"achieve_apprentice_of_quintra"}, 0},
      {"a win alone at the table changes nothing", oneSeat, 3, kApprentice, {"achieve_apprentice_of_quintra"}, 3},
      {"street and five of a kind scored, lost", streetAndRow, 0,
       Join({kApprentice, Ladder("straight_roller", {"", "gold", "platinum", "diamond"}),
             {"S achievement_100_quintras 1", "S achievement_250_quintras 1", "S achievement_500_quintras 1",
              "S achievement_1000_quintras 1"}}),
       {"achieve_apprentice_of_quintra", "achieve_straight_roller", "achieve_100_quintras"}, 0},
      {"a win with the five-of-a-kind row at level 1", legend, 0,
       Join({kApprentice, {"S achievement_100_quintras 1", "S achievement_250_quintras 1", "S achievement_500_quintras 1",
                           "S achievement_1000_quintras 1"},
             first, Ladder("quintra_legend", kRungs), Ladder("graduate_of_quintra", kRungs)}),
       {"achieve_apprentice_of_quintra", "achieve_100_quintras", "achieve_first_win", "achieve_quintra_legend",
        "achieve_graduate_of_quintra"},
       1},
      {"level 2", level2, 0, Join({win, Ladder("master_of_quintra", kRungs)}),
       {"achieve_apprentice_of_quintra", "achieve_first_win", "achieve_master_of_quintra"}, 1},
      {"a level the rules do not know", level3, 0, win, {"achieve_apprentice_of_quintra", "achieve_first_win"}, 1},
      {"an online win: the apprentice twice, then the multiplayer ladder", online, 0,
       Join({win, kApprentice, {"U achievement_multiplayer_roller"},
             Ladder("multiplayer_roller", {"bronze", "silver", "gold", "platinum", "diamond"})}),
       {"achieve_apprentice_of_quintra", "achieve_first_win", "achieve_apprentice_of_quintra", "achieve_multiplayer_roller"}, 1},
      {"an online loss", onlineLost, 2, Join({kApprentice, kApprentice}),
       {"achieve_apprentice_of_quintra", "achieve_apprentice_of_quintra"}, 0},
      {"a guest's small straight", guest, 0, Join({kApprentice, Ladder("straight_roller", {"", "gold", "platinum", "diamond"}), kApprentice}),
       {"achieve_apprentice_of_quintra", "achieve_straight_roller", "achieve_apprentice_of_quintra"}, 0},
      {"two five-of-a-kind rolls", five, 0, Join({{"U achievement_double_quintra"}, kApprentice}),
       {"achieve_double_quintra", "achieve_apprentice_of_quintra"}, 0},
      {"four", four, 0, Join({{"U achievement_double_quintra", "U achievement_quad_quintra"}, kApprentice}),
       {"achieve_double_quintra", "achieve_quad_quintra", "achieve_apprentice_of_quintra"}, 0},
  };
  // The cases share one running program, so each pass must set up its own streak and remove the
  // unlock marks it leaves behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    if (c.streakBefore < 0)
      app.store.DeleteKey("achievment_wonrow");
    else
      app.store.SetInt("achievment_wonrow", c.streakBefore);
    manager->GameEnd(c.facts);
    // Whole lists are compared, so a missing, extra or misplaced report fails the case.
    EXPECT_EQ(Reports(app.services.achievements), c.reports);
    EXPECT_EQ(EventNames(app.services.attribution.events), c.events);
    for (const auto& e : app.services.attribution.events)
      EXPECT_EQ(e.params, (services::EventParams{{"value", "1"}})) << e.name;
    EXPECT_EQ(app.Stored("achievment_wonrow"), c.streakBefore < 0 && c.streakAfter < 0 ? "(missing)" : std::to_string(c.streakAfter));
    // Plain unlocks are confirmed in the frame loop and then never sent again.
    app.driver().Frames(1);
    // Only plain unlocks are checked for a mark under their id. Incremental reports go out again
    // at every match, as the apprentice rungs do in each case.
    for (const auto& r : app.services.achievements.reports) {
      if (!r.increment) {
        EXPECT_EQ(app.store.GetFloat(r.id), 1.0f) << r.id;
      }
    }
    // Without this the next case would find the apprentice unlock already marked, and its expected
    // first report would not be sent.
    for (const auto& r : app.services.achievements.reports) {
      if (!r.increment) app.store.DeleteKey(r.id);
    }
  }
}

// The scores are split between two seats so that reading the wrong one shows: seat 1 is the local
// player with the small street, and seat 0 holds the five-of-a-kind row.
TEST_F(GameEnd, TheLocalSeatIsTheOnePlayedOnThisPhone) {
  Prefs::SetModus(Prefs::MODUS_CLASSIC);
  GameData::Clear();
  GameData::Init();
  // Resets all seats first, so that only the two set up below are active and only seat 1 is marked
  // as me.
  for (auto& p : GameData::player) p = Player{};
  GameData::player[0].active = GameData::player[1].active = true;
  GameData::player[1].me = true;
  GameData::player[1].id = 1;
  GameData::player[1].quintras_done = 3;
  GameData::GetCategoryByType(Sim::CategoryType::Small_Street)->SetScore(1, 30);
  GameData::GetCategoryByType(Sim::CategoryType::Quintra)->SetScore(0, 50);
  const Facts facts = AchievementsQuintraManager::CurrentMatch();
  EXPECT_EQ(facts.quintras, 3);
  EXPECT_TRUE(facts.smallStreet);
  EXPECT_FALSE(facts.quintraRow) << "the host's row is not the guest's";
  // GameData is static and outlives the fixture, so the match is cleared by hand.
  GameData::Clear();
}

TEST_F(GameEnd, SpecialCommitsAndTheOtherUnlocks) {
  Clear();
  // Seven calls, five unlocks expected. Index 0 is snake_eyes and its report comes first, so -1
  // must have added nothing.
  for (int32_t i = -1; i <= 5; ++i) manager->specialAchievment(i);
  manager->sentEmail();
  manager->nameChanged();
  EXPECT_EQ(Reports(app.services.achievements),
            (Strings{"U achievement_snake_eyes", "U achievement_quintra", "U achievement_wasted_chance",
                     "U achievement_devils_dice", "U achievement_fullest_house", "U achievement_got_involved",
                     "U achievement_become_a_personality"}));
  EXPECT_EQ(EventNames(app.services.attribution.events),
            (Strings{"achieve_snake_eyes", "achieve_quintra", "achieve_wasted_chance", "achieve_devils_dice",
                     "achieve_fullest_house", "achieve_got_involved", "achieve_become_a_personality"}));
  // The marks are written in the frame loop. Without a frame here, the repeated call below would
  // not yet find its key unlocked.
  app.driver().Frames(1);
  Clear();
  manager->specialAchievment(0);
  EXPECT_TRUE(app.services.achievements.reports.empty()) << "an unlocked key is not reported again";
  // The stored mark holds back the platform report only; the event is still sent on the repeated
  // call.
  EXPECT_EQ(EventNames(app.services.attribution.events), (Strings{"achieve_snake_eyes"}));
}

}  // namespace
}  // namespace engage_test

// Reports made while the player is not signed in: the queue, its stored keys, its replay
// after the next list load, and a change of platform user.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engage_app.h"
#include "platform/engine/engine.h"

namespace engage_test {
namespace {

using Strings = std::vector<std::string>;

// Calls the manager's UnlockAchievement in the running program and follows the reports from its
// queue, through the stored keys, to the recording service. While no list is loaded, reports
// gather in achievementsToGrant; losing the focus writes them to the store, and the next program
// on the same folder restores them and sends them after its list load. Once the list is there,
// reports go straight to the service unless the achievement's stored flag says it is unlocked.
// Queue and Reports turn both ends into strings, so contents and order are compared together.
shell_test::AppOptions SignInFails() {
  shell_test::AppOptions options;
  options.prepare = [](ShellContext& context, engine::SettingsStore&) {
    static_cast<services::RecordingAchievements*>(context.services.achievements)->fail_sign_in = true;
  };
  return options;
}

// Writes an entry as "s steps 2" or "a unlock 100". The progress is cut to a whole number, so a
// fraction would not show here.
Strings Queue(const AchievementsScript& script) {
  Strings out;
  for (const auto& e : script.achievementsToGrant)
    out.push_back(e.id + (e.incremental ? " steps " : " unlock ") + std::to_string(static_cast<int>(e.progress)));
  return out;
}

// The arguments that vary between calls of UnlockAchievement; the test loop fills in the others
// with fixed values.
struct Report {
  std::string id;
  bool incremental;
  int32_t steps;
};

// The reports are made in order on an empty queue, and queue is what must be left afterwards.
struct QueueCase {
  const char* name;
  std::vector<Report> reports;
  Strings queue;
};

TEST(AchievementsQueue, MergesByIdAndCapsOnlyUnlocks) {
  shell_test::ShellApp app(SignInFails());
  ASSERT_TRUE(app.WaitForMainMenu());
  auto* manager = AchievementsQuintraManager::Instance();
  ASSERT_NE(manager, nullptr);
  // Steps for the same id add up without a limit: 150 reports of one give 150, and 120 plus 1
  // gives 121, where a cap at 100 would lose steps for good. A plain unlock counts as 100 and a
  // repeat leaves it there. In the last case the second b joins the first, so b keeps its place
  // before a.
  const std::vector<QueueCase> cases = {
      {"an unlock queues as 100", {{"a", false, 1}}, {"a unlock 100"}},
      {"two steps become one entry of 2", {{"s", true, 1}, {"s", true, 1}}, {"s steps 2"}},
      {"an unlock twice stays at 100", {{"a", false, 1}, {"a", false, 1}}, {"a unlock 100"}},
      {"steps beyond 100 are kept", std::vector<Report>(150, {"r", true, 1}), {"r steps 150"}},
      {"a replayed batch keeps its steps", {{"r", true, 120}, {"r", true, 1}}, {"r steps 121"}},
      {"entries keep their order", {{"b", true, 1}, {"a", false, 1}, {"b", true, 1}}, {"b steps 2", "a unlock 100"}},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager lives through the whole table, so the entries of the case before must go first.
    manager->achievementsToGrant.clear();
    // The 0.01 leaves no trace in the expected queues: incremental entries count steps, not
    // fractions.
    for (const Report& r : c.reports) manager->UnlockAchievement(r.id, r.incremental, 0.01f, r.steps, "");
    EXPECT_EQ(Queue(*manager), c.queue);
  }
  EXPECT_TRUE(app.services.achievements.reports.empty());
}

TEST(AchievementsQueue, SurvivesARestartAndArrivesAsOneIncrementAfterTheListLoad) {
  auto data = std::make_shared<TempFolder>();
  {
    shell_test::ShellApp app(SignInFails(), data);
    ASSERT_TRUE(app.WaitForMainMenu());
    // The wait is meant to run out: through 700 frames the list must not be requested, or the
    // reports below would not stay queued.
    ASSERT_TRUE(app.driver().RunUntil([&] { return app.services.achievements.list_loads > 0; }, 700) == false)
        << "no list without a sign-in";
    auto* manager = AchievementsQuintraManager::Instance();
    for (int i = 0; i < 2; ++i) manager->UnlockAchievement("achievement_straight_roller_diamond", true, 0.001f, 1, "");
    for (int i = 0; i < 300; ++i) manager->UnlockAchievement("achievement_apprentice_of_quintra_diamond", true, 0.004f, 1, "");
    manager->UnlockAchievement("achievement_first_win", false, 0, 1, "");
    // Losing the focus makes the manager write its queue to the store; the frame after it gives
    // the change time to arrive.
    app.driver().engine().SetFocused(false);
    app.driver().Frames(1);
    // The number in the key is the entry's place in the queue, so the order survives along with
    // the ids.
    EXPECT_EQ(app.Stored("toGrant_0_id"), "achievement_straight_roller_diamond");
    EXPECT_EQ(app.Stored("toGrant_0_incremental"), "1");
    // The stored progress is the number of steps for incremental entries, here 2 and 300, and 100
    // for the plain unlock.
    EXPECT_EQ(app.store.GetFloat("toGrant_0_progress"), 2.0f);
    EXPECT_EQ(app.store.GetFloat("toGrant_1_progress"), 300.0f);
    EXPECT_EQ(app.Stored("toGrant_2_incremental"), "0");
    EXPECT_EQ(app.store.GetFloat("toGrant_2_progress"), 100.0f);
    EXPECT_EQ(app.Stored("currentUserId"), "");
  }
  // The same folder with default options: the first program is gone, and this time the sign-in
  // succeeds.
  shell_test::ShellApp again({}, data);
  ASSERT_TRUE(again.WaitForMainMenu());
  auto* manager = AchievementsQuintraManager::Instance();
  EXPECT_EQ(Queue(*manager), (Strings{"achievement_straight_roller_diamond steps 2",
                                      "achievement_apprentice_of_quintra_diamond steps 300", "achievement_first_win unlock 100"}));
  EXPECT_TRUE(again.services.achievements.reports.empty()) << "nothing before the list is loaded";
  ASSERT_TRUE(WaitForAchievementsList(again));
  // Three hundred queued steps arrive as one increment of 300, not as 300 calls, and in the order
  // they were queued.
  EXPECT_EQ(Reports(again.services.achievements),
            (Strings{"S achievement_straight_roller_diamond 2", "S achievement_apprentice_of_quintra_diamond 300",
                     "U achievement_first_win"}));
  EXPECT_TRUE(manager->achievementsToGrant.empty());
  // The keys go once the entries are sent; left in the store, they would be sent again after the
  // next start and count twice.
  EXPECT_EQ(again.Stored("toGrant_0_id"), "(missing)");
  EXPECT_EQ(again.Stored("toGrant_2_progress"), "(missing)");
}

TEST(AchievementsQueue, AListLoadSetsTheUnlockedFlagsAndAUserChangeClearsThem) {
  shell_test::AppOptions options;
  options.prepare = [](ShellContext& context, engine::SettingsStore&) {
    static_cast<services::RecordingAchievements*>(context.services.achievements)->list = {
        {"achievement_first_win", 100, true}, {"achievement_snake_eyes", 0, false}};
  };
  shell_test::ShellApp app(options);
  ASSERT_TRUE(app.WaitForMainMenu());
  ASSERT_TRUE(WaitForAchievementsList(app));
  auto* manager = AchievementsQuintraManager::Instance();
  EXPECT_EQ(manager->currentUserId, "Tester");
  // The flag is stored under the achievement's own id, 1 for unlocked, and is what stops the
  // report on the next line.
  EXPECT_EQ(app.store.GetFloat("achievement_first_win"), 1.0f);
  manager->UnlockAchievement("achievement_first_win", false, 0, 1, "");
  EXPECT_TRUE(app.services.achievements.reports.empty()) << "unlocked already";

  // Another platform user: the old list's flags go, the report waits for the new list.
  app.services.achievements.user = "Other";
  // The new user is noticed during this call. The flags are cleared before the report is judged,
  // so it is queued and not dropped as already unlocked.
  manager->UnlockAchievement("achievement_first_win", false, 0, 1, "");
  EXPECT_FALSE(manager->achievementsListUpToDate);
  EXPECT_EQ(manager->currentUserId, "Other");
  EXPECT_EQ(app.store.GetFloat("achievement_first_win"), 0.0f);
  EXPECT_EQ(Queue(*manager), (Strings{"achievement_first_win unlock 100"}));
  EXPECT_TRUE(app.services.achievements.reports.empty());

  // The new user's list has no unlocked entries, so the load sets no flag and the waiting report
  // goes out.
  app.services.achievements.list = {};
  manager->GetAchievementsList();
  manager->GetAchievementsList();  // refused while the first runs
  ASSERT_TRUE(WaitForAchievementsList(app));
  // One load at the start and one for the new user; the second call in a row added none.
  EXPECT_EQ(app.services.achievements.list_loads, 2);
  EXPECT_EQ(Reports(app.services.achievements), (Strings{"U achievement_first_win"}));
}

TEST(AchievementsQueue, ARefusedUnlockIsTriedAgainLater) {
  shell_test::ShellApp app;
  ASSERT_TRUE(app.WaitForMainMenu());
  ASSERT_TRUE(WaitForAchievementsList(app));
  auto* manager = AchievementsQuintraManager::Instance();
  app.services.achievements.refuse = true;
  manager->UnlockAchievement("achievement_quintra", false, 0, 1, "");
  // The service's answer needs a frame to reach the manager, which sets the flag only on success.
  app.driver().Frames(1);
  EXPECT_EQ(app.store.GetFloat("achievement_quintra"), 0.0f);
  app.services.achievements.refuse = false;
  manager->UnlockAchievement("achievement_quintra", false, 0, 1, "");
  app.driver().Frames(1);
  EXPECT_EQ(app.store.GetFloat("achievement_quintra"), 1.0f);
  // The refused attempt is recorded too, so two entries prove that the second call was really
  // sent.
  EXPECT_EQ(Reports(app.services.achievements), (Strings{"U achievement_quintra", "U achievement_quintra"}));
}

}  // namespace
}  // namespace engage_test

// The desktop's achievements service: its definitions, its state file (written after
// every change, damaged files set aside) and what a test can ask of it.
#include "platform/services/local_achievements.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../shell/temp_folder.h"
#include "platform/core/atomic_file.h"
#include "engagement/achievements/achievement_constants.h"

namespace services {
namespace {

// The tests drive LocalAchievements directly on a temporary state file, mostly with these two
// definitions, one of a single step and one of five. A call's answer is held until DeliverAnswers,
// which stands for the frame loop, so a callback's result can be read only after it. Activate
// comes before Authenticate, and reports are made once signed in. Progress is kept for each user
// and written to the file, so a second object on the same path acts as a restart.
std::vector<AchievementDefinition> Two() {
  return {{"plain", 1, {{"en", "Plain"}, {"de", "Einfach"}}}, {"rung", 5, {{"en", "Rung"}}}};
}

// Checks the answer twice around DeliverAnswers: still false before it, which proves that the
// callback did not run inside Authenticate, and true after it. The checks are EXPECTs, so a failed
// sign-in is reported and the calling test goes on.
void SignIn(LocalAchievements& a) {
  a.Activate();
  bool ok = false;
  a.Authenticate([&](bool signed_in, const std::string&) { ok = signed_in; });
  EXPECT_FALSE(ok) << "answers wait for the frame loop";
  a.DeliverAnswers();
  EXPECT_TRUE(ok);
}

TEST(LocalAchievements, TheAssetsDefineEveryKeyOnce) {
  const auto text = core::ReadWholeFile(std::filesystem::path(QUINTRA_SOURCE_DIR) / "assets/config/achievements.json");
  ASSERT_TRUE(text);
  std::string fault;
  const auto definitions = LocalAchievements::ParseDefinitions(*text, &fault);
  ASSERT_TRUE(definitions) << fault;
  // Asserted before the loop because the loop uses one index for both lists. The ids must
  // therefore agree in order as well as in number.
  ASSERT_EQ(definitions->size(), AchievementConstants::kAll.size());
  for (size_t i = 0; i < definitions->size(); ++i) {
    const auto& d = (*definitions)[i];
    EXPECT_EQ(d.id, AchievementConstants::kAll[i]);
    EXPECT_EQ(d.titles.size(), 10u) << d.id;
  }
  const auto rung = std::find_if(definitions->begin(), definitions->end(),
                                 [](const auto& d) { return d.id == "achievement_straight_roller_diamond"; });
  ASSERT_NE(rung, definitions->end());
  EXPECT_EQ(rung->steps, 1000);
}

TEST(LocalAchievements, StepsAndUnlocksArePercentsAndSurviveARestart) {
  TempFolder folder;
  const auto file = folder.path / "achievements.json";
  {
    // The block destroys this object before the next one opens the file, so what the second one
    // knows was read from disk.
    LocalAchievements a(file, Two());
    SignIn(a);
    std::vector<bool> answers;
    a.Increment("rung", 2, [&](bool ok) { answers.push_back(ok); });
    a.ReportProgress("plain", 100, [&](bool ok) { answers.push_back(ok); });
    // An id without a definition still gets its answer, false, in its place after the two accepted
    // reports.
    a.Increment("nothing", 1, [&](bool ok) { answers.push_back(ok); });
    a.DeliverAnswers();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
  }
  LocalAchievements b(file, Two());
  // The saved progress can be read before anyone signs in: two steps, not yet unlocked.
  EXPECT_EQ(b.State("rung"), (AchievementState{2, false}));
  SignIn(b);
  std::vector<AchievementProgress> list;
  b.LoadAchievements([&](const auto& l) { list = l; });
  b.DeliverAnswers();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].percent, 100);
  EXPECT_TRUE(list[0].completed);
  // Two of five steps: 2 * 100 / 5 = 40 percent. The list follows the order of the definitions.
  EXPECT_EQ(list[1].percent, 40);
  EXPECT_FALSE(list[1].completed);
  // 2 + 10 would be 12, so the count is held at the definition's 5 and the achievement unlocks. A
  // null callback is accepted when no answer is wanted.
  b.Increment("rung", 10, nullptr);
  b.DeliverAnswers();
  EXPECT_EQ(b.State("rung"), (AchievementState{5, true})) << "steps stop at N";
  const auto lines = b.Lines("de");
  EXPECT_EQ(lines[0].title, "Einfach");
  EXPECT_EQ(lines[1].title, "Rung") << "English when the language has none";
  EXPECT_EQ(lines[1].steps, 5);
  EXPECT_EQ(lines[1].total, 5);
}

TEST(LocalAchievements, WhatATestAsksOfThePlatform) {
  TempFolder folder;
  LocalAchievements a(folder.path / "achievements.json", Two());
  a.Activate();
  a.FailSignIn(true);
  std::string error;
  a.Authenticate([&](bool, const std::string& e) { error = e; });
  a.DeliverAnswers();
  EXPECT_FALSE(a.IsAuthenticated());
  EXPECT_FALSE(error.empty());
  a.FailSignIn(false);
  SignIn(a);
  EXPECT_EQ(a.UserName(), LocalAchievements::kDefaultUser);
  a.RefuseReports(true);
  // Starts as true, so that only a delivered refusal can turn it false; a callback that never ran
  // would fail the check.
  bool ok = true;
  a.Increment("rung", 1, [&](bool answer) { ok = answer; });
  a.DeliverAnswers();
  EXPECT_FALSE(ok);
  a.RefuseReports(false);
  // Switching keeps the session signed in: the next step is accepted without another Authenticate
  // and lands on the second user.
  a.SwitchUser("Second");
  a.Increment("rung", 1, nullptr);
  a.DeliverAnswers();
  EXPECT_EQ(a.State("rung"), (AchievementState{1, false}));
  a.SwitchUser(std::string(LocalAchievements::kDefaultUser));
  // No entry at all, which also shows that the step refused earlier was not recorded for the
  // default user.
  EXPECT_EQ(a.State("rung"), std::nullopt) << "each user has his own progress";
}

TEST(LocalAchievements, ADamagedFileIsSetAside) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"users\": {"},
      {"no users", "[]"},
      {"steps of the wrong kind", R"({"users": {"u": {"rung": {"steps": "3"}}}})"},
      {"unlocked of the wrong kind", R"({"users": {"u": {"rung": {"unlocked": 1}}}})"},
      {"an entry that is no object", R"({"users": {"u": {"rung": 3}}})"},
  };
  // One wrong field is enough to reject the whole file. Its text must survive unchanged beside the
  // original path, and the service must then start empty and be able to save again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto file = folder.path / "achievements.json";
    ASSERT_EQ(core::WriteFileAtomically(file, c.text), "");
    LocalAchievements a(file, Two());
    EXPECT_EQ(a.State("rung"), std::nullopt);
    EXPECT_EQ(core::ReadWholeFile(folder.path / "achievements.json.damaged"), c.text);
    SignIn(a);
    a.Increment("rung", 1, nullptr);
    a.DeliverAnswers();
    EXPECT_TRUE(std::filesystem::exists(file));
  }
}

// Values out of range are corrected without rejecting the file: 99 steps become the defined 5, -4
// becomes 0, and the undefined id is dropped. Clamping to the last step does not unlock, so the
// stored false stays.
TEST(LocalAchievements, ReadingClampsAndDropsWhatIsNotDefined) {
  std::string fault;
  const auto state = LocalAchievements::ParseState(
      R"({"users": {"u": {"rung": {"steps": 99, "unlocked": false}, "plain": {"steps": -4}, "gone": {"steps": 1}}}})", Two(),
      &fault);
  ASSERT_TRUE(state) << fault;
  EXPECT_EQ(state->at("u").at("rung"), (AchievementState{5, false}));
  EXPECT_EQ(state->at("u").at("plain"), (AchievementState{0, false}));
  EXPECT_EQ(state->at("u").count("gone"), 0u);
  // Writing the corrected state and reading it again must change nothing more.
  const auto round = LocalAchievements::ParseState(LocalAchievements::WriteState(*state), Two(), &fault);
  EXPECT_EQ(round, state);
}

}  // namespace
}  // namespace services

// A local match by taps against a computer advances the apprentice achievement in the
// desktop's achievements file; the progress survives a restart and the next match adds
// to it.
#include <gtest/gtest.h>

#include <memory>

#include "../card/tap_player.h"
#include "engagement/achievements/achievements_quintra_manager.h"
#include "platform/core/atomic_file.h"
#include "platform/services/local_achievements.h"

namespace engage_test {
namespace {

// Plays whole local matches with LocalAchievements as the game's service and checks the steps
// twice, in the service's state and in its file. Two rounds share one data folder but each has its
// own service object, so the second can know the first match only through the file. StepsInFile
// parses that file apart from the service under test.
constexpr std::string_view kBronze = "achievement_apprentice_of_quintra_bronze";

std::filesystem::path Definitions() { return std::filesystem::path(QUINTRA_TEST_ASSETS) / "config/achievements.json"; }

// Plays one match on the data folder and confirms its game over.
void PlayOneMatch(const std::shared_ptr<TempFolder>& data, services::LocalAchievements& local) {
  play_test::MatchApp m({.selfPlay = 0, .prepare = [&](ShellContext& context, engine::SettingsStore&) {
                           context.services.achievements = &local;
                         }},
                        data);
  // An ASSERT in here leaves only this helper; the calling test goes on and its own expectations
  // fail after it.
  ASSERT_TRUE(m.app.WaitForMainMenu());
  Prefs::autoRoll = 0;
  m.StartMatch({"human", "bot0"}, Prefs::MODUS_CLASSIC);
  ASSERT_TRUE(m.RunUntilSetUp());
  card_test::TapPlayer player(m);
  ASSERT_TRUE(player.PlayToGameOver());
  ASSERT_TRUE(m.app.WaitForScene("UI_PopupGameover"));
  m.app.driver().Frames(2);
  // The manager holds reports back until its list is loaded, so without this the match's steps
  // could still sit in its queue instead of the service.
  ASSERT_TRUE(AchievementsQuintraManager::Instance()->achievementsListUpToDate);
}

// Gives -1 when the file cannot be read or parsed or lacks the default user, and 0 when the user
// is there but has no entry for the id, so "no file" and "no steps" stay apart.
int32_t StepsInFile(const std::filesystem::path& file, std::string_view id) {
  const auto text = core::ReadWholeFile(file);
  if (!text) return -1;
  // Built on a different file name and used only for its definitions, which ParseState needs.
  services::LocalAchievements reader(file.parent_path() / "reader.json", Definitions());
  const auto state = services::LocalAchievements::ParseState(*text, reader.definitions(), nullptr);
  if (!state || !state->count(std::string(services::LocalAchievements::kDefaultUser))) return -1;
  const auto& user = state->at(std::string(services::LocalAchievements::kDefaultUser));
  const auto it = user.find(std::string(id));
  return it == user.end() ? 0 : it->second.steps;
}

TEST(AchievementsMatch, AMatchStepsTheApprenticeAndARestartKeepsIt) {
  auto data = std::make_shared<TempFolder>();
  const auto file = data->path / "achievements.json";
  {
    services::LocalAchievements local(file, Definitions());
    PlayOneMatch(data, local);
    // The same single step completes this one but leaves bronze, which needs five, locked at 1.
    EXPECT_EQ(local.State("achievement_apprentice_of_quintra"), (services::AchievementState{1, true}));
    EXPECT_EQ(local.State(kBronze), (services::AchievementState{1, false}));
  }
  EXPECT_EQ(StepsInFile(file, kBronze), 1);
  {
    services::LocalAchievements local(file, Definitions());
    // Read before any match or sign-in: the constructor has already loaded the file.
    EXPECT_EQ(local.State(kBronze), (services::AchievementState{1, false})) << "kept over the restart";
    PlayOneMatch(data, local);
    EXPECT_EQ(local.State(kBronze), (services::AchievementState{2, false}));
  }
  EXPECT_EQ(StepsInFile(file, kBronze), 2);
  // A match steps the higher tiers as well, so two matches leave diamond at 2.
  EXPECT_EQ(StepsInFile(file, "achievement_apprentice_of_quintra_diamond"), 2);
}

}  // namespace
}  // namespace engage_test

// A local match by taps against a computer, on the desktop's achievements and ad kit:
// the game-over OK shows the after-game advert with the result screen loading under it,
// and the match advances the apprentice achievement in the achievements file. A restart
// keeps that progress; a self-played second match adds to it and shows no advert.
#include <gtest/gtest.h>

#include <memory>

#include "../card/tap_player.h"
#include "engagement/achievements/achievements_quintra_manager.h"
#include "platform/adkit/desktop_ad_kit.h"
#include "platform/core/atomic_file.h"
#include "platform/services/local_achievements.h"

namespace engage_test {
namespace {

// Two matches are played on one data folder, each with its own Services, so that what the second
// finds has come through the files. The first is tapped through to its game-over popup and the
// advert behind the OK button; the second plays itself and must stay free of adverts once it has
// started. Progress is checked in the running service and again in the file after each block has
// ended, when the service no longer exists.
constexpr std::string_view kBronze = "achievement_apprentice_of_quintra_bronze";

std::filesystem::path Asset(const char* path) { return std::filesystem::path(QUINTRA_TEST_ASSETS) / path; }

// The program on the data folder with both desktop services.
struct Services {
  // Both services keep their changing state in the shared data folder and take their definitions
  // from the test assets, so a second object on the same folder continues where the first stopped.
  explicit Services(const std::shared_ptr<TempFolder>& data)
      : achievements(data->path / "achievements.json", Asset("config/achievements.json")),
        kit(data->path / adkit::DesktopAdKit::kConsentFileName, Asset("adkit/kit.json"), "en") {}
  // The lambdas capture this and hand out the addresses of the members, so the Services object
  // must be declared before the MatchApp that uses the options and outlive it.
  play_test::MatchAppOptions Options(int32_t selfPlay) {
    return {.selfPlay = selfPlay,
            .prepare = [this](ShellContext& context, engine::SettingsStore&) {
              context.services.achievements = &achievements;
              context.services.ad_kit = &kit;
            },
            .attach = [this](engine::Engine& e) { kit.Attach(e); }};
  }
  services::LocalAchievements achievements;
  adkit::DesktopAdKit kit;
};

// Parses the file without opening a service on it, because a service may set a damaged file aside.
// The extra object, on a path of its own, only supplies the definitions the parser needs. Gives -1
// when the file is missing or invalid or lacks the default user, and 0 when that user has no entry
// for the id.
int32_t StepsInFile(const std::filesystem::path& file, std::string_view id) {
  const auto text = core::ReadWholeFile(file);
  if (!text) return -1;
  services::LocalAchievements reader(file.parent_path() / "reader.json", Asset("config/achievements.json"));
  const auto state = services::LocalAchievements::ParseState(*text, reader.definitions(), nullptr);
  if (!state || !state->count(std::string(services::LocalAchievements::kDefaultUser))) return -1;
  const auto& user = state->at(std::string(services::LocalAchievements::kDefaultUser));
  const auto it = user.find(std::string(id));
  return it == user.end() ? 0 : it->second.steps;
}

TEST(MatchEnd, TheAfterGameAdvertAndTheApprenticeAchievement) {
  auto data = std::make_shared<TempFolder>();
  // Written before the kit is created, so that it starts with an answer to the consent question.
  ASSERT_TRUE(adkit::WriteConsent(data->path / adkit::DesktopAdKit::kConsentFileName, adkit::Consent::Obtained));
  const auto file = data->path / "achievements.json";
  {
    Services s(data);
    play_test::MatchApp m(s.Options(0), data);
    ASSERT_TRUE(m.app.WaitForMainMenu());
    Prefs::autoRoll = 0;
    m.StartMatch({"human", "bot0"}, Prefs::MODUS_CLASSIC);
    ASSERT_TRUE(m.RunUntilSetUp());
    card_test::TapPlayer player(m);
    ASSERT_TRUE(player.PlayToGameOver());
    ASSERT_TRUE(m.app.WaitForScene("UI_PopupGameover"));
    m.app.driver().Frames(2);
    // One match is enough for the base achievement, which unlocks, and counts as the first of
    // several steps for bronze.
    EXPECT_EQ(s.achievements.State("achievement_apprentice_of_quintra"), (services::AchievementState{1, true}));
    EXPECT_EQ(s.achievements.State(kBronze), (services::AchievementState{1, false}));

    ASSERT_TRUE(m.app.TapWhenReady("ButtonGameoverOK"));
    EXPECT_TRUE(m.app.driver().IsActive("AdKitFullscreen"));
    ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result")) << "the result screen loads under the advert";
    EXPECT_TRUE(m.app.driver().IsActive("AdKitFullscreen"));
    EXPECT_FALSE(m.app.driver().Tap("ButtonMainMenu")) << "covered by the advert";
    // The advert can't be closed at once; 2.1 seconds take the test past that wait.
    m.app.driver().Seconds(2.1);
    ASSERT_TRUE(m.app.driver().Tap("AdKitClose"));
    EXPECT_TRUE(m.app.TapWhenReady("ButtonMainMenu"));
  }
  // Read after the block, with app and services gone, so the step must have been saved and not
  // just held in memory.
  EXPECT_EQ(StepsInFile(file, kBronze), 1);
  {
    Services s(data);
    EXPECT_EQ(s.achievements.State(kBronze), (services::AchievementState{1, false})) << "kept over the restart";
    play_test::MatchApp m(s.Options(1), data);
    ASSERT_TRUE(m.app.WaitForMainMenu());
    // The start advert of this launch, closed once it may be.
    if (m.app.driver().IsActive("AdKitFullscreen")) {
      m.app.driver().Seconds(2.1);
      ASSERT_TRUE(m.app.driver().Tap("AdKitClose"));
    }
    m.StartMatch({"human", "bot0"}, Prefs::MODUS_CLASSIC);
    ASSERT_TRUE(m.RunUntilConfirmed(1));
    EXPECT_FALSE(m.app.driver().IsActive("AdKitFullscreen")) << "no advert in self-play";
    ASSERT_TRUE(m.app.WaitForScene("UI_Game_Result"));
    // One more second on the result screen gives a late advert the chance to show up before the
    // second check.
    m.app.driver().Seconds(1);
    EXPECT_FALSE(m.app.driver().IsActive("AdKitFullscreen"));
    EXPECT_EQ(s.achievements.State(kBronze), (services::AchievementState{2, false}));
  }
  EXPECT_EQ(StepsInFile(file, kBronze), 2);
  // Each match counts for bronze and diamond alike, so both stand at 1 + 1 = 2.
  EXPECT_EQ(StepsInFile(file, "achievement_apprentice_of_quintra_diamond"), 2);
}

}  // namespace
}  // namespace engage_test

/*
 * Checks that the shipped assets can be reached both by path and through the runtime settings.
 * ConfigAssetsHelper goes from the frame's settings to the config set and from there to a timer or
 * game config, and its results are compared with direct path lookups. Other cases break that chain
 * at the set or at the asset, or patch an asset before the run takes the database. The last tests
 * build seats from templates and resolve the planner's actions.
 */
#include "sim/game_assets.h"

#include <gtest/gtest.h>

#include "sim/config_assets_helper.h"
#include "sim/seat_template.h"
#include "tests/sim/test_run.h"

namespace Sim {
namespace {

// Runs built from this config have settings whose references lead into the shipped database.
RuntimeConfig ShippedConfig() {
  RuntimeConfig config;
  GameAssets::SetEditorReferences(config);
  return config;
}

TEST(GameAssets, ThreeTurnTimersWithTheCountdownOnAndThePlayTurnAtItsPath) {
  const lockstep::AssetDatabase db = GameAssets::CreateDatabase();
  const struct {
    std::string_view path;
    bool usesTimer;
    int32_t ticks;
  } cases[] = {
      {GameAssets::kStartCountdownConfigPath, true, GameAssets::kCountdownTicks},
      {GameAssets::kPlayTurnConfigPath, false, GameAssets::kPlayTurnTicks},
      {GameAssets::kCountdownTurnConfigPath, true, GameAssets::kCountdownTicks},
  };
  for (const auto& c : cases) {
    const TurnConfig* turn = db.FindByPath<TurnConfig>(c.path);
    ASSERT_NE(turn, nullptr) << c.path;
    EXPECT_EQ(turn->UsesTimer, c.usesTimer) << c.path;
    EXPECT_EQ(turn->TurnDurationInTicks, c.ticks) << c.path;
  }
  // The path is spelled out so that a changed constant shows up here; the constant alone would
  // agree with itself.
  EXPECT_EQ(GameAssets::kPlayTurnConfigPath, "DB/Configs/PlayTurnConfigAssets");
  EXPECT_GT(GameAssets::kCountdownTicks, 0);
}

TEST(ConfigAssetsHelper, FindsTheSetsTimersThroughTheSettings) {
  testing::TestRun run(ShippedConfig());
  const lockstep::AssetDatabase& db = run.frame.Assets();
  EXPECT_EQ(ConfigAssetsHelper::GetStartCountdownConfig(run.frame),
            db.RefByPath<TurnConfig>(GameAssets::kStartCountdownConfigPath));
  EXPECT_EQ(ConfigAssetsHelper::GetPlayTurnConfig(run.frame), db.RefByPath<TurnConfig>(GameAssets::kPlayTurnConfigPath));
  EXPECT_EQ(ConfigAssetsHelper::GetGameConfig(run.frame), db.RefByPath<GameConfig>(GameAssets::kGameConfigPath));
  // Two failed lookups would both be none and satisfy the equalities above, but they would not
  // pass this line.
  EXPECT_NE(ConfigAssetsHelper::GetStartCountdownConfig(run.frame), ConfigAssetsHelper::GetPlayTurnConfig(run.frame));
}

TEST(ConfigAssetsHelper, UnknownSetOrMissingAssetGivesNone) {
  RuntimeConfig unknown = ShippedConfig();
  // With an id that matches no set the chain breaks at its first step, and the getters answer
  // none.
  unknown.ConfigAssets.Id = 12345;
  testing::TestRun noSet(unknown);
  EXPECT_TRUE(ConfigAssetsHelper::GetPlayTurnConfig(noSet.frame).IsNone());
  EXPECT_TRUE(ConfigAssetsHelper::GetGameConfig(noSet.frame).IsNone());

  // Here the set is found, but the timer it names was never added. The helper must return none and
  // not hand out a reference that leads nowhere.
  lockstep::AssetDatabase partial;
  partial.Add(std::string(GameAssets::kConfigAssetsPath),
              ConfigAssets{{}, GameAssets::RefTo<TurnConfig>(GameAssets::kStartCountdownConfigPath), {}, {}});
  testing::TestRun dangling(ShippedConfig(), {}, std::move(partial));
  EXPECT_TRUE(ConfigAssetsHelper::GetStartCountdownConfig(dangling.frame).IsNone());
}

TEST(ConfigAssetsHelper, SeesThePlayTurnAsTheRoomManagerPatchedIt) {
  lockstep::AssetDatabase db = GameAssets::CreateDatabase();
  TurnConfig* play = db.FindMutableByPath<TurnConfig>(GameAssets::kPlayTurnConfigPath);
  ASSERT_NE(play, nullptr);
  // The patch has to come before the database is moved into the run. The play turn ships with its
  // timer off, so seeing true proves the patched asset is used, while the 3600 ticks stay as they
  // were.
  play->UsesTimer = true;
  testing::TestRun run(ShippedConfig(), {}, std::move(db));
  const TurnConfig* seen = run.frame.FindAsset(ConfigAssetsHelper::GetPlayTurnConfig(run.frame));
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(seen->UsesTimer);
  EXPECT_EQ(seen->TurnDurationInTicks, 3600);
}

TEST(SeatTemplate, SeatsComeWithTheTemplatesComponents) {
  testing::TestRun run(ShippedConfig());
  const struct {
    const char* what;
    lockstep::AssetRef<SeatTemplate> seatTemplate;
    AssetRefPlayerSpec spec;
  } cases[] = {
      {"human seat", GameAssets::PlayerSeatTemplate(), GameAssets::RefTo<PlayerSpec>(GameAssets::kPlayerSpecPath)},
      {"computer seat", run.frame.Settings().BotPrototypeRef,
       GameAssets::RefTo<PlayerSpec>(GameAssets::kPlayerSpecPath)},
      {"unknown template", lockstep::AssetRef<SeatTemplate>{999}, {}},
  };
  for (const auto& c : cases) {
    // An unknown template still yields a live entity with both components, only with an empty
    // spec, so callers need no separate path for it.
    const lockstep::EntityRef seat = CreateSeatFromTemplate(run.frame, c.seatTemplate);
    ASSERT_TRUE(run.frame.Exists(seat)) << c.what;
    const Actor* actor = run.frame.Get<Actor>(seat);
    const RollFields* fields = run.frame.Get<RollFields>(seat);
    ASSERT_TRUE(actor && fields) << c.what;
    EXPECT_EQ(*actor, Actor{}) << c.what;
    EXPECT_EQ(fields->spec, c.spec) << c.what;
    EXPECT_TRUE(fields->Turn.Entity.IsNone()) << c.what;
  }
}

TEST(SeatTemplate, ThePlannerRootNamesItsThreeActions) {
  const lockstep::AssetDatabase db = GameAssets::CreateDatabase();
  // The config and the database are built independently; the lookup works only if both use the
  // same id for the root.
  const GOAPRoot* root = db.Find(ShippedConfig().GOAPBot);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(db.Find(root->Roll), nullptr);
  EXPECT_NE(db.Find(root->Keep), nullptr);
  EXPECT_NE(db.Find(root->Commit), nullptr);
}

}  // namespace
}  // namespace Sim

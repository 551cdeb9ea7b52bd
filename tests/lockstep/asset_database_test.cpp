/*
 * Tests a database that keeps typed assets under a numeric id and an optional path. IdForPath
 * derives the id when Add gets just a path, so the returned reference, the id and the path all
 * lead to the same entry. A lookup also checks the requested type, and refusals and misses show as
 * a none reference or a null pointer.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/asset_database.h"

namespace {

struct TurnTimer {
  bool uses_timer = false;
  int32_t duration = 0;
};
struct Other {
  int32_t value = 0;
};

constexpr const char* kPath = "DB/Configs/PlayTurnConfigAssets";

TEST(AssetDatabase, FindsAssetsByIdAndByPathWithTheirType) {
  lockstep::AssetDatabase db;
  const auto ref = db.Add(kPath, TurnTimer{false, 0});
  ASSERT_FALSE(ref.IsNone());
  EXPECT_EQ(ref.Id, lockstep::AssetDatabase::IdForPath(kPath));
  EXPECT_NE(db.Find(ref), nullptr);
  EXPECT_NE(db.FindByPath<TurnTimer>(kPath), nullptr);
  EXPECT_EQ(db.RefByPath<TurnTimer>(kPath), ref);
  EXPECT_EQ(db.PathOf(ref.Id), kPath);
  EXPECT_EQ(db.Find<Other>(ref.Id), nullptr) << "another type does not match";
  EXPECT_TRUE(db.RefByPath<Other>(kPath).IsNone());
  EXPECT_EQ(db.FindByPath<TurnTimer>("DB/none"), nullptr);
  EXPECT_EQ(db.Find(lockstep::AssetRef<TurnTimer>{}), nullptr);
}

TEST(AssetDatabase, AnAssetCanBePatchedInMemory) {
  lockstep::AssetDatabase db;
  const auto ref = db.Add(kPath, TurnTimer{false, 0});
  TurnTimer* timer = db.FindMutableByPath<TurnTimer>(kPath);
  ASSERT_NE(timer, nullptr);
  *timer = TurnTimer{true, 3600};
  // ref was taken before the patch and still finds the entry, so it reads the new values.
  EXPECT_TRUE(db.Find(ref)->uses_timer);
  EXPECT_EQ(db.Find(ref)->duration, 3600);
}

TEST(AssetDatabase, RefusesTakenIdsAndPathsAndIdZero) {
  lockstep::AssetDatabase db;
  ASSERT_FALSE(db.Add(kPath, TurnTimer{}).IsNone());
  EXPECT_TRUE(db.Add(kPath, Other{}).IsNone());
  // An empty path does not get around the clash: the first Add already holds this id.
  EXPECT_TRUE(db.Add(lockstep::AssetDatabase::IdForPath(kPath), "", Other{}).IsNone());
  EXPECT_TRUE(db.Add(0, "zero", Other{}).IsNone());
  const auto unnamed = db.Add(42, "", Other{7});
  ASSERT_FALSE(unnamed.IsNone());
  EXPECT_EQ(db.Find(unnamed)->value, 7);
  EXPECT_EQ(db.PathOf(42), "");
  // Counts the TurnTimer and asset 42; the three refused adds leave nothing behind.
  EXPECT_EQ(db.Size(), 2u);
}

}  // namespace

/*
 * Pins down how resource names become paths and where the assets folder is looked for. The first
 * two tests work on path strings alone: names that could leave the root are refused. The fixture
 * builds a small folder tree and clears the environment variable around each test, so the order of
 * the search can be observed step by step.
 */
#include "platform/core/asset_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace core {
namespace {

namespace fs = std::filesystem;

TEST(ResourceFile, NamesAFileInsideTheRootOnly) {
  EXPECT_EQ(ResourceFile("/a", "images/dice_1", ".png"), fs::path("/a/images/dice_1.png"));
  EXPECT_EQ(ResourceFile("/a", "sounds/Dice1", ".wav"), fs::path("/a/sounds/Dice1.wav"));
  // Dots inside a name are fine; it is ".." as a whole path component that is refused.
  EXPECT_EQ(ResourceFile("/a", "images/dots..png", ""), fs::path("/a/images/dots..png"));
  for (const char* bad : {"", "/etc/passwd", "../secret", "images/../../secret", ".."}) {
    EXPECT_FALSE(ResourceFile("/a", bad, ".png")) << bad;
  }
}

TEST(IsSafeResourcePath, AcceptsPlainRelativePathsOnly) {
  for (const char* good : {"images/dice_1", "UI_Game", "a/b/c.d", "dots..png"}) EXPECT_TRUE(IsSafeResourcePath(good)) << good;
  for (const char* bad : {"", "/abs", "a//b", "./a", "a/./b", "..", "a/../b", "a\\b", "c:x", "a\tb"}) {
    EXPECT_FALSE(IsSafeResourcePath(bad)) << bad;
  }
}

class FindAssetsRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A value left in the environment would win over the folder search and hide its result.
    unsetenv(kAssetsEnvVar);
    base = fs::path(::testing::TempDir()) / "assets_root_test";
    fs::remove_all(base);
    fs::create_directories(base / "build" / "app");
  }
  void TearDown() override {
    unsetenv(kAssetsEnvVar);
    fs::remove_all(base);
  }
  fs::path base;
};

TEST_F(FindAssetsRootTest, PrefersFlagThenVariableThenTheBuildFolder) {
  const fs::path exe_dir = base / "build" / "app";
  EXPECT_EQ(FindAssetsRoot({}, exe_dir), fs::path());  // nothing there yet

  fs::create_directories(exe_dir / "assets");
  EXPECT_EQ(FindAssetsRoot({}, exe_dir), exe_dir / "assets");
  // Both folders exist now, and the one beside the executable's folder wins over the one inside
  // it.
  fs::create_directories(base / "build" / "assets");
  EXPECT_EQ(FindAssetsRoot({}, exe_dir), base / "build" / "assets");

  // The test creates neither this folder nor the flag's, so both paths come back without having to
  // exist.
  setenv(kAssetsEnvVar, "/from/env", 1);
  EXPECT_EQ(FindAssetsRoot({}, exe_dir), fs::path("/from/env"));
  EXPECT_EQ(FindAssetsRoot("/from/flag", exe_dir), fs::path("/from/flag"));
}

}  // namespace
}  // namespace core

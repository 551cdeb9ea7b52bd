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
  EXPECT_EQ(ResourceFile("/a", "images/dots..png", ""), fs::path("/a/images/dots..png"));
  for (const char* bad : {"", "/etc/passwd", "../secret", "images/../../secret", ".."}) {
    EXPECT_FALSE(ResourceFile("/a", bad, ".png")) << bad;
  }
}

class FindAssetsRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  fs::create_directories(base / "build" / "assets");
  EXPECT_EQ(FindAssetsRoot({}, exe_dir), base / "build" / "assets");

  setenv(kAssetsEnvVar, "/from/env", 1);
  EXPECT_EQ(FindAssetsRoot({}, exe_dir), fs::path("/from/env"));
  EXPECT_EQ(FindAssetsRoot("/from/flag", exe_dir), fs::path("/from/flag"));
}

}  // namespace
}  // namespace core

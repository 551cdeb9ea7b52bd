/*
 * Checks how the folder for the program's data is chosen from an explicit path and two environment
 * values, and how that folder is then created on disk. The choice takes its inputs as arguments,
 * so the table needs no change to the real environment.
 */
#include "platform/engine/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/shell/temp_folder.h"

namespace {

TEST(DataFolder, Choice) {
  struct Case {
    std::optional<std::filesystem::path> dataDir;
    const char* xdg;
    const char* home;
    std::filesystem::path expected;
  };
  // The first usable entry wins: the explicit path as it stands, then an absolute xdg, then home,
  // then a relative folder. Empty values count as absent, and a relative xdg is passed over in
  // favour of home.
  const Case cases[] = {
      {"/tmp/mine", "/x", "/home/a", "/tmp/mine"},
      {std::nullopt, "/x/data", "/home/a", "/x/data/quintra"},
      {std::filesystem::path(), "/x/data", "/home/a", "/x/data/quintra"},
      {std::nullopt, "relative/data", "/home/a", "/home/a/.local/share/quintra"},
      {std::nullopt, nullptr, "/home/a", "/home/a/.local/share/quintra"},
      {std::nullopt, nullptr, nullptr, "quintra-data"},
      {std::nullopt, "", "", "quintra-data"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::ChooseDataFolder(c.dataDir, c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null");
}

TEST(DataFolder, EnsureFolderCreatesNestedFoldersAndRejectsFiles) {
  TempFolder dir;
  EXPECT_EQ(engine::EnsureFolder(dir.path / "a" / "b"), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "a" / "b"));
  // An existing folder is a success too, so the call can be repeated at every start.
  EXPECT_EQ(engine::EnsureFolder(dir.path / "a" / "b"), "");
  std::ofstream(dir.path / "file") << "x";
  EXPECT_NE(engine::EnsureFolder(dir.path / "file"), "");
  EXPECT_EQ(engine::SettingsFile(dir.path), dir.path / "settings.json");
}

}  // namespace

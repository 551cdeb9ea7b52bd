// The committed throws come from the recorder and the play scene as they stand.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <variant>

#include "platform/core/atomic_file.h"
#include "tools/throw_recorder/physics_throw.h"

namespace {

// Both the scenes and the committed throws are read from the source tree, so the tests don't
// depend on the working directory.
const std::filesystem::path kSource(QUINTRA_SOURCE_DIR);

TEST(ThrowRecorder, ReadsTheTableFromThePlayScene) {
  std::string error;
  const auto table = recorder::ReadTableLayout(kSource / "assets/scenes/UI_Game.json", error);
  ASSERT_TRUE(table) << error;
  EXPECT_FLOAT_EQ(table->die_edge, 1.0f);
  EXPECT_EQ(table->board.size(), 5u);  // floor and four walls
  EXPECT_FLOAT_EQ(table->start[0].position.y, 0.5f);
  // Title.json must fail for lack of a DiceCup; the reason is checked too, so a mistyped path
  // can't pass for this refusal.
  EXPECT_FALSE(recorder::ReadTableLayout(kSource / "assets/scenes/Title.json", error));
  EXPECT_NE(error.find("no DiceCup"), std::string::npos) << error;
}

// Records again from the listed seeds and compares the text byte for byte, so a change to the
// scene's table, the physics or the number formatting shows up here.
TEST(ThrowRecorder, ReRecordingFromTheListedSeedsGivesTheCommittedFiles) {
  std::string error;
  const auto table = recorder::ReadTableLayout(kSource / "assets/scenes/UI_Game.json", error);
  ASSERT_TRUE(table) << error;
  const auto seeds = core::ReadWholeFile(kSource / "assets/throws/seeds.txt");
  ASSERT_TRUE(seeds);
  std::istringstream lines(*seeds);
  std::string line;
  int checked = 0;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    unsigned long long seed = 0;
    fields >> name >> seed;
    // Two files keep the test short; the tool itself checks every file it writes.
    if (name != "f3.dat" && name != "s7.dat") continue;
    std::string reason;
    // The name's first letter picks the dice count: f3.dat is thrown with five, s7.dat with six.
    // The empty settings mean the defaults.
    const auto data = recorder::RecordThrow(*table, name[0] == 'f' ? 5 : 6, seed, {}, reason);
    ASSERT_TRUE(data) << name << ": " << reason;
    EXPECT_EQ(data->ToJSON(), core::ReadWholeFile(kSource / "assets/throws" / name).value_or("")) << name;
    ++checked;
  }
  // Without this count the test would pass having compared nothing, for example if f3.dat left the
  // seed list.
  EXPECT_EQ(checked, 2);
}

TEST(ThrowRecorder, RedrawsAThrowThatBreaksARule) {
  std::string error;
  auto table = recorder::ReadTableLayout(kSource / "assets/scenes/UI_Game.json", error);
  ASSERT_TRUE(table) << error;
  recorder::ThrowSettings strict;
  strict.clearance = 20;  // no two dice can rest that far apart on this board
  std::string reason;
  EXPECT_FALSE(recorder::RecordThrow(*table, 6, 1, strict, reason));
  EXPECT_NE(reason.find("lies against"), std::string::npos) << reason;
  // Back to the defaults first, so that the step limit alone can be the reason for the second
  // refusal.
  strict = {};
  strict.max_steps = 10;
  EXPECT_FALSE(recorder::RecordThrow(*table, 6, 1, strict, reason));
  EXPECT_EQ(reason, "still moving after 10 steps");
}

}  // namespace

/*
 * Runs the built program through the shell and judges it from outside, by its exit code and by the
 * image it writes. The fixture gives each test a scratch directory, which is removed afterwards,
 * so no test sees another's files.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/offscreen_screen.h"

namespace {

namespace fs = std::filesystem;

class QuintraProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side apart; tests within one process
    // use the same path in turn.
    dir = fs::path(::testing::TempDir()) / ("quintra_program_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The exit code of the program with these arguments; its output goes to out.txt.
  int Run(const std::string& arguments) const {
    // The shell splits the arguments at spaces, so paths passed in must contain none. Each call
    // overwrites out.txt, leaving the output of the last run only.
    const std::string command = std::string(QUINTRA_PROGRAM) + " " + arguments + " >" + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(QuintraProgram, HeadlessScreenshotWritesWhatWasDrawn) {
  const fs::path shot = dir / "out.png";
  ASSERT_EQ(Run("--headless --screenshot " + shot.string() + " --frames 60 --data-dir " + (dir / "data").string()), 0);
  gfx::SurfacePtr image(IMG_Load(shot.string().c_str()));
  ASSERT_TRUE(image) << IMG_GetError();
  // No size is passed, so this also pins the default frame of 540 by 960.
  EXPECT_EQ(image->w, 540);
  EXPECT_EQ(image->h, 960);
  // Not a blank frame: the corner (table rim) and the middle (felt) differ, and the
  // white title of the main menu (faded in by frame 60) stands in the top band.
  EXPECT_NE(gfx::SurfacePixel(image.get(), 2, 2), gfx::SurfacePixel(image.get(), 270, 700));
  int white = 0;
  for (int y = 100; y < 240; ++y) {
    for (int x = 0; x < 540; ++x) {
      const gfx::Color c = gfx::SurfacePixel(image.get(), x, y);
      white += c.r > 230 && c.g > 230 && c.b > 230;
    }
  }
  // The band has 140 rows of 540 pixels, 75600 in all, so under 3 percent must be nearly white.
  // That proves a title is there without fixing its exact letter shapes.
  EXPECT_GT(white, 2000);
  // The fixture creates only the parent directory, so the program must have made this one.
  EXPECT_TRUE(fs::is_directory(dir / "data"));
}

TEST_F(QuintraProgram, SizeFlagSetsTheFrameSize) {
  const fs::path shot = dir / "small.png";
  ASSERT_EQ(Run("--headless --screenshot " + shot.string() + " --size 270x480 --data-dir " + (dir / "data").string()),
            0);
  gfx::SurfacePtr image(IMG_Load(shot.string().c_str()));
  ASSERT_TRUE(image) << IMG_GetError();
  EXPECT_EQ(image->w, 270);
  EXPECT_EQ(image->h, 480);
}

// Some entries use valid flags in a refused combination: --headless alone fails, while the
// screenshot tests pass it together with --screenshot and succeed.
TEST_F(QuintraProgram, BadArgumentsExitWithTwo) {
  for (const char* arguments : {"--size 0x100", "--size 540", "--size 9000x100", "--size axb", "--frames 0",
                                "--frames many", "--headless", "--no-such-flag", "stray", "--drive", "--realtime",
                                "--headless --drive --frames 5", "--headless --drive --screenshot a.png"}) {
    EXPECT_EQ(Run(arguments), 2) << arguments;
  }
  EXPECT_EQ(Run("--help"), 0);
}

// The arguments are well formed here, so the code is 1 and not the 2 of a bad command line.
TEST_F(QuintraProgram, MissingAssetFolderIsAnError) {
  EXPECT_EQ(Run("--headless --frames 1 --assets-dir " + (dir / "nowhere").string()), 1);
}

}  // namespace

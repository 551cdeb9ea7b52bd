/*
 * Draws through the canvas of an offscreen screen and judges the result by the pixels read back.
 * Single points are probed where the colour can be foretold; areas are counted where the exact
 * shape depends on the font. The pictures come from the build's assets, except in the last test,
 * which writes and copies its own files into a temporary folder and points the canvas there.
 */
#include "platform/gfx/sdl_canvas.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/atomic_file.h"
#include "platform/gfx/picture.h"

#include "tests/gfx/offscreen_fixture.h"
#include "tests/support/log_capture.h"

namespace gfx {
namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kWhite{255, 255, 255, 255};

using CanvasTest = OffscreenTest;

// Clips form a stack: a push narrows the clip in force, and a pop brings the previous one back.
TEST_F(CanvasTest, FillsRectanglesInsideNestedClips) {
  canvas().Clear(kBlack);
  canvas().FillRect({10, 10, 50, 50}, kRed);
  canvas().PushClip({100, 0, 50, 50});
  canvas().FillRect({0, 0, 200, 200}, kGreen);
  canvas().PushClip({0, 100, 50, 50});  // disjoint: nothing left to draw into
  canvas().FillRect({0, 0, 200, 200}, kBlue);
  canvas().PopClip();
  canvas().PushClip({120, 20, 100, 100});  // narrows to 120..150 x 20..50
  canvas().FillRect({0, 0, 200, 200}, kBlue);
  canvas().PopClip();
  canvas().PopClip();
  canvas().FillRect({180, 180, 10, 10}, kWhite);

  EXPECT_EQ(At(30, 30), kRed);
  // This point is in the first clip but left of the narrower one, so the later blue must not reach
  // it.
  EXPECT_EQ(At(105, 5), kGreen);
  EXPECT_EQ(At(130, 30), kBlue);
  // This point is inside the disjoint clip but outside its parent. It stays black only if a push
  // intersects the two clips instead of replacing the old one.
  EXPECT_EQ(At(25, 125), kBlack);
  // One pixel left of the clip that starts at x = 100.
  EXPECT_EQ(At(99, 5), kBlack);
  EXPECT_EQ(At(105, 55), kBlack);
  EXPECT_EQ(At(185, 185), kWhite);  // the clips are gone
}

TEST_F(CanvasTest, BlendsTranslucentColours) {
  canvas().Clear(kWhite);
  // Black at alpha 128 leaves 255 * (1 - 128/255) = 127 of the white; the tolerance of 2 allows
  // for rounding.
  canvas().FillRect({0, 0, 100, 100}, {0, 0, 0, 128});
  EXPECT_TRUE(Near(At(50, 50), {127, 127, 127, 255}, 2)) << int(At(50, 50).r);
}

TEST_F(CanvasTest, DrawsImagesStretchedTintedAndPartlyFilled) {
  EXPECT_EQ(canvas().ImageSize("images/dice_1").w, 256);
  EXPECT_EQ(canvas().ImageSize("images/dice_1").h, 256);
  canvas().Clear(kBlack);
  canvas().DrawImage("images/dice_1", {0, 0, 100, 100}, kWhite);
  EXPECT_TRUE(Dark(At(50, 50)));   // the one pip
  EXPECT_TRUE(Light(At(25, 50)));  // the face around it

  // The tint multiplies each channel: the light face keeps its red, and its green is multiplied by
  // 0.
  canvas().DrawImage("images/dice_1", {100, 0, 100, 100}, kRed);
  const Color tinted = At(125, 50);
  EXPECT_GT(tinted.r, 200);
  EXPECT_LT(tinted.g, 10);

  // The half fill cuts the picture off at x = 50. If it squeezed the picture instead, the pip
  // would land on (25, 150) and that point would be dark.
  canvas().DrawImage("images/dice_1", {0, 100, 100, 100}, kWhite, 0.5f);
  EXPECT_TRUE(Light(At(25, 150)));
  EXPECT_EQ(At(75, 150), kBlack);

  // With a tint alpha of 0 the picture leaves no trace, even where its own pixels are opaque.
  canvas().DrawImage("images/dice_1", {100, 100, 100, 100}, {255, 255, 255, 0});
  EXPECT_EQ(At(125, 150), kBlack);
}

TEST_F(CanvasTest, ALargePictureDrawsTheSameFromItsResampledCopyAndFadesOverWhatLiesBelow) {
  // The table picture, 1080x1920, shrunk into 100x180: tinted, faded and plain.
  canvas().Clear(kBlack);
  canvas().DrawImage("images/table_1", {0, 0, 100, 180}, kWhite);
  // Kept as the reference for the faded drawing further down.
  const Color plain = At(50, 90);
  EXPECT_GT(plain.g, plain.r) << "the green felt";
  canvas().DrawImage("images/table_1", {100, 0, 100, 180}, kRed);
  EXPECT_LT(At(150, 90).g, 5);
  // A white strip over the bottom 20 rows gives the faded and the opaque drawing something that
  // would show through.
  canvas().FillRect({0, 180, 200, 20}, kWhite);
  // The box runs past the bottom of the screen, so only the picture's top 20 rows land on the
  // strip.
  canvas().DrawImage("images/table_1", {0, 180, 100, 180}, {255, 255, 255, 128});
  const Color faded = At(50, 190);
  // At alpha 128 about 127 of the strip's 255 comes through, on top of half the picture's own red.
  EXPECT_GT(faded.r, plain.r + 60) << "half the white below shows through";
  // An opaque picture at full opacity covers what lies below completely.
  canvas().DrawImage("images/table_1", {100, 180, 100, 180}, kWhite);
  // Both points lie 50 pixels right of and 10 below the corner of their drawing, so they show the
  // same spot of the picture.
  EXPECT_TRUE(Near(At(150, 190), At(50, 10), 40));
}

// DrawKept calls the painter when it has no picture for this key and version, and otherwise copies
// the one it kept. The counter in the painter tells the two apart, which the pixels alone could
// not.
TEST_F(CanvasTest, AKeptPictureIsPaintedOnceUntilItsVersionChangesAndCopiedInsideItsBox) {
  int painted = 0;
  // The painter draws on the canvas it is handed, in the same coordinates as the screen: the
  // picture's corner and the box's are both at 20,20.
  const auto paint = [&painted](Canvas& c) {
    ++painted;
    c.DrawImage("images/dice_1", {20, 20, 100, 100}, kWhite);
  };
  for (int frame = 0; frame < 3; ++frame) {
    // The clear wipes the screen each frame, so the picture seen after the loop must come from the
    // last DrawKept call, which did not paint.
    canvas().Clear(kBlack);
    canvas().DrawKept("board", 7, {20, 20, 100, 100}, paint);
  }
  EXPECT_EQ(painted, 1);
  EXPECT_TRUE(Dark(At(70, 70)));   // the pip
  EXPECT_TRUE(Light(At(45, 70)));  // the face
  EXPECT_EQ(At(150, 150), kBlack);
  canvas().Clear(kBlack);
  // The key stays the same; the version alone makes the kept picture out of date.
  canvas().DrawKept("board", 8, {20, 20, 100, 100}, paint);
  EXPECT_EQ(painted, 2) << "a new version paints again";
  // Outside its box nothing is copied, and what lies below shows where the picture is empty.
  canvas().Clear(kRed);
  // The picture was painted over x 20..120 but the box now ends at 70, so (100, 70) must keep the
  // red below.
  canvas().DrawKept("board", 8, {20, 20, 50, 100}, paint);
  EXPECT_TRUE(Light(At(45, 70)));
  EXPECT_EQ(At(100, 70), kRed);
  EXPECT_EQ(At(10, 10), kRed);
}

// The failed load is remembered across DrawImage, DrawTriangles and ImageSize, so four requests
// for one name leave a single log line. Without that a missing picture would log on every frame.
TEST_F(CanvasTest, MissingImageDrawsNothingAndIsLoggedOnce) {
  test_support::LogCapture log;
  canvas().Clear(kBlack);
  canvas().DrawImage("images/no_such_picture", {0, 0, 200, 200}, kWhite);
  canvas().DrawImage("images/no_such_picture", {0, 0, 200, 200}, kWhite);
  const Vertex triangle[3] = {{0, 0, kWhite, 0, 0}, {200, 0, kWhite, 1, 0}, {0, 200, kWhite, 0, 1}};
  // Triangles whose texture is missing must be left out, not drawn in their plain vertex colour:
  // white ones would be found by the count below.
  canvas().DrawTriangles(triangle, 3, "images/no_such_picture");
  EXPECT_EQ(canvas().ImageSize("images/no_such_picture").w, 0);
  EXPECT_EQ(log.CountContaining("images/no_such_picture"), 1);
  EXPECT_EQ(Count({0, 0, 200, 200}, [](Color c) { return c != kBlack; }), 0);
}

TEST_F(CanvasTest, ImagePathsCannotLeaveTheAssetFolder) {
  test_support::LogCapture log;
  canvas().Clear(kBlack);
  canvas().DrawImage("../assets/images/dice_1", {0, 0, 200, 200}, kWhite);
  canvas().DrawImage("/etc/passwd", {0, 0, 200, 200}, kWhite);
  // Each path is refused with its own log line, one for climbing out with dots and one for being
  // absolute.
  EXPECT_EQ(log.CountContaining("rejected"), 2);
  EXPECT_EQ(At(100, 100), kBlack);
}

TEST_F(CanvasTest, SavedPngReadsBackWithTheDrawnColours) {
  // Different colours on the left and right show up a mirrored picture as well as swapped red and
  // blue channels.
  canvas().Clear(kBlue);
  canvas().FillRect({0, 0, 100, 200}, kRed);
  canvas().DrawImage("images/dice_6", {100, 0, 100, 100}, kWhite);
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "canvas_readback.png";
  ASSERT_TRUE(screen->SavePng(file));

  // SurfacePtr owns the loaded surface; IMG_Load returns null on failure, hence the check before
  // it is read.
  SurfacePtr loaded(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(loaded) << IMG_GetError();
  EXPECT_EQ(loaded->w, 200);
  EXPECT_EQ(loaded->h, 200);
  EXPECT_EQ(SurfacePixel(loaded.get(), 50, 50), kRed);
  EXPECT_EQ(SurfacePixel(loaded.get(), 150, 150), kBlue);
  EXPECT_TRUE(Light(SurfacePixel(loaded.get(), 150, 50)));  // between the pip columns
  std::filesystem::remove(file);
}

TEST_F(CanvasTest, TextIsDrawnInsideItsBoxWhereItIsAligned) {
  TextStyle style;
  style.font_size = 24;
  style.color = kWhite;
  // Glyph edges are blended with the black ground, so a pixel counts as text once it is more than
  // half lit.
  const auto white = [](Color c) { return c.r > 128; };
  const Rect box{20, 20, 160, 60};

  canvas().Clear(kBlack);
  style.h_align = HAlign::Left;
  style.v_align = VAlign::Top;
  canvas().DrawText("Quintra", box, style);
  EXPECT_GT(Count(box, white), 50);
  // Equal counts for the whole screen and the box mean that no text pixel lies outside the box.
  EXPECT_EQ(Count({0, 0, 200, 200}, white), Count(box, white));
  // The left half and the top half of the box serve as measures of position: moving the text right
  // and down must lower both counts, whatever the glyph shapes are.
  const int left_half = Count({20, 20, 80, 60}, white);
  const int top_half = Count({20, 20, 160, 30}, white);

  canvas().Clear(kBlack);
  style.h_align = HAlign::Right;
  style.v_align = VAlign::Bottom;
  canvas().DrawText("Quintra", box, style);
  EXPECT_LT(Count({20, 20, 80, 60}, white), left_half);
  EXPECT_LT(Count({20, 20, 160, 30}, white), top_half);
}

TEST_F(CanvasTest, WrappedTextTakesMoreLinesInANarrowBox) {
  TextStyle style;
  style.font_size = 16;
  style.color = kWhite;
  style.v_align = VAlign::Top;
  // Counts the pixel rows that hold any text: each strip is one pixel high, and the comparison
  // turns its count into 0 or 1.
  const auto rows_with_text = [this](const Rect& area) {
    int rows = 0;
    for (int y = 0; y < 200; ++y) rows += Count({area.x, static_cast<float>(y), area.w, 1}, [](Color c) { return c.r > 128; }) > 0;
    return rows;
  };
  canvas().Clear(kBlack);
  canvas().DrawText("five dice three rolls", {0, 0, 60, 200}, style);
  // The whole screen width is searched, not just the box's 60 pixels, so that the unwrapped line
  // is also seen where it runs past the box.
  const int wrapped = rows_with_text({0, 0, 200, 200});
  canvas().Clear(kBlack);
  style.wrap = false;
  canvas().DrawText("five dice three rolls", {0, 0, 60, 200}, style);
  const int single = rows_with_text({0, 0, 200, 200});
  // More than twice the lit rows of one line cannot come from two lines of the same height.
  EXPECT_GT(wrapped, 2 * single);
}

TEST_F(CanvasTest, MeasuredWidthGrowsWithLengthSizeAndWeight) {
  const float short_text = canvas().MeasureText("dice", 20);
  EXPECT_GT(short_text, 0);
  EXPECT_GT(canvas().MeasureText("dice dice", 20), short_text);
  // Glyph widths are rounded and hinted for each size, so double the size need not give exactly
  // double the width.
  EXPECT_GT(canvas().MeasureText("dice", 40), short_text * 1.8f);
  EXPECT_GT(canvas().MeasureText("dice", 20, true), short_text);
  EXPECT_EQ(canvas().MeasureText("", 20), 0);
  EXPECT_EQ(canvas().MeasureText("dice", 0), 0);
}

TEST_F(CanvasTest, CyrillicLettersRenderAsTheirOwnGlyphs) {
  TextStyle style;
  style.font_size = 40;
  style.color = kWhite;
  const Rect box{0, 0, 100, 100};
  // The bits are stored row by row, so two equal masks mean the same drawing at the same place.
  const auto mask = [this] {
    std::vector<bool> bits;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) bits.push_back(At(x, y).r > 128);
    return bits;
  };
  canvas().Clear(kBlack);
  canvas().DrawText("Ж", box, style);
  const auto zhe = mask();
  canvas().Clear(kBlack);
  canvas().DrawText("Ш", box, style);
  const auto sha = mask();
  // Rules out an empty drawing, which would also differ from the other mask.
  EXPECT_GT(std::count(zhe.begin(), zhe.end(), true), 50);
  // A font without the letters would draw the same "missing" box for both.
  EXPECT_NE(zhe, sha);
  EXPECT_GT(canvas().MeasureText("Привет", 20), canvas().MeasureText("При", 20));
}

TEST_F(CanvasTest, DrawsPlainAndTexturedTriangles) {
  canvas().Clear(kBlack);
  // The slanted side runs along x + y = 100, so (20, 20) is inside while (90, 90) is outside,
  // though within the bounding box.
  const Vertex plain[3] = {{0, 0, kGreen, 0, 0}, {100, 0, kGreen, 0, 0}, {0, 100, kGreen, 0, 0}};
  canvas().DrawTriangles(plain, 3, "");
  EXPECT_EQ(At(20, 20), kGreen);
  EXPECT_EQ(At(90, 90), kBlack);

  // Two triangles covering 100..200 x 100..200 with the whole of dice_1.
  const Vertex a{100, 100, kWhite, 0, 0}, b{200, 100, kWhite, 1, 0}, c{200, 200, kWhite, 1, 1}, d{100, 200, kWhite, 0, 1};
  // The two triangles share the side from a to c. The last two vertex values run from 0 to 1
  // across the picture, whatever its size in pixels.
  const Vertex quad[6] = {a, b, c, a, c, d};
  canvas().DrawTriangles(quad, 6, "images/dice_1");
  EXPECT_TRUE(Dark(At(150, 150)));
  EXPECT_TRUE(Light(At(125, 150)));
}

TEST_F(CanvasTest, DownloadedPicturesComeFromTheDataFolderWithinTheCapsOrNotAtAll) {
  namespace fs = std::filesystem;
  const fs::path images = QUINTRA_IMAGE_FIXTURES;
  // The process id keeps test processes that run side by side out of each other's folder.
  const fs::path data = fs::temp_directory_path() / ("quintra-data-images-" + std::to_string(::getpid()));
  fs::create_directories(data / "icons");
  Picture red(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = red.At(x, y);
      // Sets red and alpha alone; the later check for kRed needs green and blue to be 0 from the
      // start.
      p[0] = 255, p[3] = 255;
    }
  }
  ASSERT_TRUE(SavePicturePng(red, data / "icons" / "good.png"));
  // A readable picture one level above the later data root, so its refusal is due to the path and
  // not to a missing file.
  ASSERT_TRUE(SavePicturePng(red, data / "outside.png"));
  fs::copy_file(images / "damaged_trns.png", data / "icons" / "damaged.png");
  fs::copy_file(images / "wide.png", data / "icons" / "wide.png");
  fs::copy_file(images / "largest.png", data / "icons" / "largest.png");
  {
    // A real header in front of more bytes than a download may bring.
    std::string flood = *core::ReadWholeFile(data / "icons" / "good.png");
    // One byte more than 2 MiB. The resize keeps the valid picture at the front and pads with
    // zeros, leaving the length as the ground for refusal.
    flood.resize(2 * 1024 * 1024 + 1, '\0');
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // canvas reads it.
    std::ofstream(data / "icons" / "flood.png", std::ios::binary) << flood;
  }

  // Before the folder is known nothing is read; setting it forgets that answer.
  EXPECT_EQ(canvas().ImageSize("data:icons/good.png").w, 0);
  // The root is the icons folder itself, so the names below go without that prefix.
  canvas().SetDataRoot(data / "icons");
  struct Case {
    const char* path;
    int width;  // 0: refused
  };
  // "sub/../good.png" would lead back to a picture that exists, yet it is refused for its dots.
  // "good" shows that data names need their extension, while asset names are given without one.
  const Case cases[] = {
      {"data:good.png", 4},         {"data:largest.png", 1024}, {"data:damaged.png", 0}, {"data:wide.png", 0},
      {"data:flood.png", 0},        {"data:../outside.png", 0}, {"data:/etc/passwd", 0}, {"data:missing.png", 0},
      {"data:sub/../good.png", 0},  {"data:good", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(canvas().ImageSize(c.path).w, c.width);
  }
  canvas().Clear(kBlack);
  canvas().DrawImage("data:good.png", {0, 0, 100, 200}, kWhite);
  canvas().DrawImage("data:damaged.png", {100, 0, 100, 200}, kWhite);
  EXPECT_EQ(At(50, 100), kRed);
  EXPECT_EQ(At(150, 100), kBlack);
  // With an error code a failed clean-up does not throw, so it cannot fail the test.
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
}  // namespace gfx

/*
 * Gives each test its own 200x200 screen, created before the test body and destroyed with the
 * fixture, so no test sees another's pixels. Tests draw through canvas() and read the result back
 * with At and Count.
 */
#pragma once
// An offscreen screen over the build's assets, and pixel probes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/offscreen_screen.h"

namespace gfx {

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    screen = OffscreenScreen::Create({200, 200}, QUINTRA_TEST_ASSETS, &error);
    // A fatal failure in SetUp keeps the test body from running, so tests may use screen without a
    // null check.
    ASSERT_TRUE(screen) << error;
  }

  Canvas& canvas() { return screen->GetCanvas(); }
  Color At(int x, int y) const { return screen->PixelAt(x, y); }

  // The right and bottom edges are excluded: {20, 20, 160, 60} reads x 20..179 and y 20..79.
  int Count(const Rect& area, const std::function<bool(Color)>& wanted) const {
    int count = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y) {
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x) count += wanted(At(x, y));
    }
    return count;
  }

  std::unique_ptr<OffscreenScreen> screen;
};

inline bool Dark(Color c) { return c.r < 90 && c.g < 90 && c.b < 90; }
inline bool Light(Color c) { return c.r > 200 && c.g > 200 && c.b > 190; }
// The tolerance holds for each channel by itself, alpha included.
inline bool Near(Color a, Color b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

}  // namespace gfx

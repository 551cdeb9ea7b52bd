/*
 * Opens a Window with no display, checks that its size and safe area follow the options, then
 * draws, saves and reads back a frame and passes a queued event to a listener. A second test
 * checks that a size with a zero side is refused with a reason. Both set the driver before
 * Window::Open, because SDL reads the variable when its video part starts.
 */
#include "platform/gfx/window.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gfx/offscreen_screen.h"

namespace gfx {
namespace {

class QuitListener final : public WindowEvents {
 public:
  void OnQuit() override { ++quits; }
  int quits = 0;
};

// SDL's dummy video driver: a real window object with no display behind it.
TEST(Window, OpensDrawsSavesAndReportsEventsWithoutADisplay) {
  // The last argument replaces any driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOptions options;
  options.size = {120, 200};
  options.safe_area = {30, 10, 0, 0};
  std::string error;
  auto window = Window::Open(options, QUINTRA_TEST_ASSETS, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_EQ(window->GetCanvas().PixelSize().w, 120);
  EXPECT_EQ(window->GetCanvas().PixelSize().h, 200);
  EXPECT_EQ(window->SafeArea().top, 30);

  window->GetCanvas().Clear({0, 0, 255, 255});
  window->GetCanvas().FillRect({0, 0, 60, 200}, {255, 0, 0, 255});
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "window_frame.png";
  // Saved before Present, since SDL leaves the back buffer's content undefined once it has been
  // presented.
  ASSERT_TRUE(window->SavePng(file));
  window->Present();
  SurfacePtr saved(IMG_Load(file.string().c_str()));
  ASSERT_TRUE(saved);
  EXPECT_EQ(SurfacePixel(saved.get(), 10, 100), (Color{255, 0, 0, 255}));
  EXPECT_EQ(SurfacePixel(saved.get(), 100, 100), (Color{0, 0, 255, 255}));
  std::filesystem::remove(file);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL copies the event into its queue, from which PollEvents takes it.
  SDL_PushEvent(&quit);
  QuitListener listener;
  window->PollEvents(listener);
  EXPECT_EQ(listener.quits, 1);
}

TEST(Window, RefusesAnEmptySize) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOptions options;
  // One zero side is enough for a refusal.
  options.size = {0, 100};
  std::string error;
  EXPECT_FALSE(Window::Open(options, QUINTRA_TEST_ASSETS, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace gfx

#pragma once
// Where frames go: a window, or an offscreen surface for headless runs. The main loop
// polls events, draws through the canvas, and presents.
#include <filesystem>

#include "platform/gfx/canvas.h"
#include "platform/gfx/window_events.h"

namespace gfx {

// Border strips, in pixels, that the interface keeps free (a phone's notch and bars).
struct Insets {
  float top = 0, bottom = 0, left = 0, right = 0;
};

class Screen {
 public:
  virtual ~Screen() = default;

  virtual Canvas& GetCanvas() = 0;
  virtual Insets SafeArea() const = 0;
  virtual void PollEvents(WindowEvents& sink) = 0;
  // Shows the frame drawn since the last call and starts the next one.
  virtual void Present() = 0;
  // Writes what was drawn since the last Present as a PNG; false (logged) on failure.
  virtual bool SavePng(const std::filesystem::path& file) = 0;
};

}  // namespace gfx

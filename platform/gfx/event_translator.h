#pragma once
// Turns SDL's events into WindowEvents calls. Kept apart from the window so it can be
// fed synthetic events.
#include <SDL.h>

#include "platform/gfx/window_events.h"

namespace gfx {

class EventTranslator {
 public:
  // Mouse positions come in window units; the canvas may have more pixels (high DPI).
  void SetPointerScale(float x, float y) {
    scale_x_ = x;
    scale_y_ = y;
  }
  void Dispatch(const SDL_Event& event, WindowEvents& sink);

 private:
  bool held_ = false;
  bool minimized_ = false;
  float scale_x_ = 1;
  float scale_y_ = 1;
};

}  // namespace gfx

#pragma once
// The frame shown until the game's own scenes are wired in: the table, the title and a
// few dice turning slowly. Time is the frame number, so screenshots repeat exactly.
#include "platform/gfx/canvas.h"
#include "platform/gfx/space3d/dice_renderer.h"

namespace app {

class TitleFrame {
 public:
  void Draw(gfx::Canvas& canvas, int frame) const;

 private:
  gfx::space3d::DiceRenderer dice_;
};

}  // namespace app

#pragma once
// Lines up the node's active children one after another, top to bottom (or left to
// right), each keeping its own height (width), with spacing and padding in reference
// units. Runs before drawing, so children added in a frame are placed in that frame.
#include "platform/engine/behaviour.h"

namespace ui {

class StackLayout : public engine::Clonable<StackLayout> {
 public:
  void Configure(engine::Params& params) override;
  void LateUpdate() override { Arrange(); }
  void Arrange();

  bool horizontal = false;
  float spacing = 0;
  float padding = 0;
};

}  // namespace ui

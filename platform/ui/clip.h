#pragma once
// Clips what the node's children draw, and where they can be touched, to its box.
#include "platform/engine/behaviour.h"
#include "platform/ui/pointer.h"

namespace ui {

class Clip : public engine::Clonable<Clip>, public Clipper {
 public:
  void Draw(engine::DrawContext& ctx) override { ctx.canvas.PushClip(ctx.rect); }
  void DrawAfterChildren(engine::DrawContext& ctx) override { ctx.canvas.PopClip(); }
};

}  // namespace ui

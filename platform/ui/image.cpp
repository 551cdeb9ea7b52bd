/*
 * Paints a panel as a stretched image or, without one, a flat rectangle, showing just the left
 * share given by the fill amount.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/engine/params.h"

namespace ui {

void Image::SetFillAmount(float fill) { fill_ = std::clamp(fill, 0.0f, 1.0f); }

void Image::Configure(engine::Params& params) {
  ConfigureGraphic(params, true);
  sprite_ = params.String("image", "");
  SetFillAmount(params.Float("fill", 1.0f));
}

void Image::Draw(engine::DrawContext& ctx) {
  const gfx::Color c = DrawColor(ctx);
  if (c.a == 0 || fill_ <= 0) return;
  if (sprite_.empty()) {
    gfx::Rect r = ctx.rect;
    // Narrowing the box applies the fill: 200 pixels at 0.25 paint the left 50.
    r.w *= fill_;
    ctx.canvas.FillRect(r, c);
  } else {
    ctx.canvas.DrawImage(sprite_, ctx.rect, c, fill_);
  }
}

}  // namespace ui

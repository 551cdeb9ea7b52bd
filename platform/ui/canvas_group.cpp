/*
 * Keeps the group's opacity within 0 to 1 and presents it as the alpha of a white colour, so
 * setting a colour changes only the opacity.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/params.h"

namespace ui {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

gfx::Color CanvasGroup::color() const {
  // An opacity of 0.5 gives 127.5, rounded to 128.
  return {255, 255, 255, static_cast<uint8_t>(std::lround(alpha_ * 255.0f))};
}

void CanvasGroup::SetColor(gfx::Color color) { SetAlpha(static_cast<float>(color.a) / 255.0f); }

void CanvasGroup::Configure(engine::Params& params) {
  SetAlpha(params.Float("alpha", 1.0f));
  interactable_ = params.Bool("interactable", true);
  blocks_touches_ = params.Bool("blocks_touches", true);
}

}  // namespace ui

/*
 * Holds colour and opacity apart and combines them with the tint and the enclosing opacity when
 * drawing. alpha_ is the opacity that counts; the alpha inside rgb_ is replaced whenever a colour
 * is read.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/params.h"

namespace ui {

void Graphic::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

gfx::Color Graphic::color() const {
  gfx::Color c = rgb_;
  c.a = static_cast<uint8_t>(std::lround(alpha_ * 255.0f));
  return c;
}

void Graphic::SetColor(gfx::Color color) {
  rgb_ = color;
  alpha_ = static_cast<float>(color.a) / 255.0f;
}

gfx::Color Graphic::DrawColor(const engine::DrawContext& ctx) const {
  // Adding 127 rounds to nearest: 100 x 130 gives 51, where plain division gives 50. A tint of 255
  // changes nothing.
  auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
  gfx::Color c{mul(rgb_.r, tint_.r), mul(rgb_.g, tint_.g), mul(rgb_.b, tint_.b), 255};
  const float a = alpha_ * static_cast<float>(tint_.a) / 255.0f * ctx.alpha;
  c.a = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  return c;
}

void Graphic::ConfigureGraphic(engine::Params& params, bool raycast_default) {
  SetColor(params.Color("color", color()));
  // Read after the colour, so an explicit "alpha" overrides the colour's own.
  if (params.Has("alpha")) SetAlpha(params.Float("alpha", alpha_));
  raycast_target_ = params.Bool("raycast", raycast_default);
}

}  // namespace ui

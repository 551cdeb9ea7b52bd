#pragma once
// What a behaviour's Draw gets: the canvas, its node's box in window pixels, and the
// opacity that the groups above it multiply in.
#include "platform/gfx/canvas.h"

namespace engine {

class Node;

struct DrawContext {
  gfx::Canvas& canvas;
  const Node& node;
  gfx::Rect rect;        // the node's box in window pixels
  float alpha = 1.0f;    // product of the enclosing groups' opacities; a behaviour may change it for the children
  float pixels_per_unit = 1.0f;  // window pixels per reference unit

  gfx::Color Fade(gfx::Color c) const {
    const float a = static_cast<float>(c.a) * alpha;
    c.a = static_cast<uint8_t>(a < 0 ? 0 : a > 255 ? 255 : a + 0.5f);
    return c;
  }
};

}  // namespace engine

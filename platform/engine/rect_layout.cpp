/*
 * Turns anchors and offsets into a concrete box, and maps points and boxes through a scale and
 * shift. Each edge is the parent's origin plus anchor times parent extent plus offset, so a resize
 * only has to touch the offsets.
 */
#include "platform/engine/rect_layout.h"

#include <cmath>

namespace engine {

RectLayout RectLayout::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
  RectLayout r;
  r.anchor_min = r.anchor_max = anchor;
  r.pivot = pivot;
  // Position (10, 0), size (100, 40) and a centred pivot give offsets (-40, -20) and (60, 20).
  r.offset_min = position - size * pivot;
  r.offset_max = r.offset_min + size;
  return r;
}

gfx::Rect RectLayout::Place(const gfx::Rect& parent) const {
  const float left = parent.x + anchor_min.x * parent.w + offset_min.x;
  const float top = parent.y + anchor_min.y * parent.h + offset_min.y;
  const float right = parent.x + anchor_max.x * parent.w + offset_max.x;
  const float bottom = parent.y + anchor_max.y * parent.h + offset_max.y;
  return {left, top, right - left, bottom - top};
}

glm::vec2 RectLayout::Size(glm::vec2 parent_size) const {
  return (anchor_max - anchor_min) * parent_size + offset_max - offset_min;
}

void RectLayout::SetSize(glm::vec2 size, glm::vec2 parent_size) {
  const glm::vec2 old = Size(parent_size);
  const glm::vec2 delta = size - old;
  // Growing a width by 20 with pivot 0.25 moves the left edge by -5 and the right by +15.
  offset_min -= delta * pivot;
  offset_max += delta * (glm::vec2(1.0f) - pivot);
}

gfx::Rect Affine2::Apply(const gfx::Rect& r) const {
  const glm::vec2 a = Apply(glm::vec2(r.x, r.y));
  const glm::vec2 b = Apply(glm::vec2(r.x + r.w, r.y + r.h));
  // A negative scale swaps the corners; this keeps width and height non-negative.
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

glm::vec2 Affine2::Inverse(glm::vec2 p) const {
  glm::vec2 out = p - offset;
  // A zero scale cannot be undone, so that axis yields 0.
  out.x = scale.x != 0.0f ? out.x / scale.x : 0.0f;
  out.y = scale.y != 0.0f ? out.y / scale.y : 0.0f;
  return out;
}

}  // namespace engine

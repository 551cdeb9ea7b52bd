#pragma once
// Where an interface node sits inside its parent's rectangle. Coordinates are in the
// reference space (1080 x 1920 for a full portrait screen), origin top left, y down.
// Anchors are fractions of the parent rectangle (0,0 top left, 1,1 bottom right); the
// offsets are added to the anchored corners in reference units. Equal anchors give a
// fixed-size box at a point; anchors 0 and 1 stretch with the parent. The pivot (a
// fraction of the node's own box) is the point it scales about.
#include <glm/glm.hpp>

#include "platform/gfx/canvas.h"

namespace engine {

struct RectLayout {
  glm::vec2 anchor_min{0.0f, 0.0f};
  glm::vec2 anchor_max{1.0f, 1.0f};
  glm::vec2 offset_min{0.0f, 0.0f};
  glm::vec2 offset_max{0.0f, 0.0f};
  glm::vec2 pivot{0.5f, 0.5f};

  // A box of a given size whose pivot sits at `position` from the anchor point.
  static RectLayout At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
  static RectLayout Stretch() { return {}; }

  // The box inside `parent`, before the node's own shift and scale.
  gfx::Rect Place(const gfx::Rect& parent) const;

  // Size of the box in a parent of the given size.
  glm::vec2 Size(glm::vec2 parent_size) const;
  // Keeps the anchors and the pivot's place, changes the size.
  void SetSize(glm::vec2 size, glm::vec2 parent_size);
};

// A 2D mapping p -> p * scale + offset, which is all that interface transforms compose to.
struct Affine2 {
  glm::vec2 scale{1.0f, 1.0f};
  glm::vec2 offset{0.0f, 0.0f};

  glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
  gfx::Rect Apply(const gfx::Rect& r) const;
  glm::vec2 Inverse(glm::vec2 p) const;
  Affine2 Then(const Affine2& outer) const { return {scale * outer.scale, offset * outer.scale + outer.offset}; }
};

}  // namespace engine

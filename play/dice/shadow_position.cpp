/*
 * Moves a flat shadow piece under the object it belongs to and sets its visibility and opacity,
 * once at start and then on each late update.
 */
#include "play/dice/shadow_position.h"

#include <algorithm>

#include "platform/engine/params.h"
#include "platform/view3d/table_view.h"

void ShadowPosition::Configure(engine::Params& params) { object_ = engine::NodeRef(params.NodeAt("schattenObject")); }

void ShadowPosition::Follow() {
  engine::Node* object = object_.Get();
  view3d::FlatPiece* piece = node().Get<view3d::FlatPiece>();
  if (!piece) return;
  piece->shown = object && object->ActiveInHierarchy();
  if (!piece->shown) return;
  const glm::vec3 at = object->WorldPosition();
  // The object's height when it is first seen active counts as zero lift from then on.
  if (!measured_) {
    rest_height_ = at.y;
    measured_ = true;
  }
  glm::vec3 p = node().WorldPosition();
  p.x = at.x;
  p.z = at.z;
  node().SetWorldPosition(p);
  // Higher up the shadow is fainter.
  const float lift = std::clamp((at.y - rest_height_) / 4.0f, 0.0f, 0.8f);
  // Two units up gives lift 0.5 and alpha 127; from 3.2 units on the lift stays at 0.8, so about a
  // fifth of the opacity remains.
  piece->tint.a = static_cast<uint8_t>(255.0f * (1.0f - lift));
}

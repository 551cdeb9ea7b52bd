/*
 * Finds where a ray enters a turned box, and which of many boxes it enters first. RaycastNearest
 * filters colliders by layer, then by the distance IntersectRay returns, which is in world units
 * as long as the ray's direction has unit length.
 */
#include "platform/gfx/space3d/ray_cast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gfx::space3d {

std::optional<float> IntersectRay(const Ray& ray, const OrientedBox& box) {
  // In the box's own axes the box is axis-aligned: the slab test.
  const glm::quat to_local = glm::conjugate(box.rotation);
  const glm::vec3 origin = to_local * (ray.origin - box.center);
  const glm::vec3 direction = to_local * ray.direction;
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float half = box.half_extents[axis];
    // A ray parallel to this pair of faces never crosses them, so it misses if it starts outside
    // them; otherwise this axis sets no limit, and the division by nearly zero is avoided.
    if (std::abs(direction[axis]) < 1e-8f) {
      if (std::abs(origin[axis]) > half) return std::nullopt;
      continue;
    }
    float t0 = (-half - origin[axis]) / direction[axis];
    float t1 = (half - origin[axis]) / direction[axis];
    // A negative direction meets the far face first: half 0.5, origin 3 and direction -1 give 3.5
    // and 2.5, swapped to enter at 2.5.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  if (enter < 0) return std::nullopt;
  return enter;
}

std::optional<RaycastHit> RaycastNearest(const Ray& ray, std::span<const Collider> colliders, float max_distance,
                                         uint32_t layer_mask) {
  std::optional<RaycastHit> nearest;
  for (const Collider& collider : colliders) {
    if ((LayerBit(collider.layer) & layer_mask) == 0) continue;
    const std::optional<float> distance = IntersectRay(ray, collider.box);
    if (!distance || *distance > max_distance) continue;
    // At equal distances the earlier collider wins. The hit points into the caller's span, so it
    // is valid only while those colliders stay in place.
    if (!nearest || *distance < nearest->distance) nearest = RaycastHit{*distance, ray.At(*distance), &collider};
  }
  return nearest;
}

}  // namespace gfx::space3d

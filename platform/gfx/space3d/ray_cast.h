#pragma once
// Rays against oriented boxes: what a tap on the 3D view touches.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/gfx/space3d/camera.h"

namespace gfx::space3d {

struct OrientedBox {
  glm::vec3 center{0.0f};
  glm::vec3 half_extents{0.5f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Distance along the ray to where it enters the box; nothing when it misses or starts
// inside (the box's surface is then behind it).
std::optional<float> IntersectRay(const Ray& ray, const OrientedBox& box);

// Layers 0..31; a mask selects layers by bit.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

struct Collider {
  OrientedBox box;
  int layer = 0;
  std::string tag;
  int id = 0;  // the owner's handle, handed back in hits
};

struct RaycastHit {
  float distance = 0;
  glm::vec3 point{0.0f};
  const Collider* collider = nullptr;
};

// The nearest collider on the mask's layers that the ray enters within max_distance.
std::optional<RaycastHit> RaycastNearest(const Ray& ray, std::span<const Collider> colliders, float max_distance,
                                         uint32_t layer_mask = kAllLayers);

}  // namespace gfx::space3d

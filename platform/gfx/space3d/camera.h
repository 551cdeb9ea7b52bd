#pragma once
// A perspective camera over a viewport of the canvas. Right-handed world, +Y up; the
// camera looks along its local -Z with its local +Y up. Lengths are world units.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

#include "platform/gfx/canvas.h"

namespace gfx::space3d {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
  glm::vec3 At(float distance) const { return origin + direction * distance; }
};

struct ScreenPoint {
  float x = 0, y = 0;  // canvas pixels
  float depth = 0;     // distance in front of the camera, along its view direction
};

class Camera {
 public:
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fov_y_degrees = 60.0f;  // vertical field of view
  float near_plane = 0.05f;
  float far_plane = 100.0f;
  Rect viewport{0, 0, 540, 960};

  glm::vec3 Forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // Where a world point appears; nothing for a point at or behind the near plane.
  std::optional<ScreenPoint> WorldToScreen(const glm::vec3& world) const;
  // The ray from the camera through a canvas pixel.
  Ray ScreenPointToRay(float x, float y) const;
};

}  // namespace gfx::space3d

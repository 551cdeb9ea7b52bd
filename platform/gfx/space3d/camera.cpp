/*
 * Converts between world space and canvas pixels. WorldToScreen multiplies by the view and
 * projection matrices and maps the result into the viewport; ScreenPointToRay runs the same path
 * backwards through the inverse matrix.
 */
#include "platform/gfx/space3d/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace gfx::space3d {

// The inverse of the camera's placement: move the camera to the origin, then turn back. The
// conjugate equals the inverse only for a unit quaternion, so rotation must stay normalised.
glm::mat4 Camera::ViewMatrix() const {
  return glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = viewport.h > 0 ? viewport.w / viewport.h : 1.0f;
  const float fov = glm::radians(std::clamp(fov_y_degrees, 1.0f, 179.0f));
  return glm::perspective(fov, aspect, near_plane, far_plane);
}

std::optional<ScreenPoint> Camera::WorldToScreen(const glm::vec3& world) const {
  const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1.0f);
  // clip.w is the distance in front of the camera.
  if (clip.w < near_plane) return std::nullopt;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // Y is flipped because it grows upwards in NDC and downwards on the canvas; NDC (0, 0) in the
  // default viewport lands at (270, 480).
  return ScreenPoint{viewport.x + (ndc.x + 1.0f) * 0.5f * viewport.w, viewport.y + (1.0f - ndc.y) * 0.5f * viewport.h,
                     clip.w};
}

Ray Camera::ScreenPointToRay(float x, float y) const {
  const float ndc_x = viewport.w > 0 ? (x - viewport.x) / viewport.w * 2.0f - 1.0f : 0.0f;
  const float ndc_y = viewport.h > 0 ? 1.0f - (y - viewport.y) / viewport.h * 2.0f : 0.0f;
  // The point at that pixel on the far plane, back in world space.
  const glm::vec4 far_point = glm::inverse(ProjectionMatrix() * ViewMatrix()) * glm::vec4(ndc_x, ndc_y, 1.0f, 1.0f);
  return Ray{position, glm::normalize(glm::vec3(far_point) / far_point.w - position)};
}

}  // namespace gfx::space3d

/*
 * Converts between Euler angles and quaternions and builds a node's local matrix, with both
 * conversions sharing one turning order.
 */
#include "platform/engine/transform.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  float x = 0, y = 0, z = 0;
  // Angles come out in the order Y, X, Z, hence y before x in the arguments.
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  // -180 and 180 are the same turn; report one of them.
  for (int i = 0; i < 3; ++i) {
    if (deg[i] <= -180.0f + 1e-4f) deg[i] += 360.0f;
  }
  return deg;
}

// Points are scaled first, then rotated, then moved.
glm::mat4 Transform::Matrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m *= glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

}  // namespace engine

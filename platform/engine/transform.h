#pragma once
// The local pose of a node: position, rotation and scale relative to its parent.
// 3D nodes use all of it; interface nodes use position x, y as a shift in reference
// units and scale x, y about their pivot (rotation does not apply to them).
//
// Euler angles are in degrees and turn first about Z, then about X, then about Y, all
// about the fixed parent axes: q = Ry * Rx * Rz. Reading angles back gives x in
// [-90, 90] and y, z in (-180, 180].
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  glm::vec3 euler() const { return EulerFromQuat(rotation); }
  void SetEuler(const glm::vec3& degrees) { rotation = QuatFromEuler(degrees); }
  glm::mat4 Matrix() const;
};

}  // namespace engine

#pragma once
// The die model: a unit cube (edge 1, centred on its origin) whose faces at rest are
// 1 up (+Y), 6 down, 2 left (-X), 5 right (+X), 3 back (+Z) and 4 front (-Z, the
// forward direction); opposite faces sum to 7.
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gfx::space3d {

struct DieFace {
  int pips = 1;
  glm::vec3 normal{0.0f};  // outward, model axes
  glm::vec3 up{0.0f};      // where the top of the face image points, model axes
};

const std::array<DieFace, 6>& DieFaces();

// The face whose outward normal, turned by rotation, points most along direction.
int FaceTowards(const glm::quat& rotation, const glm::vec3& direction);

}  // namespace gfx::space3d

/*
 * Holds the table of the die's six faces and searches it for the face that a rotation turns
 * closest to a given direction.
 */
#include "platform/gfx/space3d/die_faces.h"

namespace gfx::space3d {

const std::array<DieFace, 6>& DieFaces() {
  static const std::array<DieFace, 6> faces{{
      {1, {0, 1, 0}, {0, 0, -1}},
      {2, {-1, 0, 0}, {0, 1, 0}},
      {3, {0, 0, 1}, {0, 1, 0}},
      {4, {0, 0, -1}, {0, 1, 0}},
      {5, {1, 0, 0}, {0, 1, 0}},
      {6, {0, -1, 0}, {0, 0, 1}},
  }};
  return faces;
}

int FaceTowards(const glm::quat& rotation, const glm::vec3& direction) {
  int best = 1;
  // Lower than any dot product of unit vectors, so the first face is taken at once; on a tie the
  // earlier face stays. A zero direction cannot be normalised and must not be passed.
  float best_dot = -2.0f;
  const glm::vec3 wanted = glm::normalize(direction);
  for (const DieFace& face : DieFaces()) {
    const float d = glm::dot(rotation * face.normal, wanted);
    if (d > best_dot) {
      best_dot = d;
      best = face.pips;
    }
  }
  return best;
}

}  // namespace gfx::space3d

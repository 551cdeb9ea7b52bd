/*
 * Turns dice into a list of visible, lit faces, sorts that list and draws it through the canvas.
 * Draw gathers faces from all dice first, because with no depth buffer the drawing order alone
 * decides what covers what. ProjectQuad then makes the triangles for each face.
 */
#include "platform/gfx/space3d/dice_renderer.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/space3d/die_faces.h"
#include "platform/gfx/space3d/world_quad.h"

namespace gfx::space3d {
namespace {

struct VisibleFace {
  float die_depth;
  float face_depth;
  int pips;
  WorldQuad quad;
  Color color;
};

// Adding 0.5 before the cast rounds to nearest, and the clamp keeps bright light from wrapping
// past 255: 200 at 0.55 gives 110, 200 at 1.5 gives 255.
uint8_t Scale(uint8_t channel, float factor) {
  return static_cast<uint8_t>(std::clamp(static_cast<float>(channel) * factor + 0.5f, 0.0f, 255.0f));
}

}  // namespace

void DiceRenderer::Draw(Canvas& canvas, const Camera& camera, std::span<const DieInstance> dice) const {
  const glm::vec3 towards_light = -glm::normalize(style_.light_direction);
  const glm::vec3 forward = camera.Forward();
  std::vector<VisibleFace> faces;
  for (const DieInstance& die : dice) {
    const glm::vec3 center = glm::vec3(die.world * glm::vec4(0, 0, 0, 1));
    const float die_depth = glm::dot(center - camera.position, forward);
    const glm::mat3 turn = glm::mat3(die.world);
    // The inverse transpose keeps normals at right angles to their faces even when world scales
    // the axes unevenly. It needs an invertible matrix, so no axis may be scaled to zero.
    const glm::mat3 normal_turn = glm::transpose(glm::inverse(turn));
    for (const DieFace& face : DieFaces()) {
      const glm::vec3 middle = glm::vec3(die.world * glm::vec4(face.normal * 0.5f, 1));
      const glm::vec3 normal = glm::normalize(normal_turn * face.normal);
      // Tested from the face's middle rather than against the view direction, since under
      // perspective a face off to the side can be visible at another angle.
      if (glm::dot(normal, camera.position - middle) <= 0) continue;
      // right x up = outward normal, so the image reads unmirrored from outside.
      const glm::vec3 right = glm::cross(face.up, face.normal) * 0.5f;
      const glm::vec3 up = face.up * 0.5f;
      const glm::vec3 n = face.normal * 0.5f;
      const auto world = [&die](const glm::vec3& p) { return glm::vec3(die.world * glm::vec4(p, 1)); };
      const WorldQuad quad{world(n - right + up), world(n + right + up), world(n + right - up), world(n - right - up)};
      // With the default style a face turned straight to the light gets 0.55 + 0.45 = 1, and one
      // turned away keeps 0.55.
      const float light = style_.ambient + style_.diffuse * std::max(0.0f, glm::dot(normal, towards_light));
      const Color color{Scale(die.tint.r, light), Scale(die.tint.g, light), Scale(die.tint.b, light), die.tint.a};
      faces.push_back({die_depth, glm::dot(middle - camera.position, forward), face.pips, quad, color});
    }
  }
  std::stable_sort(faces.begin(), faces.end(), [](const VisibleFace& a, const VisibleFace& b) {
    // Comparing whole dice first keeps the faces of one die together, unless two dice lie at equal
    // depth.
    if (a.die_depth != b.die_depth) return a.die_depth > b.die_depth;
    return a.face_depth > b.face_depth;
  });
  std::vector<Vertex> vertices;
  for (const VisibleFace& face : faces) {
    vertices.clear();
    // A face that reaches the near plane is left out whole.
    if (!ProjectQuad(camera, face.quad, face.color, style_.subdivisions, vertices)) continue;
    canvas.DrawTriangles(vertices.data(), static_cast<int>(vertices.size()),
                         style_.face_image_prefix + std::to_string(face.pips));
  }
}

}  // namespace gfx::space3d

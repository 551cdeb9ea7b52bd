/*
 * Turns a flat quad in the world into textured canvas triangles by projecting a grid of points on
 * it. The canvas gets no depth with its vertices, so the image is stretched evenly within a
 * triangle; a finer grid follows the perspective more closely.
 */
#include "platform/gfx/space3d/world_quad.h"

#include <algorithm>

namespace gfx::space3d {

bool ProjectQuad(const Camera& camera, const WorldQuad& quad, Color color, int subdivisions,
                 std::vector<Vertex>& out) {
  // With n = 3 the grid has 16 points and yields 9 cells, 18 triangles and 54 vertices.
  const int n = std::clamp(subdivisions, 1, 32);
  std::vector<Vertex> grid;
  grid.reserve(static_cast<size_t>((n + 1) * (n + 1)));
  for (int row = 0; row <= n; ++row) {
    const float t = static_cast<float>(row) / static_cast<float>(n);
    const glm::vec3 left = glm::mix(quad.top_left, quad.bottom_left, t);
    const glm::vec3 right = glm::mix(quad.top_right, quad.bottom_right, t);
    for (int col = 0; col <= n; ++col) {
      const float s = static_cast<float>(col) / static_cast<float>(n);
      const std::optional<ScreenPoint> p = camera.WorldToScreen(glm::mix(left, right, s));
      // One point too near the camera rejects the whole quad; out has not been touched yet, so the
      // caller's vertices stay as they were.
      if (!p) return false;
      grid.push_back(Vertex{p->x, p->y, color, s, t});
    }
  }
  const auto at = [&grid, n](int row, int col) { return grid[static_cast<size_t>(row * (n + 1) + col)]; };
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      // Two triangles per cell, sharing the diagonal from top left to bottom right.
      out.insert(out.end(), {at(row, col), at(row, col + 1), at(row + 1, col + 1)});
      out.insert(out.end(), {at(row, col), at(row + 1, col + 1), at(row + 1, col)});
    }
  }
  return true;
}

void DrawWorldQuad(Canvas& canvas, const Camera& camera, const WorldQuad& quad, std::string_view resource_path,
                   Color tint, int subdivisions) {
  std::vector<Vertex> vertices;
  if (ProjectQuad(camera, quad, tint, subdivisions, vertices)) {
    canvas.DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), resource_path);
  }
}

}  // namespace gfx::space3d

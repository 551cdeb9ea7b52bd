#pragma once
// Flat four-cornered pieces of the 3D view (the table, shadows, markers, die faces),
// projected through the camera and drawn as textured triangles.
#include <string_view>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/space3d/camera.h"

namespace gfx::space3d {

// A parallelogram in world space; the image's top left lies at top_left.
struct WorldQuad {
  glm::vec3 top_left{0.0f}, top_right{0.0f}, bottom_right{0.0f}, bottom_left{0.0f};
};

// Appends the quad split into subdivisions x subdivisions cells, two triangles each:
// SDL maps textures without perspective, and small cells hide that. Appends nothing
// and answers false when a corner lies behind the camera's near plane.
bool ProjectQuad(const Camera& camera, const WorldQuad& quad, Color color, int subdivisions,
                 std::vector<Vertex>& out);

void DrawWorldQuad(Canvas& canvas, const Camera& camera, const WorldQuad& quad, std::string_view resource_path,
                   Color tint, int subdivisions = 4);

}  // namespace gfx::space3d

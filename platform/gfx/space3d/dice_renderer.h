#pragma once
// Dice as shaded, textured cubes. Each face shows the image "<prefix><pips>", lit by one
// directional light; faces turned away are skipped and the rest are drawn back to
// front (farther dice first, then farther faces), so nearer dice cover farther ones.
#include <span>
#include <string>

#include "platform/gfx/canvas.h"
#include "platform/gfx/space3d/camera.h"

namespace gfx::space3d {

struct DieInstance {
  glm::mat4 world{1.0f};  // places, turns and scales the unit die model
  Color tint{};           // multiplies the face images
};

struct DiceStyle {
  std::string face_image_prefix = "images/dice_";
  glm::vec3 light_direction{-0.35f, -1.0f, -0.45f};  // the way the light travels
  float ambient = 0.55f;
  float diffuse = 0.45f;
  int subdivisions = 3;
};

class DiceRenderer {
 public:
  explicit DiceRenderer(DiceStyle style = {}) : style_(std::move(style)) {}

  void Draw(Canvas& canvas, const Camera& camera, std::span<const DieInstance> dice) const;

 private:
  DiceStyle style_;
};

}  // namespace gfx::space3d

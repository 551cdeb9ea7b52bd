#pragma once
// The 3D table inside the interface: a camera node, dice nodes drawn as textured cubes,
// box colliders that taps can hit, and the view that draws them where it sits in the
// interface's draw order (usually first, under the score card). Dice and colliders take
// their pose from their nodes' world transforms.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "platform/gfx/space3d/camera.h"
#include "platform/gfx/space3d/dice_renderer.h"
#include "platform/gfx/space3d/ray_cast.h"
#include "platform/gfx/space3d/world_quad.h"

namespace engine {
class Engine;
}

namespace view3d {

// Looks along its node's local -Z, +Y up.
class Camera3D : public engine::Clonable<Camera3D> {
 public:
  float fov_y_degrees = 60;
  float near_plane = 0.05f;
  float far_plane = 100;

  gfx::space3d::Camera CameraFor(const gfx::Rect& viewport) const;
  void Configure(engine::Params& params) override;
};

// A die: the unit die model placed by its node (scale = edge length).
class Die : public engine::Clonable<Die> {
 public:
  gfx::Color tint{255, 255, 255, 255};
  void Configure(engine::Params& params) override;
};

// A flat textured piece lying in its node's local XZ plane (facing +Y), drawn under
// the dice: the board, shadows, keep-slot markers. The image's top edge lies towards -Z.
class FlatPiece : public engine::Clonable<FlatPiece> {
 public:
  std::string image;
  glm::vec2 size{1.0f};  // along local X and Z
  gfx::Color tint{255, 255, 255, 255};
  int cells = 4;         // per side, to hide the affine texture mapping
  bool shown = true;
  bool still = false;    // never moves: painted once and kept while the camera stays

  gfx::space3d::WorldQuad Quad() const;
  void Configure(engine::Params& params) override;
};

// A box that ray casts from taps can hit; layers and tags are the node's.
class BoxCollider : public engine::Clonable<BoxCollider> {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  gfx::space3d::OrientedBox WorldBox() const;
  void Configure(engine::Params& params) override;
};

// Draws the flat pieces, then the dice, of the loaded scenes through a camera into its
// node's box. A view may draw only the still pieces (the board, under an interface) or
// only what moves (shadows, markers and dice, above it).
class TableView : public engine::Clonable<TableView> {
 public:
  enum class Part { All, Still, Moving };

  void Configure(engine::Params& params) override;
  void Draw(engine::DrawContext& ctx) override;

  // The camera it draws through (the "camera" node, else the first one loaded), or null.
  const Camera3D* camera() const;
  gfx::space3d::Camera ViewCamera() const;

 private:
  engine::NodeRef camera_;
  Part part_ = Part::All;
  gfx::space3d::DiceStyle style_;
  std::vector<gfx::space3d::DieInstance> dice_;     // reused from frame to frame
  std::vector<gfx::Vertex> vertices_;
};

struct Hit {
  engine::Node* node = nullptr;
  float distance = 0;
  glm::vec3 point{0.0f};
};

// The nearest collider on the mask's layers under a window pixel, as the first active
// table view's camera sees it; nothing when there is no view or nothing is hit.
std::optional<Hit> Raycast(const engine::Engine& engine, glm::vec2 pixel, float max_distance,
                           uint32_t layer_mask = gfx::space3d::kAllLayers);

// Registers "camera3d", "die", "flat_piece", "box_collider" and "table_view".
void Install(engine::Engine& engine);

}  // namespace view3d

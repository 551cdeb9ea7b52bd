/*
 * Turns node poses into cameras, quads and boxes, paints them, and finds the collider under a
 * pixel. Draw looks up the camera and pieces on each call, then paints in layers: still pieces
 * through a picture kept under a hash, moving pieces, and the dice last. Raycast takes the first
 * table view found and that view's camera, and builds its collider list anew on each call. The
 * component types must be registered through Install before templates can name them.
 */
#include "platform/view3d/table_view.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/hash.h"
#include "platform/engine/params.h"

namespace view3d {

gfx::space3d::Camera Camera3D::CameraFor(const gfx::Rect& viewport) const {
  gfx::space3d::Camera c;
  c.position = node().WorldPosition();
  c.rotation = node().WorldRotation();
  c.fov_y_degrees = fov_y_degrees;
  c.near_plane = near_plane;
  c.far_plane = far_plane;
  c.viewport = viewport;
  return c;
}

void Camera3D::Configure(engine::Params& params) {
  // The present value is passed as the fallback, so a key that is left out keeps the field's
  // default.
  fov_y_degrees = params.Float("fov", fov_y_degrees);
  near_plane = params.Float("near", near_plane);
  far_plane = params.Float("far", far_plane);
}

void Die::Configure(engine::Params& params) { tint = params.Color("tint", tint); }

gfx::space3d::WorldQuad FlatPiece::Quad() const {
  // Corners run from the image's top left through top right and bottom right to bottom left. With
  // a size of 2 by 1, at(-1, -1) is the local point (-1, 0, -0.5).
  const glm::mat4 world = node().WorldMatrix();
  const auto at = [&world, this](float x, float z) {
    return glm::vec3(world * glm::vec4(x * size.x * 0.5f, 0.0f, z * size.y * 0.5f, 1.0f));
  };
  return {at(-1, -1), at(1, -1), at(1, 1), at(-1, 1)};
}

void FlatPiece::Configure(engine::Params& params) {
  image = params.String("image", image);
  size = params.Vec2("size", size);
  tint = params.Color("tint", tint);
  cells = params.Int("cells", cells);
  still = params.Bool("static", still);
}

gfx::space3d::OrientedBox BoxCollider::WorldBox() const {
  const glm::mat4 world = node().WorldMatrix();
  // The length of each matrix column is the scale along that axis; the rotation is passed
  // separately. The box takes half extents: a size of 1 under a scale of 2 gives 1 * 0.5 * 2 = 1.
  const glm::vec3 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2])));
  return {glm::vec3(world * glm::vec4(center, 1.0f)), size * 0.5f * scale, node().WorldRotation()};
}

void BoxCollider::Configure(engine::Params& params) {
  center = params.Vec3("center", center);
  size = params.Vec3("size", size);
}

void TableView::Configure(engine::Params& params) {
  if (engine::Node* c = params.NodeAt("camera")) {
    if (!c->Get<Camera3D>()) params.Error("camera", "\"" + c->name() + "\" has no camera3d");
    camera_ = engine::NodeRef(c);
  }
  style_.face_image_prefix = params.String("face_prefix", style_.face_image_prefix);
  const std::string part = params.String("part", "all");
  if (part == "still") {
    part_ = Part::Still;
  } else if (part == "moving") {
    part_ = Part::Moving;
  } else if (part != "all") {
    params.Error("part", "must be \"all\", \"still\" or \"moving\"");
  }
}

const Camera3D* TableView::camera() const {
  // A node that was set wins even when it has no Camera3D: the result is then null, and no other
  // camera is searched for.
  if (engine::Node* n = camera_.Get()) return n->Get<Camera3D>();
  return engine().FindComponent<Camera3D>();
}

gfx::space3d::Camera TableView::ViewCamera() const {
  const Camera3D* cam = camera();
  // Without a camera this returns a default one, so a caller that must tell the difference checks
  // camera() first, as Raycast does.
  return cam ? cam->CameraFor(node().ScreenRect()) : gfx::space3d::Camera{};
}

void TableView::Draw(engine::DrawContext& ctx) {
  const Camera3D* cam = camera();
  // Leaves before PushClip, so that each push keeps its matching PopClip.
  if (!cam) return;
  const gfx::space3d::Camera camera = cam->CameraFor(ctx.rect);
  ctx.canvas.PushClip(ctx.rect);
  const std::vector<FlatPiece*> pieces = engine().FindComponents<FlatPiece>();
  const auto draw = [&](gfx::Canvas& canvas, bool still) {
    for (const FlatPiece* piece : pieces) {
      if (piece->still != still || !piece->shown || piece->image.empty()) continue;
      // Emptied for each piece because each is drawn with its own image; the vector keeps its
      // capacity for the next one.
      vertices_.clear();
      if (gfx::space3d::ProjectQuad(camera, piece->Quad(), ctx.Fade(piece->tint), piece->cells, vertices_)) {
        canvas.DrawTriangles(vertices_.data(), static_cast<int>(vertices_.size()), piece->image);
      }
    }
  };
  if (part_ != Part::Moving) {
    // The pieces that never move (the board) are painted again only when the view or they change.
    core::Hash64 version;
    // Hashes raw bytes, so it suits only values without pointers or padding. The image name is a
    // std::string and goes through AddText instead. Anything new that changes how a still piece
    // looks must be added to the hash, or the old picture stays.
    const auto add = [&version](const auto& value) { version.AddBytes(&value, sizeof value); };
    add(camera.position);
    add(camera.rotation);
    add(camera.fov_y_degrees);
    add(ctx.rect);
    // The bounds start inverted, so if no corner projects, high.x stays below low.x and nothing is
    // drawn. Corners at x 100 and 300 give a width of 200.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const FlatPiece* piece : pieces) {
      if (!piece->still || !piece->shown) continue;
      const gfx::space3d::WorldQuad quad = piece->Quad();
      add(quad);
      add(ctx.Fade(piece->tint));
      add(piece->cells);
      version.AddText(piece->image);
      for (const glm::vec3& corner : {quad.top_left, quad.top_right, quad.bottom_right, quad.bottom_left}) {
        if (const auto p = camera.WorldToScreen(corner)) {
          low = glm::min(low, glm::vec2(p->x, p->y));
          high = glm::max(high, glm::vec2(p->x, p->y));
        }
      }
    }
    if (high.x > low.x) {
      // The node id in the key gives each view its own kept picture. The callback paints on the
      // canvas it is handed, not on ctx.canvas.
      ctx.canvas.DrawKept("table_view/" + std::to_string(node().id()), version.Value(),
                          gfx::Rect{low.x, low.y, high.x - low.x, high.y - low.y},
                          [&draw](gfx::Canvas& canvas) { draw(canvas, true); });
    }
  }
  if (part_ != Part::Still) {
    draw(ctx.canvas, false);
    dice_.clear();
    for (const Die* d : engine().FindComponents<Die>()) dice_.push_back({d->node().WorldMatrix(), ctx.Fade(d->tint)});
    if (!dice_.empty()) gfx::space3d::DiceRenderer(style_).Draw(ctx.canvas, camera, dice_);
  }
  ctx.canvas.PopClip();
}

std::optional<Hit> Raycast(const engine::Engine& engine, glm::vec2 pixel, float max_distance, uint32_t layer_mask) {
  const TableView* view = engine.FindComponent<TableView>();
  if (!view || !view->camera()) return std::nullopt;
  const gfx::space3d::Ray ray = view->ViewCamera().ScreenPointToRay(pixel.x, pixel.y);
  std::vector<gfx::space3d::Collider> colliders;
  std::vector<engine::Node*> owners;
  for (const BoxCollider* c : engine.FindComponents<BoxCollider>()) {
    // The id is the index the owner is about to get, so both vectors must grow in step; the hit's
    // id then leads back to its node.
    colliders.push_back({c->WorldBox(), c->node().layer(), c->node().tag(), static_cast<int>(owners.size())});
    owners.push_back(&c->node());
  }
  auto hit = gfx::space3d::RaycastNearest(ray, colliders, max_distance, layer_mask);
  if (!hit) return std::nullopt;
  return Hit{owners[static_cast<size_t>(hit->collider->id)], hit->distance, hit->point};
}

void Install(engine::Engine& engine) {
  engine::Registry& r = engine.registry();
  // "table_view" is registered last and stands for the whole set, so a repeated call does nothing.
  if (r.Has("table_view")) return;
  r.Register<Camera3D>("camera3d");
  r.Register<Die>("die");
  r.Register<FlatPiece>("flat_piece");
  r.Register<BoxCollider>("box_collider");
  r.Register<TableView>("table_view");
}

}  // namespace view3d

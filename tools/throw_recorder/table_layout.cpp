/*
 * Reads the dice table out of a JSON scene. ReadTableLayout walks the node tree from its roots,
 * multiplying each transform onto the parent's, and picks up the camera, the cup, the dice poses
 * and the boxes under the node named Board. Flags note what was met, and after the walk a missing
 * piece becomes an error instead of a half-filled layout.
 */
#include "tools/throw_recorder/table_layout.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/atomic_file.h"
#include "platform/engine/transform.h"

namespace recorder {
namespace {

using nlohmann::json;

// A single number fills all three axes, and two numbers get z 0, not the fallback's z. An element
// that is not a number throws, which ReadTableLayout catches.
glm::vec3 Vec3Of(const json& node, const char* key, glm::vec3 fallback) {
  const auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (it->is_number()) return glm::vec3(it->get<float>());
  if (!it->is_array() || it->size() < 2) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : 0.0f};
}

// Gives the first match as a pointer into the document, so it must not outlive the parsed JSON.
const json* ComponentOf(const json& node, const std::string& type) {
  const auto comps = node.find("components");
  if (comps == node.end()) return nullptr;
  for (const json& c : *comps) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

}  // namespace

// error must be empty on entry, since any text in it after the walk counts as a failure.
std::optional<TableLayout> ReadTableLayout(const std::filesystem::path& scene, std::string& error) {
  const std::optional<std::string> text = core::ReadWholeFile(scene);
  if (!text) {
    error = "cannot read " + scene.string();
    return std::nullopt;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
  // catches.
  const json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.contains("nodes")) {
    error = scene.string() + ": not a scene file";
    return std::nullopt;
  }
  TableLayout layout;
  layout.camera.viewport = {0, 0, 1080, 1920};
  bool camera = false, cup = false;
  std::array<bool, 6> die{};
  bool in_board = false;
  try {
    std::function<void(const json&, const glm::mat4&)> visit = [&](const json& node, const glm::mat4& parent) {
      engine::Transform t;
      t.position = Vec3Of(node, "position", glm::vec3(0.0f));
      t.SetEuler(Vec3Of(node, "rotation", glm::vec3(0.0f)));
      t.scale = Vec3Of(node, "scale", glm::vec3(1.0f));
      const glm::mat4 world = parent * t.Matrix();
      const glm::vec3 position(world[3]);
      // The matrix columns are the axes stretched by the scale. quat_cast needs a pure rotation,
      // so they are normalised here, and their lengths give the scale below.
      const glm::quat rotation = glm::quat_cast(glm::mat3(glm::normalize(glm::vec3(world[0])),
                                                          glm::normalize(glm::vec3(world[1])),
                                                          glm::normalize(glm::vec3(world[2]))));
      const glm::vec3 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                            glm::length(glm::vec3(world[2])));
      const bool board_root = node.value("name", "") == "Board";
      // The flag covers the Board node itself and everything beneath it; clearing it after the
      // children keeps later siblings out.
      if (board_root) in_board = true;
      if (const json* c = ComponentOf(node, "camera3d")) {
        layout.camera.position = position;
        layout.camera.rotation = rotation;
        layout.camera.fov_y_degrees = c->value("fov", 60.0f);
        camera = true;
      }
      if (ComponentOf(node, "DiceCup")) {
        layout.cup = position;
        cup = true;
      }
      const json* collider = ComponentOf(node, "box_collider");
      if (const json* d = ComponentOf(node, "Dice")) {
        // A missing or out-of-range number skips the die, and the check after the walk then
        // reports the gap.
        const int n = d->value("number", -1);
        if (n >= 0 && n < 6) {
          layout.start[static_cast<size_t>(n)] = {position, rotation};
          // Only x is read, so the die is taken to be a cube; the last die visited with a collider
          // sets the edge.
          if (collider) layout.die_edge = Vec3Of(*collider, "size", glm::vec3(1.0f)).x * scale.x;
          die[static_cast<size_t>(n)] = true;
        }
      } else if (collider && in_board) {
        const glm::vec3 center = Vec3Of(*collider, "center", glm::vec3(0.0f));
        // The centre goes through the whole matrix, scale included. Bullet boxes use half sizes:
        // size 2 at scale 3 gives 2 * 0.5 * 3 = 3.
        layout.board.push_back({glm::vec3(world * glm::vec4(center, 1.0f)),
                                Vec3Of(*collider, "size", glm::vec3(1.0f)) * 0.5f * scale, rotation});
      }
      if (const auto children = node.find("children"); children != node.end()) {
        for (const json& child : *children) visit(child, world);
      }
      if (board_root) in_board = false;
    };
    for (const json& node : doc["nodes"]) visit(node, glm::mat4(1.0f));
  } catch (const json::exception& e) {
    error = scene.string() + ": " + e.what();
    return std::nullopt;
  }
  if (!camera) error = "no camera3d";
  else if (!cup) error = "no DiceCup";
  else if (layout.board.empty()) error = "no box colliders under \"Board\"";
  // The loop stops at the first missing die and is skipped if an error is already set, so only one
  // problem is reported.
  for (size_t i = 0; i < die.size() && error.empty(); ++i) {
    if (!die[i]) error = "no Dice number " + std::to_string(i);
  }
  if (!error.empty()) {
    error = scene.string() + ": " + error;
    return std::nullopt;
  }
  return layout;
}

}  // namespace recorder

#pragma once
// What the recorder needs of the play table, read from the play scene itself so the
// recorded throws and the game share one copy: the camera, the dice's start poses
// and edge, the board's floor and walls, and the cup.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/gfx/space3d/camera.h"
#include "platform/gfx/space3d/ray_cast.h"

namespace recorder {

struct TableLayout {
  gfx::space3d::Camera camera;  // viewport: the portrait reference screen
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::array<Pose, 6> start;  // by die number
  float die_edge = 1;
  std::vector<gfx::space3d::OrientedBox> board;  // floor and walls
  glm::vec3 cup{0.0f};
};

// Reads the scene file; nothing (and `error` set) when it lacks a part or is malformed.
std::optional<TableLayout> ReadTableLayout(const std::filesystem::path& scene, std::string& error);

}  // namespace recorder

#include "platform/gfx/space3d/dice_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <set>

#include "platform/gfx/space3d/die_faces.h"
#include "tests/gfx/offscreen_fixture.h"

namespace gfx::space3d {
namespace {

Camera FrontCamera() {
  Camera camera;
  camera.viewport = {0, 0, 200, 200};
  camera.position = {0, 0, 5};
  camera.fov_y_degrees = 30;
  return camera;
}

// Turns the die so that the face looks at the camera (+Z) with its image upright.
glm::mat4 FaceToCamera(const DieFace& face) {
  const glm::vec3 right = glm::cross(face.up, face.normal);
  const glm::mat3 local(right, face.up, face.normal);  // columns: where X, Y, Z of the result come from
  return glm::mat4(glm::transpose(local));
}

// Pip centres of the standard layout, in thirds of the face: (column, row), 0 = left/top.
const std::array<std::set<std::pair<int, int>>, 6> kLayouts{{
    {{1, 1}},
    {{2, 0}, {0, 2}},
    {{2, 0}, {1, 1}, {0, 2}},
    {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}},
}};

TEST(DieFaces, OppositeFacesSumToSevenAndEachFaceIsFoundByItsDirection) {
  std::set<int> seen;
  for (const DieFace& face : DieFaces()) {
    seen.insert(face.pips);
    int opposite = 0;
    for (const DieFace& other : DieFaces()) {
      if (glm::dot(other.normal, face.normal) < -0.99f) opposite = other.pips;
    }
    EXPECT_EQ(face.pips + opposite, 7) << face.pips;
    EXPECT_NEAR(glm::dot(face.up, face.normal), 0.0f, 1e-6f);
    EXPECT_EQ(FaceTowards(glm::quat(1, 0, 0, 0), face.normal), face.pips);
    EXPECT_EQ(FaceTowards(glm::quat_cast(glm::mat3(FaceToCamera(face))), {0, 0, 1}), face.pips);
  }
  EXPECT_EQ(seen.size(), 6u);
}

using DiceRendererTest = OffscreenTest;

TEST_F(DiceRendererTest, TheFaceTowardsTheCameraShowsItsPips) {
  DiceStyle flat;
  flat.ambient = 1.0f;  // unshaded, so face and pips keep their image colours
  flat.diffuse = 0.0f;
  const DiceRenderer renderer(flat);
  const Camera camera = FrontCamera();
  for (const DieFace& face : DieFaces()) {
    canvas().Clear({0, 0, 0, 255});
    const DieInstance die{FaceToCamera(face), {}};
    renderer.Draw(canvas(), camera, std::span(&die, 1));
    const auto& layout = kLayouts[static_cast<size_t>(face.pips - 1)];
    for (int column = 0; column < 3; ++column) {
      for (int row = 0; row < 3; ++row) {
        // The layout's thirds sit at 68, 128 and 188 of the 256-pixel image.
        const float s = (68.0f + 60.0f * static_cast<float>(column)) / 256.0f;
        const float t = (68.0f + 60.0f * static_cast<float>(row)) / 256.0f;
        const auto p = camera.WorldToScreen({s - 0.5f, 0.5f - t, 0.5f});
        ASSERT_TRUE(p);
        const Color c = At(static_cast<int>(p->x), static_cast<int>(p->y));
        const bool pip = layout.count({column, row}) > 0;
        EXPECT_EQ(Dark(c), pip) << "face " << face.pips << " column " << column << " row " << row;
        if (!pip) {
          EXPECT_TRUE(Light(c)) << "face " << face.pips << " column " << column << " row " << row;
        }
      }
    }
  }
}

TEST_F(DiceRendererTest, NearerDieCoversTheFartherWhateverTheOrder) {
  const Camera camera = FrontCamera();
  const DieInstance near_red{glm::translate(glm::mat4(1.0f), {0.3f, 0, 1.5f}), {255, 60, 60, 255}};
  const DieInstance far_blue{glm::translate(glm::mat4(1.0f), {-0.3f, 0, -1.5f}), {60, 60, 255, 255}};
  // A spot of the near die's front face that also lies over the far die, and one of
  // the far die that the near one leaves free.
  const auto probe_near = camera.WorldToScreen({-0.1f, 0.1f, 2.0f});
  const auto probe_far = camera.WorldToScreen({-0.7f, 0, -1.0f});
  ASSERT_TRUE(probe_near && probe_far);
  for (const auto& order : {std::array{near_red, far_blue}, std::array{far_blue, near_red}}) {
    canvas().Clear({0, 0, 0, 255});
    DiceRenderer().Draw(canvas(), camera, order);
    const Color front = At(static_cast<int>(probe_near->x), static_cast<int>(probe_near->y));
    EXPECT_GT(front.r, 2 * front.b);
    const Color back = At(static_cast<int>(probe_far->x), static_cast<int>(probe_far->y));
    EXPECT_GT(back.b, 2 * back.r);
  }
}

TEST_F(DiceRendererTest, FacesTurnedToTheLightAreBrighter) {
  DiceStyle style;
  style.light_direction = {0, 0, -1};  // shining along the camera's view
  const Camera camera = FrontCamera();
  const auto brightness = [&](const glm::mat4& world) {
    canvas().Clear({0, 0, 0, 255});
    const DieInstance die{world, {}};
    DiceRenderer(style).Draw(canvas(), camera, std::span(&die, 1));
    // A pip-free spot (top left) of the face 3.
    const auto p = camera.WorldToScreen(glm::vec3(world * glm::vec4(-0.3f, 0.3f, 0.5f, 1)));
    return At(static_cast<int>(p->x), static_cast<int>(p->y)).g;
  };
  const int facing = brightness(glm::mat4(1.0f));
  const int turned = brightness(glm::rotate(glm::mat4(1.0f), glm::radians(60.0f), glm::vec3(0, 1, 0)));
  EXPECT_GT(facing, turned + 20);
}

}  // namespace
}  // namespace gfx::space3d

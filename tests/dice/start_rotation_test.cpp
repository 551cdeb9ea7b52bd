#include "play/dice/start_rotation.h"

#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/transform.h"
#include "platform/gfx/space3d/die_faces.h"
#include "play/dice/throw_file.h"

namespace {

// A body turned so that `face` points up, then yawed.
glm::quat Landed(int face, float yaw) {
  for (const gfx::space3d::DieFace& f : gfx::space3d::DieFaces()) {
    if (f.pips == face) {
      const glm::quat up = glm::rotation(f.normal, glm::vec3(0, 1, 0));
      return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * up;
    }
  }
  return glm::quat(1, 0, 0, 0);
}

TEST(StartRotation, EveryDecidedFaceTakesTheLandedFacesPlaceInOurFrame) {
  for (int landed = 1; landed <= 6; ++landed) {
    for (int value = 1; value <= 6; ++value) {
      const glm::quat model = engine::QuatFromEuler(GetStartRotation(value, landed));
      for (const float yaw : {0.0f, 37.0f, -120.0f}) {
        ASSERT_EQ(FaceUp(Landed(landed, yaw)), landed);
        EXPECT_EQ(FaceUp(Landed(landed, yaw) * model), value) << "landed " << landed << " value " << value;
      }
    }
  }
  // Forward is -Z here, so face 3 (at +Z) turns to where 5 was with a negative yaw.
  EXPECT_EQ(GetStartRotation(5, 3), glm::vec3(0, -90, 0));
  // Row 1 is a resting die's face-up orientation.
  for (int value = 1; value <= 6; ++value) {
    EXPECT_EQ(FaceUp(engine::QuatFromEuler(GetStartRotation(value, 1))), value);
  }
  // Out of range counts as 6.
  EXPECT_EQ(GetStartRotation(0, 9), GetStartRotation(6, 6));
  EXPECT_EQ(GetStartRotation(7, 1), GetStartRotation(6, 1));
}

TEST(StartRotation, BestRotationSnapsToNinetyWithHalvesToEven) {
  const struct {
    float in, out;
  } cases[] = {{0, 0}, {44.9f, 0}, {45, 0}, {45.1f, 90}, {135, 180}, {-45, 0}, {-135, -180},
               {225, 180}, {-91, -90}, {179, 180}, {315, 360}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(GetBestRot(c.in), c.out) << c.in;
}

}  // namespace

/*
 * Checks ray hits against distances that can be worked out by hand from a box's centre and half
 * extents. The RaycastNearest tests cover the choice among several colliders, by distance, limit
 * and layer; the IntersectRay tests cover the geometry of a single box.
 */
#include "platform/gfx/space3d/ray_cast.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <vector>

namespace gfx::space3d {
namespace {

// A ray along -Z from z = 10, and unit boxes on its path.
const Ray kDown{{0, 0, 10}, {0, 0, -1}};

// The 0.5 values are half extents, so the face towards the ray lies at z + 0.5.
Collider Box(float z, int layer, std::string tag, int id) {
  return Collider{OrientedBox{{0, 0, z}, {0.5f, 0.5f, 0.5f}, {}}, layer, std::move(tag), id};
}

TEST(RaycastNearest, HitsTheNearerOfTwoBoxesWhateverTheirOrder) {
  // The nearer box comes second, so taking the first hit in the list would give id 1.
  const std::vector<Collider> colliders{Box(0, 0, "far", 1), Box(5, 0, "near", 2)};
  const auto hit = RaycastNearest(kDown, colliders, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->id, 2);
  EXPECT_EQ(hit->collider->tag, "near");
  // The near box's face is at 5.5, and 10 - 5.5 = 4.5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit->point.z, 5.5f, 1e-5f);
}

TEST(RaycastNearest, MissesWhatLiesPastTheMaximumDistance) {
  const std::vector<Collider> colliders{Box(0, 0, "die", 1)};
  // The face at z = 0.5 is 9.5 away; a hit exactly at the limit still counts.
  EXPECT_FALSE(RaycastNearest(kDown, colliders, 9.4f));
  EXPECT_TRUE(RaycastNearest(kDown, colliders, 9.5f));
}

TEST(RaycastNearest, LayerMaskSkipsOtherLayers) {
  const std::vector<Collider> colliders{Box(5, 3, "board", 1), Box(0, 8, "die", 2)};
  // The board is nearer but on layer 3, so the mask must drop it before distances are compared.
  const auto dice_only = RaycastNearest(kDown, colliders, 100, LayerBit(8));
  ASSERT_TRUE(dice_only);
  EXPECT_EQ(dice_only->collider->id, 2);
  EXPECT_EQ(RaycastNearest(kDown, colliders, 100, kAllLayers)->collider->id, 1);
  EXPECT_FALSE(RaycastNearest(kDown, colliders, 100, LayerBit(4)));
  // A layer out of range belongs to no mask.
  const std::vector<Collider> odd{Box(0, 40, "x", 3)};
  EXPECT_FALSE(RaycastNearest(kDown, odd, 100, kAllLayers));
}

TEST(IntersectRay, FollowsTheBoxRotation) {
  // A thin plate, long in x; turned 90 degrees about z it is long in y instead.
  OrientedBox plate{{0, 0, 0}, {2.0f, 0.1f, 0.1f}, {}};
  // At y = 1.5 the ray passes outside the plate's half height of 0.1, but inside the half length
  // of 2 once the plate is turned.
  const Ray off_axis{{0, 1.5f, 10}, {0, 0, -1}};
  EXPECT_FALSE(IntersectRay(off_axis, plate));
  plate.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1));
  const auto distance = IntersectRay(off_axis, plate);
  ASSERT_TRUE(distance);
  // The plate is still 0.1 deep in z after the turn: 10 - 0.1 = 9.9.
  EXPECT_NEAR(*distance, 9.9f, 1e-4f);
}

TEST(IntersectRay, MissesBesideBehindAndFromInside) {
  const OrientedBox box{{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {}};
  EXPECT_FALSE(IntersectRay(Ray{{0.6f, 0, 10}, {0, 0, -1}}, box));  // parallel, beside
  EXPECT_FALSE(IntersectRay(Ray{{0, 0, 10}, {0, 0, 1}}, box));      // pointing away
  EXPECT_FALSE(IntersectRay(Ray{{0, 0, 0}, {0, 0, -1}}, box));       // starts inside
  // The ray meets the box at its edge (-0.5, -0.5), 4.5 away on both axes, about 6.364 in all. The
  // direction is normalised so that the distance comes out in world units.
  const auto diagonal = IntersectRay(Ray{{-5, -5, 0}, glm::normalize(glm::vec3(1, 1, 0))}, box);
  ASSERT_TRUE(diagonal);
  EXPECT_NEAR(*diagonal, glm::length(glm::vec2(4.5f, 4.5f)), 1e-4f);
}

}  // namespace
}  // namespace gfx::space3d

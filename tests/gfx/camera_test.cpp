/*
 * Checks that the camera's two mappings, world to screen and screen to ray, agree with each other
 * and with its position and rotation. Most tests share one tilted camera whose viewport starts
 * away from the origin, so leaving out that offset would show. The test of screen directions sets
 * up a simpler camera of its own.
 */
#include "platform/gfx/space3d/camera.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

namespace gfx::space3d {
namespace {

Camera TableCamera() {
  Camera camera;
  camera.viewport = {20, 40, 540, 960};
  camera.position = {0, 8, 6};
  camera.rotation = glm::quatLookAt(glm::normalize(glm::vec3(0, -8, -6)), glm::vec3(0, 1, 0));
  camera.fov_y_degrees = 50;
  return camera;
}

// Takes away the part of origin-to-p that runs along the ray; the rest is perpendicular, so its
// length is the distance. This holds only for a unit direction.
float DistanceToRay(const Ray& ray, const glm::vec3& p) {
  const glm::vec3 along = ray.direction * glm::dot(p - ray.origin, ray.direction);
  return glm::length(p - ray.origin - along);
}

TEST(Camera, ScreenPointRayPassesThroughTheProjectedPoint) {
  const Camera camera = TableCamera();
  for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1.5f, 0.5f, -2), glm::vec3(-2, 0, 1), glm::vec3(0.3f, 2, 3)}) {
    const auto screen = camera.WorldToScreen(p);
    ASSERT_TRUE(screen);
    const Ray ray = camera.ScreenPointToRay(screen->x, screen->y);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_LT(DistanceToRay(ray, p), 1e-3f) << p.x << "," << p.y << "," << p.z;
    // Depth runs along the view direction, not straight to the point: (0.3, 2, 3) has depth 6.6
    // but lies about 6.71 away.
    EXPECT_NEAR(screen->depth, glm::dot(p - camera.position, camera.Forward()), 1e-3f);
  }
}

TEST(Camera, ViewportCentreLooksStraightAhead) {
  const Camera camera = TableCamera();
  const Ray ray = camera.ScreenPointToRay(20 + 270, 40 + 480);
  EXPECT_LT(glm::distance(ray.direction, camera.Forward()), 1e-4f);
  const auto ahead = camera.WorldToScreen(camera.position + camera.Forward() * 5.0f);
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->x, 290, 1e-2f);
  EXPECT_NEAR(ahead->y, 520, 1e-2f);
}

TEST(Camera, UpAndRightOnScreenFollowTheCamera) {
  Camera camera;
  camera.viewport = {0, 0, 100, 100};
  camera.position = {0, 0, 10};
  const auto right = camera.WorldToScreen({1, 0, 0});
  const auto up = camera.WorldToScreen({0, 1, 0});
  ASSERT_TRUE(right && up);
  EXPECT_GT(right->x, 50);
  EXPECT_LT(up->y, 50);  // y grows downwards on screen
}

TEST(Camera, PointsBehindTheCameraHaveNoScreenPosition) {
  const Camera camera = TableCamera();
  EXPECT_FALSE(camera.WorldToScreen(camera.position - camera.Forward()));
  // Here the depth is exactly zero, which must be refused like a negative one.
  EXPECT_FALSE(camera.WorldToScreen(camera.position));
}

}  // namespace
}  // namespace gfx::space3d

#pragma once
// How a die's model is turned before a replay so that the decided face lands on top:
// the rotation that puts face `value` where face `landed` is. Our frame is right-handed
// with forward -Z (face 3 at +Z, 4 at -Z), so this table is the classic left-handed one
// with x and y negated: its meaning, not its numbers, is kept.
#include <glm/glm.hpp>

// Local Euler angles in degrees (x, y, z); landed and value outside 1..5 count as 6.
glm::vec3 GetStartRotation(int value, int landed);
// The nearest multiple of 90 degrees; halfway goes to the even multiple.
float GetBestRot(float angle);

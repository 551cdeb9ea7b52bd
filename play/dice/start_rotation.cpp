/*
 * Looks up the turn that brings one die face to where another one is, and snaps angles to quarter
 * turns.
 */
#include "play/dice/start_rotation.h"

#include <array>
#include <cmath>

namespace {

using Row = std::array<glm::vec3, 6>;

// Rows: the face on top at the end of the track; columns: the decided face.
const std::array<Row, 6> kStartRotation{{
    {{{0, 0, 0}, {0, 0, -90}, {-90, 0, 0}, {90, 0, 0}, {0, 0, 90}, {0, 0, 180}}},
    {{{0, 0, 90}, {0, 0, 0}, {0, -90, 0}, {0, 90, 0}, {0, 0, 180}, {0, 0, -90}}},
    {{{90, 0, 0}, {0, 90, 0}, {0, 0, 0}, {0, 180, 0}, {0, -90, 0}, {-90, 0, 0}}},
    {{{-90, 0, 0}, {0, -90, 0}, {180, 0, 0}, {0, 0, 0}, {0, 90, 0}, {90, 0, 0}}},
    {{{0, 0, -90}, {0, 180, 0}, {0, 90, 0}, {0, -90, 0}, {0, 0, 0}, {0, 0, 90}}},
    {{{0, 0, 180}, {0, 0, 90}, {90, 0, 0}, {-90, 0, 0}, {0, 0, -90}, {0, 0, 0}}},
}};

size_t Index(int face) { return face >= 1 && face <= 5 ? static_cast<size_t>(face - 1) : 5; }

}  // namespace

// With landed 1 and value 3 this reads row 0, column 2: (-90, 0, 0). Equal faces hit the diagonal
// and need no turn.
glm::vec3 GetStartRotation(int value, int landed) { return kStartRotation[Index(landed)][Index(value)]; }

// nearbyint follows the current rounding mode, by default halves to even: 45 gives 0.5 and so 0,
// while 135 gives 1.5 and so 180.
float GetBestRot(float angle) { return 90.0f * std::nearbyint(angle / 90.0f); }

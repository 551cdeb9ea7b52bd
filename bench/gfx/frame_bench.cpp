// What one frame of the play screen costs in the software renderer (headless runs and
// screenshots draw this way): the table, a score card's worth of labels, six dice.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <string>
#include <vector>

#include "platform/gfx/offscreen_screen.h"
#include "platform/gfx/space3d/dice_renderer.h"
#include "platform/gfx/space3d/ray_cast.h"

namespace {

using namespace gfx;
using namespace gfx::space3d;

// The direction is the position negated, so the camera looks straight at the origin, which lands
// in the middle of the viewport.
Camera TableCamera() {
  Camera camera;
  camera.viewport = {0, 0, 540, 960};
  camera.position = {0, 14, 10};
  camera.rotation = glm::quatLookAt(glm::normalize(glm::vec3(0, -14, -10)), glm::vec3(0, 1, 0));
  camera.fov_y_degrees = 45;
  return camera;
}

// Six dice in a row, 1.6 apart: the first at (0 - 2.5) * 1.6 = -4, the last at 4. Each is turned
// one radian further than the one before.
std::array<DieInstance, 6> SixDice(float turn) {
  std::array<DieInstance, 6> dice;
  for (size_t i = 0; i < dice.size(); ++i) {
    const auto n = static_cast<float>(i);
    dice[i].world = glm::rotate(glm::translate(glm::mat4(1.0f), {(n - 2.5f) * 1.6f, 0.5f, 0}), turn + n,
                                glm::normalize(glm::vec3(0.2f, 1, 0.1f)));
  }
  return dice;
}

void BM_DrawPlayFrame(benchmark::State& state) {
  std::string error;
  auto screen = OffscreenScreen::Create({540, 960}, QUINTRA_BENCH_ASSETS, &error);
  if (!screen) {
    state.SkipWithError(error.c_str());
    return;
  }
  Canvas& canvas = screen->GetCanvas();
  const Camera camera = TableCamera();
  const DiceRenderer renderer;
  TextStyle label;
  label.font_size = 22;
  float turn = 0;
  for (auto _ : state) {
    canvas.Clear({0, 0, 0, 255});
    canvas.DrawImage("images/table_1", {0, 0, 540, 960}, {});
    canvas.FillRect({20, 420, 500, 520}, {255, 255, 255, 230});
    // Twenty rows with a name and four numbers make 100 texts a frame. The last row starts at 425
    // + 25 * 19 = 900 and ends at 924, inside the panel, which ends at 940.
    for (int row = 0; row < 20; ++row) {
      const float y = 425 + 25.0f * static_cast<float>(row);
      canvas.DrawText("Row " + std::to_string(row), {30, y, 150, 24}, label);
      for (int seat = 0; seat < 4; ++seat) {
        // Gives fixed numbers from 0 to 49 that differ along the card: row 10, seat 1 is 73 % 50 =
        // 23.
        canvas.DrawText(std::to_string((row * 7 + seat * 3) % 50), {200 + 80.0f * seat, y, 70, 24}, label);
      }
    }
    const auto dice = SixDice(turn);
    renderer.Draw(canvas, camera, dice);
    screen->Present();
    // Turns the dice a little each frame, so their pictures differ from one iteration to the next.
    turn += 0.05f;
  }
}
BENCHMARK(BM_DrawPlayFrame)->Unit(benchmark::kMillisecond);

void BM_TapOnSixDice(benchmark::State& state) {
  std::vector<Collider> colliders;
  for (const DieInstance& die : SixDice(0.3f)) {
    // The position is the matrix's fourth column and the rotation its upper 3 x 3 part. That works
    // because SixDice only moves and turns; a scale would spoil the quaternion.
    colliders.push_back({OrientedBox{glm::vec3(die.world[3]), glm::vec3(0.5f), glm::quat_cast(glm::mat3(die.world))}, 8,
                         "Dice", static_cast<int>(colliders.size())});
  }
  // The board is on layer 0 while the ray asks for layer 8, so it is in the list but cannot be the
  // answer.
  colliders.push_back({OrientedBox{{0, -0.5f, 0}, {6, 0.5f, 10}, {}}, 0, "Board", 99});
  const Camera camera = TableCamera();
  float x = 0;
  for (auto _ : state) {
    const Ray ray = camera.ScreenPointToRay(x, 480);
    benchmark::DoNotOptimize(RaycastNearest(ray, colliders, 100, LayerBit(8)));
    // Moves the tap across the middle of the screen in steps of 7: 0, 7 and so on to 546, then
    // back to 0.
    x = x >= 540 ? 0 : x + 7;
  }
}
BENCHMARK(BM_TapOnSixDice);

}  // namespace

/*
 * Draws one still of the title: background, name and five dice, all worked out from the canvas
 * size and the frame number. Nothing is kept between calls, so the same frame number and size give
 * the same scene.
 */
#include "app/quintra/title_frame.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <array>

#include "platform/gfx/space3d/die_faces.h"

namespace app {

using namespace gfx::space3d;

void TitleFrame::Draw(gfx::Canvas& canvas, int frame) const {
  const gfx::Size size = canvas.PixelSize();
  const auto w = static_cast<float>(size.w);
  const auto h = static_cast<float>(size.h);
  canvas.Clear({20, 60, 34, 255});
  canvas.DrawImage("images/table_1", {0, 0, w, h}, {});

  gfx::TextStyle title;
  // On a canvas 960 high this is 76.8, cut to 76.
  title.font_size = static_cast<int>(h * 0.08f);
  title.bold = true;
  title.color = {255, 255, 255, 255};
  canvas.DrawText("Quintra", {0, h * 0.12f, w, h * 0.12f}, title);

  Camera camera;
  camera.viewport = {0, 0, w, h};
  camera.position = {0.0f, 14.0f, 10.0f};
  // The direction is the camera's position negated, so it looks at the origin, between the two
  // rows of dice.
  camera.rotation = glm::quatLookAt(glm::normalize(glm::vec3(0.0f, -14.0f, -10.0f)), glm::vec3(0.0f, 1.0f, 0.0f));
  camera.fov_y_degrees = 45;

  // Five dice at rest showing 1 to 5, each turning slowly about the vertical.
  const float seconds = static_cast<float>(frame) / 60.0f;
  std::array<DieInstance, 5> dice;
  for (size_t i = 0; i < dice.size(); ++i) {
    const auto n = static_cast<float>(i);
    const glm::quat face_up = glm::rotation(DieFaces()[i].normal, glm::vec3(0.0f, 1.0f, 0.0f));
    // Each die starts n radians on and turns a little faster than the one before, from 0.5 to 0.9
    // radians a second, so they do not move in step.
    const glm::quat yaw = glm::angleAxis(seconds * (0.5f + 0.1f * n) + n, glm::vec3(0.0f, 1.0f, 0.0f));
    // Three dice stand in front at x -1.7, 0 and 1.7, and two behind them in the gaps at -0.85 and
    // 0.85.
    const glm::vec3 place = i < 3 ? glm::vec3((n - 1.0f) * 1.7f, 0.5f, 1.0f) : glm::vec3((n - 3.5f) * 1.7f, 0.5f, -1.0f);
    // The right-hand factor acts first: the face is brought up, then turned about the vertical,
    // which leaves it on top, and only then moved into place.
    dice[i].world = glm::translate(glm::mat4(1.0f), place) *
                    glm::mat4_cast(yaw * face_up);
  }
  dice_.Draw(canvas, camera, dice);
}

}  // namespace app

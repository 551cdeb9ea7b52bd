#pragma once
// The sums of the scrolling hint strip: copies of separator + text side by side inside
// a clipping frame, moving left and wrapping by one pair width, so the strip never ends.
// Offsets are the x of the first separator's centre in the frame's space.
#include <cmath>
#include <functional>

namespace HintsManager {

struct MarqueeLayout {
  float display = 0;  // the clipping frame's width
  float text = 0;     // the text box's width
  float image = 0;    // the separator's width

  float pair() const { return image + text; }
  float moveStart() const { return image * 0.5f + image + display * 0.5f; }
  float moveEnd() const { return -display * 0.5f - text - image; }
  // Enough copies to cover the frame while one pair scrolls out.
  int copies() const { return pair() > 0 ? static_cast<int>(std::ceil(display / pair())) + 1 : 1; }
  float ImageX(int i, float offset) const { return offset + static_cast<float>(i) * pair(); }
  float TextX(int i, float offset) const { return ImageX(i, offset) + image * 0.5f + text * 0.5f; }
  // One frame of scrolling.
  float Advance(float offset, float dt, float speed) const {
    offset -= dt * speed;
    if (offset < moveEnd()) offset += pair();
    return offset;
  }
};

// The narrowest box width min + 20 + k * step at which the text fits at its full size,
// trying at most max_steps widenings (a box too low for that size would widen forever).
inline constexpr int kMaxWidenSteps = 40;
inline float FitTextBoxWidth(float min_width, float step, const std::function<bool(float width)>& fits_at_full_size,
                             int max_steps = kMaxWidenSteps) {
  float width = min_width + 20;
  for (int k = 0; k < max_steps && !fits_at_full_size(width); ++k) width += step;
  return width;
}

}  // namespace HintsManager

#pragma once
// Breaking UTF-8 text into lines that fit a width, independent of how text is drawn.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// Width in pixels of one line of text.
using MeasureLine = std::function<float(std::string_view)>;

// Lines of text: "\n" always breaks; with a positive max_width, lines also break
// between words, and a word wider than the whole width between code points. Runs of
// spaces at a break are dropped.
std::vector<std::string> WrapText(std::string_view text, float max_width, const MeasureLine& measure);

}  // namespace gfx

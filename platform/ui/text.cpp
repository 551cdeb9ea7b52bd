/*
 * Draws text and, with best fit on, picks the largest font size that fits the box. Draw and
 * DrawnFontSize ask FitSize, which returns a remembered size or lets MeasureFitSize search for one
 * using Fits as the test. Fits in turn relies on CountLines for wrapped height. Font sizes are
 * kept in reference units and go through PixelSize before measuring or drawing, while boxes are
 * already in pixels.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/params.h"

namespace ui {
namespace {

// A size in reference units drawn at k pixels per unit; never below one pixel.
int PixelSize(int size, float k) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * k)));
}

struct AlignName {
  std::string_view name;
  gfx::HAlign h;
  gfx::VAlign v;
};
constexpr AlignName kAligns[] = {
    {"top_left", gfx::HAlign::Left, gfx::VAlign::Top},         {"top", gfx::HAlign::Center, gfx::VAlign::Top},
    {"top_right", gfx::HAlign::Right, gfx::VAlign::Top},       {"left", gfx::HAlign::Left, gfx::VAlign::Middle},
    {"center", gfx::HAlign::Center, gfx::VAlign::Middle},      {"right", gfx::HAlign::Right, gfx::VAlign::Middle},
    {"bottom_left", gfx::HAlign::Left, gfx::VAlign::Bottom},   {"bottom", gfx::HAlign::Center, gfx::VAlign::Bottom},
    {"bottom_right", gfx::HAlign::Right, gfx::VAlign::Bottom},
};

}  // namespace

// Fills each line with words until the next one would overflow, starting afresh at each newline.
// Empty text counts as one line, and a trailing newline adds one more.
int CountLines(const gfx::Canvas& canvas, std::string_view text, int size_px, bool bold, float width) {
  int lines = 0;
  while (true) {
    const size_t nl = text.find('\n');
    std::string_view para = text.substr(0, nl);
    ++lines;
    std::string line;
    size_t pos = 0;
    while (pos <= para.size()) {
      size_t sp = para.find(' ', pos);
      if (sp == std::string_view::npos) sp = para.size();
      const std::string_view word = para.substr(pos, sp - pos);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // A line breaks only if it already holds something, so an overlong word gets a line to
      // itself. With width 100, two 60-pixel words take two lines.
      if (!line.empty() && canvas.MeasureText(candidate, size_px, bold) > width) {
        ++lines;
        line = std::string(word);
      } else {
        line = std::move(candidate);
      }
      // After the last word this steps past the end of the paragraph, which ends the loop.
      pos = sp + 1;
    }
    if (nl == std::string_view::npos) break;
    text = text.substr(nl + 1);
  }
  return lines;
}

Text::Text() { SetRaycastTarget(false); }

void Text::SetKey(std::string key) {
  key_ = std::move(key);
  // Before the text is attached there is no engine to ask, so the key itself is shown; Awake
  // repeats the lookup for a configured key.
  const TextKeys* keys = attached() ? engine().FindService<TextKeys>() : nullptr;
  text_ = keys && keys->lookup ? keys->lookup(key_) : key_;
}

void Text::SetBestFit(bool on, int min_size, int max_size) {
  best_fit_ = on;
  min_size_ = min_size;
  max_size_ = max_size;
}

void Text::Configure(engine::Params& params) {
  ConfigureGraphic(params, false);
  SetColor(params.Color("color", {0, 0, 0, 255}));
  text_ = params.String("text", "");
  key_ = params.String("key", "");
  font_size_ = params.Int("size", 32);
  style_.bold = params.Bool("bold", false);
  style_.wrap = params.Bool("wrap", true);
  const std::string align = params.String("align", "center");
  bool found = false;
  for (const auto& a : kAligns) {
    if (a.name == align) {
      style_.h_align = a.h;
      style_.v_align = a.v;
      found = true;
    }
  }
  // An unknown name is reported and leaves the alignment in the style unchanged.
  if (!found) params.Error("align", "expected top_left, top, top_right, left, center, right, bottom_left, bottom or bottom_right");
  best_fit_ = params.Bool("best_fit", false);
  min_size_ = params.Int("min_size", 10);
  // The upper bound defaults to the font size, so best fit only shrinks text unless a larger
  // maximum is given.
  max_size_ = params.Int("max_size", font_size_);
}

void Text::Awake() {
  if (!key_.empty()) SetKey(key_);
}

float Text::PreferredWidth() const {
  const gfx::Canvas* canvas = engine().canvas();
  if (!canvas) return 0;
  const float k = engine().screen().pixels_per_unit();
  // Measured at the rounded pixel size the text is drawn with, then converted back to reference
  // units.
  return canvas->MeasureText(text_, PixelSize(font_size_, k), style_.bold) / k;
}

bool Text::Fits(int size_px, float w, float h) const {
  const gfx::Canvas* canvas = engine().canvas();
  if (!canvas) return true;
  // Boxes and line heights come out of float arithmetic; a hair over still fits.
  w += 0.01f;
  h += 0.01f;
  if (!style_.wrap) {
    return canvas->MeasureText(text_, size_px, style_.bold) <= w && size_px * kLineHeight <= h;
  }
  // Height is lines times size times line height: 3 lines at 20 pixels need 72.
  if (CountLines(*canvas, text_, size_px, style_.bold, w) * size_px * kLineHeight > h) return false;
  // Lines break between words only: a word wider than the box would stick out.
  std::string_view rest = text_;
  // Walks the words one by one, because CountLines accepts an overlong word without complaint.
  while (!rest.empty()) {
    const size_t end = rest.find_first_of(" \n");
    if (canvas->MeasureText(rest.substr(0, end), size_px, style_.bold) > w) return false;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return true;
}

int Text::FitSize(float w, float h, float k) const {
  const gfx::Canvas* canvas = engine().canvas();
  FitMemo& m = fit_;
  // Every input of the measurement is compared, since a stale match would keep a wrong size. The
  // canvas is among them, so a size found without one is measured again once a canvas exists.
  if (m.canvas == canvas && m.w == w && m.h == h && m.k == k && m.min_size == min_size_ && m.max_size == max_size_ &&
      m.bold == style_.bold && m.wrap == style_.wrap && m.text == text_) {
    return m.size;
  }
  m = {canvas, text_, w, h, k, min_size_, max_size_, style_.bold, style_.wrap, MeasureFitSize(w, h, k)};
  return m.size;
}

int Text::MeasureFitSize(float w, float h, float k) const {
  // Sizes are in reference units; fitting is judged in pixels.
  int lo = std::max(1, min_size_), hi = std::max(lo, max_size_);
  if (Fits(PixelSize(hi, k), w, h)) return hi;
  // Binary search for the largest fitting size, given that the top one failed. Between 10 and 32
  // with 17 the answer, it tries 21, 15, 18, 16 and 17. Rounding the middle up matters: with 10
  // and 11 left, rounding down would test 10 forever. If nothing fits, the minimum is returned.
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (Fits(PixelSize(mid, k), w, h)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

int Text::DrawnFontSize() const {
  if (!best_fit_) return font_size_;
  const gfx::Rect r = node().ScreenRect();
  return FitSize(r.w, r.h, engine().screen().pixels_per_unit());
}

bool Text::FitsBox() const {
  if (!engine().canvas() || text_.empty()) return true;
  const gfx::Rect r = node().ScreenRect();
  const float k = engine().screen().pixels_per_unit();
  return Fits(PixelSize(DrawnFontSize(), k), r.w, r.h);
}

void Text::Draw(engine::DrawContext& ctx) {
  if (text_.empty()) return;
  gfx::TextStyle style = style_;
  style.color = DrawColor(ctx);
  // Invisible text returns before the best-fit measurement, which can be costly.
  if (style.color.a == 0) return;
  const int size = best_fit_ ? FitSize(ctx.rect.w, ctx.rect.h, ctx.pixels_per_unit) : font_size_;
  style.font_size = PixelSize(size, ctx.pixels_per_unit);
  ctx.canvas.DrawText(text_, ctx.rect, style);
}

}  // namespace ui

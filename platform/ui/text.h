#pragma once
// A text: font size in reference units, colour, alignment, wrapping and best fit
// (the font shrinks until the text fits its box, never below min_size). Markup is not
// interpreted: what is set is what is drawn. A text may name a key instead; the
// engine's TextKeys service turns keys into texts (the game plugs its tables in).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"

namespace engine {
class Engine;
}

namespace ui {

// Key-to-text lookup, one per engine.
struct TextKeys {
  std::function<std::string(std::string_view key)> lookup;
};

class Text : public engine::Clonable<Text, Graphic> {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& key() const { return key_; }
  // Sets the key and shows its text now (the key itself when no lookup is set).
  void SetKey(std::string key);

  int font_size() const { return font_size_; }
  void SetFontSize(int size) { font_size_ = size; }
  bool best_fit() const { return best_fit_; }
  void SetBestFit(bool on, int min_size, int max_size);
  gfx::TextStyle& style() { return style_; }

  // Width of the text on one line at its font size, in reference units.
  float PreferredWidth() const;
  // The font size it is drawn at: font_size, or the best fit for its box.
  int DrawnFontSize() const;
  // Whether the text, at the size it is drawn at, stays inside its box: its lines in
  // height and, when it wraps, every word in width (lines break between words only).
  // True without a canvas to measure with.
  bool FitsBox() const;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Draw(engine::DrawContext& ctx) override;

  // Line height as a multiple of the font size, used by best fit.
  static constexpr float kLineHeight = 1.2f;

 private:
  // The best-fit size, measured again only when the text, the font, the box or the
  // canvas changed since the last call.
  int FitSize(float box_w, float box_h, float pixels_per_unit) const;
  int MeasureFitSize(float box_w, float box_h, float pixels_per_unit) const;
  bool Fits(int size_px, float box_w_px, float box_h_px) const;

  struct FitMemo {
    const gfx::Canvas* canvas = nullptr;
    std::string text;
    float w = -1, h = -1, k = -1;
    int min_size = 0, max_size = 0;
    bool bold = false, wrap = false;
    int size = 0;
  };

  std::string text_;
  std::string key_;
  int font_size_ = 32;
  bool best_fit_ = false;
  int min_size_ = 10;
  int max_size_ = 32;
  gfx::TextStyle style_;
  mutable FitMemo fit_;
};

// Line breaks at spaces, as best fit counts them: the number of lines `text` takes
// in `width` pixels at `size_px`, measured by `canvas`.
int CountLines(const gfx::Canvas& canvas, std::string_view text, int size_px, bool bold, float width);

}  // namespace ui

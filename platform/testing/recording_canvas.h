#pragma once
// A canvas that draws nothing and records every call, for tests that check what a
// frame would paint without a renderer. Text is measured as a fixed width per
// character (0.5 of the font size, 0.55 bold), so layouts are predictable.
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace testkit {

struct DrawCall {
  enum class Kind { Clear, Rect, Image, Text, Triangles, PushClip, PopClip };
  Kind kind;
  gfx::Rect rect;
  gfx::Color color;
  std::string text;  // the text, or the image's resource path
  int font_size = 0;
};

class RecordingCanvas : public gfx::Canvas {
 public:
  explicit RecordingCanvas(gfx::Size size = {1080, 1920}) : size_(size) {}

  void SetPixelSize(gfx::Size size) { size_ = size; }
  const std::vector<DrawCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The calls of the last frame (from its Clear on).
  std::vector<DrawCall> LastFrame() const;
  // The last text call that drew exactly this text, or null.
  const DrawCall* FindText(std::string_view text) const;
  // How often text was measured so far.
  int measure_count() const { return measure_count_; }

  gfx::Size PixelSize() const override { return size_; }
  void Clear(gfx::Color color) override;
  void FillRect(const gfx::Rect& rect, gfx::Color color) override;
  void DrawImage(std::string_view resource_path, const gfx::Rect& dst, gfx::Color tint, float fill_amount) override;
  void DrawText(std::string_view utf8, const gfx::Rect& box, const gfx::TextStyle& style) override;
  float MeasureText(std::string_view utf8, int font_size, bool bold) const override;
  gfx::Size ImageSize(std::string_view) const override { return {64, 64}; }
  void DrawTriangles(const gfx::Vertex* vertices, int count, std::string_view resource_path) override;
  void PushClip(const gfx::Rect& rect) override;
  void PopClip() override;

 private:
  gfx::Size size_;
  std::vector<DrawCall> calls_;
  mutable int measure_count_ = 0;
};

}  // namespace testkit

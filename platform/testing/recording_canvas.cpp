/*
 * Appends one DrawCall per drawing call, in call order, and answers measurements by arithmetic
 * instead of a font. The list grows until ClearCalls, so it may span several frames, which
 * LastFrame separates by their Clear calls.
 */
#include "platform/testing/recording_canvas.h"

#include "platform/core/utf8.h"

namespace testkit {

// Without a Clear, start stays 0 and everything recorded is returned.
std::vector<DrawCall> RecordingCanvas::LastFrame() const {
  size_t start = 0;
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].kind == DrawCall::Kind::Clear) start = i;
  }
  return {calls_.begin() + static_cast<long>(start), calls_.end()};
}

// Searches from the newest call back. The pointer leads into calls_, so a further draw call or
// ClearCalls can invalidate it.
const DrawCall* RecordingCanvas::FindText(std::string_view text) const {
  for (size_t i = calls_.size(); i-- > 0;) {
    if (calls_[i].kind == DrawCall::Kind::Text && calls_[i].text == text) return &calls_[i];
  }
  return nullptr;
}

void RecordingCanvas::Clear(gfx::Color color) { calls_.push_back({DrawCall::Kind::Clear, {}, color, {}, 0}); }

void RecordingCanvas::FillRect(const gfx::Rect& rect, gfx::Color color) {
  calls_.push_back({DrawCall::Kind::Rect, rect, color, {}, 0});
}

void RecordingCanvas::DrawImage(std::string_view resource_path, const gfx::Rect& dst, gfx::Color tint, float) {
  calls_.push_back({DrawCall::Kind::Image, dst, tint, std::string(resource_path), 0});
}

void RecordingCanvas::DrawText(std::string_view utf8, const gfx::Rect& box, const gfx::TextStyle& style) {
  calls_.push_back({DrawCall::Kind::Text, box, style.color, std::string(utf8), style.font_size});
}

// Four characters at size 20 measure 40, or 44 in bold.
float RecordingCanvas::MeasureText(std::string_view utf8, int font_size, bool bold) const {
  ++measure_count_;
  return static_cast<float>(core::utf8::Length(utf8)) * static_cast<float>(font_size) * (bold ? 0.55f : 0.5f);
}

// The vertices are not kept; the count goes into font_size and the image path into text.
void RecordingCanvas::DrawTriangles(const gfx::Vertex*, int count, std::string_view resource_path) {
  calls_.push_back({DrawCall::Kind::Triangles, {}, {}, std::string(resource_path), count});
}

void RecordingCanvas::PushClip(const gfx::Rect& rect) { calls_.push_back({DrawCall::Kind::PushClip, rect, {}, {}, 0}); }
void RecordingCanvas::PopClip() { calls_.push_back({DrawCall::Kind::PopClip, {}, {}, {}, 0}); }

}  // namespace testkit

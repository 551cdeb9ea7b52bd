#pragma once
// What the user interface draws through. The SDL renderer (a window or an offscreen
// surface) implements it; tests may use a recording implementation. Coordinates are
// window pixels, origin top left, y down.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/picture.h"

namespace gfx {

struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct Size {
  int w = 0, h = 0;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  int font_size = 32;  // pixels
  Color color{0, 0, 0, 255};
  HAlign h_align = HAlign::Center;
  VAlign v_align = VAlign::Middle;
  bool bold = false;
  bool wrap = true;  // break lines at the box width
};

// One corner of a textured triangle; u, v in 0..1 of the bound image.
struct Vertex {
  float x = 0, y = 0;
  Color color;
  float u = 0, v = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual Size PixelSize() const = 0;
  virtual void Clear(Color color) = 0;
  virtual void FillRect(const Rect& rect, Color color) = 0;
  // An image by resource path ("images/dice_1"), stretched into dst and multiplied by
  // tint; fill_amount below 1 draws only the left part (progress bars). A missing
  // image draws nothing and is logged once.
  virtual void DrawImage(std::string_view resource_path, const Rect& dst, Color tint, float fill_amount = 1.0f) = 0;
  // UTF-8 text inside box, aligned and wrapped by style.
  virtual void DrawText(std::string_view utf8, const Rect& box, const TextStyle& style) = 0;
  // Width in pixels of one line of text at a font size.
  virtual float MeasureText(std::string_view utf8, int font_size, bool bold = false) const = 0;
  // Size in pixels of an image, {0, 0} when missing.
  virtual Size ImageSize(std::string_view resource_path) const = 0;
  // Triangles (three vertices each), textured with an image or plain when the path is empty.
  virtual void DrawTriangles(const Vertex* vertices, int count, std::string_view resource_path) = 0;
  // Drawing is limited to the intersection of the pushed rectangles.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;
  // Paints what `paint` draws (inside `box`), keeping it as one picture that is painted
  // again only when `version` changes, so drawing it again costs one copy of the box. A
  // canvas that keeps no pictures just paints.
  virtual void DrawKept(std::string_view key, uint64_t version, const Rect& box,
                        const std::function<void(Canvas&)>& paint) {
    (void)key;
    (void)version;
    (void)box;
    paint(*this);
  }
  // The folder that image paths starting with "data:" are read from (downloaded
  // pictures, decoded within the caps). A canvas that draws no pixels ignores it.
  virtual void SetDataRoot(const std::filesystem::path& root) { (void)root; }
  // What has been drawn so far, as a picture; nothing from a canvas that draws no pixels.
  virtual std::optional<Picture> ReadPixels() const { return std::nullopt; }
};

}  // namespace gfx

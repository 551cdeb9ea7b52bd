#pragma once
// gfx::Canvas over an SDL renderer (a window's, or a software renderer on a surface).
// Fonts come from assets_root/fonts, images from assets_root as PNG files.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/font_cache.h"
#include "platform/gfx/image_cache.h"
#include "platform/gfx/text_cache.h"

namespace gfx {

class SdlCanvas final : public Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, const std::filesystem::path& assets_root);

  Size PixelSize() const override;
  void Clear(Color color) override;
  void FillRect(const Rect& rect, Color color) override;
  void DrawImage(std::string_view resource_path, const Rect& dst, Color tint, float fill_amount = 1.0f) override;
  void DrawText(std::string_view utf8, const Rect& box, const TextStyle& style) override;
  float MeasureText(std::string_view utf8, int font_size, bool bold = false) const override;
  Size ImageSize(std::string_view resource_path) const override;
  void DrawTriangles(const Vertex* vertices, int count, std::string_view resource_path) override;
  void PushClip(const Rect& rect) override;
  std::optional<Picture> ReadPixels() const override;
  void PopClip() override;
  void SetDataRoot(const std::filesystem::path& root) override { images_.SetDataRoot(root); }
  void DrawKept(std::string_view key, uint64_t version, const Rect& box,
                const std::function<void(Canvas&)>& paint) override;

  // Called once a frame has been shown: forgets text lines that left the screen.
  void EndFrame();

 private:
  // False when the clip rectangles leave nothing to draw into.
  bool CanDraw() const { return clips_.empty() || (clips_.back().w > 0 && clips_.back().h > 0); }
  void ApplyClip();

  SDL_Renderer* renderer_;
  // Lookups fill the caches, which stay invisible to callers of the const queries.
  mutable FontCache fonts_;
  mutable ImageCache images_;
  TextCache texts_;
  std::vector<Rect> clips_;
  std::vector<SDL_Vertex> scratch_;
  struct Kept {
    TexturePtr texture;
    Size size;
    uint64_t version = 0;
    bool painted = false;
  };
  std::map<std::string, Kept, std::less<>> kept_;
};

}  // namespace gfx

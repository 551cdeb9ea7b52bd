#pragma once
// A screen without a window: SDL's software renderer drawing into a memory surface.
// Needs no display, so headless runs and CI draw exactly what a window would show.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gfx/screen.h"
#include "platform/gfx/sdl_canvas.h"
#include "platform/gfx/sdl_session.h"

namespace gfx {

class OffscreenScreen final : public Screen {
 public:
  // Null (error filled) when the size is not positive or SDL cannot make the surface.
  static std::unique_ptr<OffscreenScreen> Create(Size size, const std::filesystem::path& assets_root,
                                                 std::string* error, Insets safe_area = {});

  Canvas& GetCanvas() override { return *canvas_; }
  Insets SafeArea() const override { return safe_area_; }
  void PollEvents(WindowEvents&) override {}
  void Present() override;
  bool SavePng(const std::filesystem::path& file) override;

  // The colour drawn at a pixel; transparent black outside the surface.
  Color PixelAt(int x, int y) const;
  SDL_Surface* Surface() const { return surface_.get(); }

 private:
  OffscreenScreen() = default;

  std::unique_ptr<SdlSession> session_;
  SurfacePtr surface_;
  RendererPtr renderer_;
  std::unique_ptr<SdlCanvas> canvas_;
  Insets safe_area_;
};

// The colour of a pixel of an RGBA32 or any other surface; transparent black outside.
Color SurfacePixel(SDL_Surface* surface, int x, int y);

}  // namespace gfx

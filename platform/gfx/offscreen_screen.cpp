/*
 * Builds a drawing stack in which each layer needs the one before: SDL session, memory surface,
 * software renderer, canvas. The members are declared in that order, so destruction runs backwards
 * and the renderer goes before its surface. Drawing goes through the canvas, and the methods that
 * read the surface flush the renderer first.
 */
#include "platform/gfx/offscreen_screen.h"

#include <cstring>

#include "platform/gfx/png_file.h"

namespace gfx {

std::unique_ptr<OffscreenScreen> OffscreenScreen::Create(Size size, const std::filesystem::path& assets_root,
                                                         std::string* error, Insets safe_area) {
  // Fills the error if one is wanted and returns a null pointer, so a failing step can leave in
  // one statement. Whatever was built by then is released along with screen.
  const auto fail = [error](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  if (size.w <= 0 || size.h <= 0) return fail("offscreen size must be positive");
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<OffscreenScreen> screen(new OffscreenScreen());
  screen->session_ = std::make_unique<SdlSession>(SdlSession::Video::Off);
  if (!screen->session_->Ok()) return fail(screen->session_->Error());
  screen->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!screen->surface_) return fail(std::string("offscreen surface: ") + SDL_GetError());
  screen->renderer_.reset(SDL_CreateSoftwareRenderer(screen->surface_.get()));
  if (!screen->renderer_) return fail(std::string("software renderer: ") + SDL_GetError());
  screen->canvas_ = std::make_unique<SdlCanvas>(screen->renderer_.get(), assets_root);
  screen->safe_area_ = safe_area;
  return screen;
}

void OffscreenScreen::Present() {
  SDL_RenderPresent(renderer_.get());
  canvas_->EndFrame();
}

bool OffscreenScreen::SavePng(const std::filesystem::path& file) {
  // The software renderer may batch commands; flushing makes the surface complete.
  SDL_RenderFlush(renderer_.get());
  return gfx::SavePng(surface_.get(), file);
}

Color OffscreenScreen::PixelAt(int x, int y) const {
  // Without this flush the pixel could still show the state before the latest draws.
  SDL_RenderFlush(renderer_.get());
  return SurfacePixel(surface_.get(), x, y);
}

Color SurfacePixel(SDL_Surface* surface, int x, int y) {
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color{0, 0, 0, 0};
  const int bpp = surface->format->BytesPerPixel;
  // Rows are stepped by pitch, which may include padding. With a pitch of 400 and 4-byte pixels,
  // (3, 2) starts at byte 2 * 400 + 3 * 4 = 812.
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
  uint32_t pixel = 0;
  // Copying exactly bpp bytes avoids a misaligned read and keeps the last pixel of the surface
  // from being read past its end.
  std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * bpp, static_cast<size_t>(bpp));
  Color c;
  SDL_GetRGBA(pixel, surface->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace gfx

/*
 * Moves drawn pixels out of SDL: one function encodes a surface into a PNG file, the other copies
 * the renderer's current target into a new surface that the caller then owns. Both log SDL's error
 * text and report failure through their result.
 */
#include "platform/gfx/png_file.h"

#include <SDL_image.h>

#include <string>

#include "platform/core/log.h"

namespace gfx {

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
  if (surface == nullptr || IMG_SavePNG(surface, file.string().c_str()) != 0) {
    core::log::Error("gfx", "cannot write " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

SurfacePtr ReadRendererPixels(SDL_Renderer* renderer) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    core::log::Error("gfx", std::string("cannot read the frame: ") + SDL_GetError());
    return nullptr;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  // The surface's own pitch is passed, so rows land correctly even if padded.
  if (!surface || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
    core::log::Error("gfx", std::string("cannot read the frame: ") + SDL_GetError());
    return nullptr;
  }
  return surface;
}

}  // namespace gfx

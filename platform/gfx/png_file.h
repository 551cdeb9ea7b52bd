#pragma once
// PNG files of drawn pixels.
#include <SDL.h>

#include <filesystem>

#include "platform/gfx/sdl_ptr.h"

namespace gfx {

// Writes the surface; false (logged) on failure.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file);

// What the renderer has drawn into its current target, as an RGBA surface; null
// (logged) when it cannot be read back.
SurfacePtr ReadRendererPixels(SDL_Renderer* renderer);

}  // namespace gfx

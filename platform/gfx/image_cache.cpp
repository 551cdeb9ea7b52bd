#include "platform/gfx/image_cache.h"

#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/core/asset_root.h"

namespace gfx {
namespace {

bool Opaque(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba || SDL_LockSurface(rgba.get()) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < rgba->h && opaque; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(rgba.get());
  return opaque;
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assets_root)
    : renderer_(renderer), assets_root_(std::move(assets_root)) {}

ImageCache::Image ImageCache::Get(std::string_view resource_path) {
  if (auto it = entries_.find(resource_path); it != entries_.end())
    return {it->second.texture.get(), it->second.size, it->second.opaque};

  Entry entry;
  const auto file = core::ResourceFile(assets_root_, resource_path, ".png");
  if (!file) {
    core::log::Warning("gfx", "image path rejected: \"" + std::string(resource_path) + "\"");
  } else if (SurfacePtr surface(IMG_Load(file->string().c_str())); !surface) {
    core::log::Warning("gfx", "image missing: " + std::string(resource_path) + " (" + IMG_GetError() + ")");
  } else {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      entry.size = {surface->w, surface->h};
      entry.opaque = Opaque(surface.get());
    } else {
      core::log::Warning("gfx", "image not uploaded: " + std::string(resource_path) + " (" + SDL_GetError() + ")");
    }
  }
  const Image image{entry.texture.get(), entry.size, entry.opaque};
  entries_.emplace(std::string(resource_path), std::move(entry));
  return image;
}

}  // namespace gfx

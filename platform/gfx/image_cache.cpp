#include "platform/gfx/image_cache.h"

#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/core/asset_root.h"

namespace gfx {

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assets_root)
    : renderer_(renderer), assets_root_(std::move(assets_root)) {}

ImageCache::Image ImageCache::Get(std::string_view resource_path) {
  if (auto it = entries_.find(resource_path); it != entries_.end()) return {it->second.texture.get(), it->second.size};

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
    } else {
      core::log::Warning("gfx", "image not uploaded: " + std::string(resource_path) + " (" + SDL_GetError() + ")");
    }
  }
  const Image image{entry.texture.get(), entry.size};
  entries_.emplace(std::string(resource_path), std::move(entry));
  return image;
}

}  // namespace gfx

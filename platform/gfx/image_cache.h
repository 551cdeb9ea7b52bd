#pragma once
// PNG images by resource path, loaded once into textures of one renderer.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/gfx/canvas.h"
#include "platform/gfx/sdl_ptr.h"

namespace gfx {

class ImageCache {
 public:
  ImageCache(SDL_Renderer* renderer, std::filesystem::path assets_root);

  struct Image {
    SDL_Texture* texture = nullptr;  // null: missing
    Size size;
    bool opaque = false;  // every pixel fully covers: drawn untinted it needs no blending
  };

  // "images/dice_1" is assets_root/images/dice_1.png. A missing or unreadable image
  // gives {null, {0, 0}} and one log line, however often it is asked for.
  Image Get(std::string_view resource_path);

 private:
  struct Entry {
    TexturePtr texture;
    Size size;
    bool opaque = false;
  };

  SDL_Renderer* renderer_;
  std::filesystem::path assets_root_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace gfx

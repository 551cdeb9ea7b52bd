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
  // The image resampled once to exactly `size`, for the software renderer, which would
  // otherwise stretch a large picture pixel by pixel at every draw; nothing (draw the
  // image itself) for other renderers, small images and missing ones.
  Image Sized(std::string_view resource_path, Size size);

 private:
  struct Entry {
    TexturePtr texture;
    Size size;
    bool opaque = false;
    SurfacePtr pixels;  // kept for resampling (software renderer, large images)
    Size sized_size;
    TexturePtr sized;   // the last resampled copy
  };

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::filesystem::path assets_root_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace gfx

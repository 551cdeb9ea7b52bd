#pragma once
// PNG images by resource path, loaded once into textures of one renderer. Paths that
// start with "data:" name downloaded pictures in the data folder; those go through the
// capped PNG decoder (size and sides from the header, every chunk checked) and never
// reach the system decoder unchecked.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/gfx/canvas.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/sdl_ptr.h"

namespace gfx {

// "data:RecGames/Assets/g1.png" is data_root/RecGames/Assets/g1.png (the name as it stands).
inline constexpr std::string_view kDataImagePrefix = "data:";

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
  // Where "data:" paths are read from, and their caps. Without a root they are missing.
  void SetDataRoot(std::filesystem::path root, PictureLimits limits = {});

 private:
  struct Entry {
    TexturePtr texture;
    Size size;
    bool opaque = false;
    SurfacePtr pixels;  // kept for resampling (software renderer, large images)
    Size sized_size;
    TexturePtr sized;   // the last resampled copy
  };

  SurfacePtr Load(std::string_view resource_path) const;

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::filesystem::path assets_root_;
  std::filesystem::path data_root_;
  PictureLimits data_limits_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace gfx

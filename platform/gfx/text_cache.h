#pragma once
// Rendered lines of text kept as white textures (tinted when drawn), so a label that
// stays on screen is rasterised once, not every frame. Lines unused for a while are
// dropped at the end of a frame.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/gfx/canvas.h"
#include "platform/gfx/sdl_ptr.h"

namespace gfx {

class TextCache {
 public:
  static constexpr uint64_t kFramesKept = 120;

  explicit TextCache(SDL_Renderer* renderer);

  struct Line {
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    Size size;
  };
  Line Get(TTF_Font* font, std::string_view utf8, int pixel_size, bool bold);

  void EndFrame();
  size_t CachedLines() const { return lines_.size(); }

 private:
  struct Entry {
    TexturePtr texture;
    Size size;
    uint64_t last_used = 0;
  };
  using Key = std::tuple<std::string, int, bool>;

  SDL_Renderer* renderer_;
  std::map<Key, Entry> lines_;
  uint64_t frame_ = 0;
};

}  // namespace gfx

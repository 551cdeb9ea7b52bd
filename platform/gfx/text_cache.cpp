/*
 * Rasterises a line of text on its first request and hands out the cached texture afterwards. A
 * failed rendering is cached too, as an entry without a texture, so repeated requests do not log
 * again.
 */
#include "platform/gfx/text_cache.h"

#include <string>

#include "platform/core/log.h"

namespace gfx {

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::Line TextCache::Get(TTF_Font* font, std::string_view utf8, int pixel_size, bool bold) {
  if (font == nullptr || utf8.empty()) return {};
  // The font itself is not in the key, so callers must pair each size and weight with one font.
  Key key{std::string(utf8), pixel_size, bold};
  if (auto it = lines_.find(key); it != lines_.end()) {
    it->second.last_used = frame_;
    return {it->second.texture.get(), it->second.size};
  }
  Entry entry;
  entry.last_used = frame_;
  if (SurfacePtr surface(TTF_RenderUTF8_Blended(font, std::get<0>(key).c_str(), SDL_Color{255, 255, 255, 255}));
      surface) {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    entry.size = {surface->w, surface->h};
  }
  if (!entry.texture) {
    core::log::Warning("gfx", std::string("text not rendered: ") + TTF_GetError());
    entry.size = {};
  } else {
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  }
  const Line line{entry.texture.get(), entry.size};
  lines_.emplace(std::move(key), std::move(entry));
  return line;
}

void TextCache::EndFrame() {
  ++frame_;
  // With kFramesKept at 120, a line last used at frame 10 is dropped when frame_ reaches 131, and
  // its texture pointer dangles from then on.
  std::erase_if(lines_, [this](const auto& item) { return frame_ - item.second.last_used > kFramesKept; });
}

}  // namespace gfx
